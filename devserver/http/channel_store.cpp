/*
 * Keeps channels, users' channel lists, managers and the lists shown to everyone in memory, with
 * one mutex guarding them all. The users' lists hold ids only, and rows are made on request by
 * looking the ids up among the channels, so a changed channel shows in every list at once. Readers
 * get copies, never references into the store. The helpers listOf and rowsOf take no lock and
 * count on the caller holding it; std::mutex cannot be locked twice by one thread, so a method
 * that holds it must not call another one that locks.
 */
#include "channel_store.h"

#include <algorithm>
#include <utility>

namespace devserver {

namespace {

bool contains(const std::vector<std::uint64_t>& ids, std::uint64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// std::remove only moves the kept ids to the front and ids.erase then cuts off the tail. Every
// occurrence goes, and an absent id changes nothing.
void erase(std::vector<std::uint64_t>& ids, std::uint64_t id) {
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

// Replaces the whole entry if the id is already there; the users' lists need no update.
void ChannelStore::putChannel(const StandInChannel& channel) {
  std::lock_guard<std::mutex> lock(mutex_);
  channels_[channel.id] = channel;
}

std::optional<StandInChannel> ChannelStore::channel(std::uint64_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = channels_.find(id);
  if (found == channels_.end()) return std::nullopt;
  return found->second;
}

std::vector<StandInChannel> ChannelStore::search(const std::string& key) const {
  std::vector<StandInChannel> found;
  // An empty key would be found in every name and so return all channels; it finds none instead.
  if (key.empty()) return found;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, channel] : channels_) {
    // Ids have to match in full, a name in any part and with the same case: "8000" does not find
    // id 80001, but does find a channel with "8000" in its name.
    if (std::to_string(id) == key || std::to_string(channel.shortId) == key ||
        channel.name.find(key) != std::string::npos)
      found.push_back(channel);
  }
  return found;
}

// The list is taken as given: order and duplicates stay, and ids without a channel are accepted.
void ChannelStore::setOwnChannels(std::uint64_t userId, std::vector<std::uint64_t> ids) {
  std::lock_guard<std::mutex> lock(mutex_);
  own_[userId] = std::move(ids);
}

void ChannelStore::setFavourites(std::uint64_t userId, std::vector<std::uint64_t> ids) {
  std::lock_guard<std::mutex> lock(mutex_);
  favourites_[userId] = std::move(ids);
}

void ChannelStore::setRecent(std::uint64_t userId, std::vector<std::uint64_t> ids) {
  std::lock_guard<std::mutex> lock(mutex_);
  recent_[userId] = std::move(ids);
}

// Uses find because the map is const, and so that asking about an unknown user adds no entry; such
// a user has an empty list.
ChannelStore::Ids ChannelStore::listOf(const std::map<std::uint64_t, Ids>& lists, std::uint64_t userId) {
  const auto found = lists.find(userId);
  return found == lists.end() ? Ids() : found->second;
}

std::vector<std::uint64_t> ChannelStore::ownChannels(std::uint64_t userId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return listOf(own_, userId);
}

std::vector<std::uint64_t> ChannelStore::favourites(std::uint64_t userId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return listOf(favourites_, userId);
}

std::vector<std::uint64_t> ChannelStore::recent(std::uint64_t userId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return listOf(recent_, userId);
}

// The caller must hold mutex_, as both the list and the channels are read here. Rows keep the
// order of the list.
std::vector<std::pair<StandInChannel, bool>> ChannelStore::rowsOf(const std::map<std::uint64_t, Ids>& lists,
                                                                  std::uint64_t userId) const {
  const Ids favourites = listOf(favourites_, userId);
  std::vector<std::pair<StandInChannel, bool>> rows;
  for (const std::uint64_t id : listOf(lists, userId)) {
    const auto found = channels_.find(id);
    // An id without a stored channel is left out: a list of 5 and 7 with only 7 stored gives one
    // row.
    if (found != channels_.end()) rows.emplace_back(found->second, contains(favourites, id));
  }
  return rows;
}

std::vector<std::pair<StandInChannel, bool>> ChannelStore::ownRows(std::uint64_t userId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rowsOf(own_, userId);
}

std::vector<std::pair<StandInChannel, bool>> ChannelStore::favouriteRows(std::uint64_t userId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rowsOf(favourites_, userId);
}

std::vector<std::pair<StandInChannel, bool>> ChannelStore::recentRows(std::uint64_t userId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rowsOf(recent_, userId);
}

bool ChannelStore::isFavourite(std::uint64_t userId, std::uint64_t channelId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = favourites_.find(userId);
  return found != favourites_.end() && contains(found->second, channelId);
}

void ChannelStore::addOwnChannel(std::uint64_t userId, std::uint64_t channelId) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first use for a user creates the empty list. A channel already in it keeps its place; a
  // new one goes to the end.
  Ids& ids = own_[userId];
  if (!contains(ids, channelId)) ids.push_back(channelId);
}

void ChannelStore::addFavourite(std::uint64_t userId, std::uint64_t channelId) {
  std::lock_guard<std::mutex> lock(mutex_);
  Ids& ids = favourites_[userId];
  if (!contains(ids, channelId)) ids.push_back(channelId);
}

void ChannelStore::removeFavourite(std::uint64_t userId, std::uint64_t channelId) {
  std::lock_guard<std::mutex> lock(mutex_);
  erase(favourites_[userId], channelId);
}

void ChannelStore::visit(std::uint64_t userId, std::uint64_t channelId) {
  std::lock_guard<std::mutex> lock(mutex_);
  Ids& ids = recent_[userId];
  // Erasing first moves a known channel to the front instead of doubling it: 3, 5, 8 becomes 5, 3,
  // 8 after a visit to 5. The list is not cut to a length.
  erase(ids, channelId);
  ids.insert(ids.begin(), channelId);
}

void ChannelStore::removeRecent(std::uint64_t userId, std::uint64_t channelId) {
  std::lock_guard<std::mutex> lock(mutex_);
  erase(recent_[userId], channelId);
}

void ChannelStore::clearRecent(std::uint64_t userId) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Drops the user's entry altogether, which reads back the same as an empty list.
  recent_.erase(userId);
}

void ChannelStore::setManagers(std::uint64_t channelId, std::vector<StandInManager> managers) {
  std::lock_guard<std::mutex> lock(mutex_);
  managers_[channelId] = std::move(managers);
}

std::vector<StandInManager> ChannelStore::managers(std::uint64_t channelId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = managers_.find(channelId);
  return found == managers_.end() ? std::vector<StandInManager>() : found->second;
}

// Both arguments settle the type List, so the new list must be of exactly the kept one's type. The
// member is passed by reference and touched only under the lock.
template <typename List>
void ChannelStore::replace(List& kept, List list) {
  std::lock_guard<std::mutex> lock(mutex_);
  kept = std::move(list);
}

template <typename List>
List ChannelStore::copyOf(const List& kept) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The copy is made before the lock is released, since the guard is destroyed only after the
  // return value exists.
  return kept;
}

void ChannelStore::setRecommendations(std::vector<StandInLiveShow> shows) {
  replace(recommendations_, std::move(shows));
}
std::vector<StandInLiveShow> ChannelStore::recommendations() const { return copyOf(recommendations_); }

void ChannelStore::setMovies(std::vector<StandInMovie> movies) { replace(movies_, std::move(movies)); }
std::vector<StandInMovie> ChannelStore::movies() const { return copyOf(movies_); }

void ChannelStore::setAnchorRanks(std::vector<StandInRankRow> rows) { replace(anchorRanks_, std::move(rows)); }
std::vector<StandInRankRow> ChannelStore::anchorRanks() const { return copyOf(anchorRanks_); }
void ChannelStore::setRichRanks(std::vector<StandInRankRow> rows) { replace(richRanks_, std::move(rows)); }
std::vector<StandInRankRow> ChannelStore::richRanks() const { return copyOf(richRanks_); }

}  // namespace devserver
