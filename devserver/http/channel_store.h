// The stand-in service's channel data behind the HTTP API's channel lists: the channels it
// knows, each user's own, favourite and recently visited channels, the channels' managers,
// the recommended live shows, the shows on demand and the two rank lists. Tests set it directly; the API's
// requests read and change it. All members are thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct StandInChannel {
  std::uint64_t id = 0;
  int shortId = 0;
  std::string name;
  std::string headPic;
  std::string owner;
  int online = 0;
  bool live = false;
};

struct StandInManager {
  std::uint64_t userId = 0;
  std::string nickName;
  int level = 0;
  std::string headPic;
};

struct StandInLiveShow {
  std::uint64_t channelId = 0;
  std::uint64_t anchorId = 0;
  std::string title;
  std::string picture;
  int online = 0;
};

struct StandInMovie {
  int id = 0;
  std::string title;
  std::string picture;
  std::string url;
};

// A row of the anchor ranking (anchorId, channelId) or of the rich ranking (userId as anchorId,
// level as the VIP level, noble level), in the order set.
struct StandInRankRow {
  int rank = 0;
  std::uint64_t userId = 0;
  std::uint64_t vyNum = 0;
  std::string nickName;
  std::string headPic;
  int level = 0;
  int nobleLevel = 0;
  long long value = 0;
  std::uint64_t channelId = 0;
};

class ChannelStore {
 public:
  // Adds the channel, or replaces the one with its id.
  void putChannel(const StandInChannel& channel);
  std::optional<StandInChannel> channel(std::uint64_t id) const;
  // Channels whose decimal id or short id is the key, or whose name contains it; by id.
  std::vector<StandInChannel> search(const std::string& key) const;

  // A user's lists as channel ids in list order (recent channels newest first). Ids of
  // channels the store does not know stay in the list but are left out of answers.
  void setOwnChannels(std::uint64_t userId, std::vector<std::uint64_t> ids);
  void setFavourites(std::uint64_t userId, std::vector<std::uint64_t> ids);
  void setRecent(std::uint64_t userId, std::vector<std::uint64_t> ids);
  std::vector<std::uint64_t> ownChannels(std::uint64_t userId) const;
  std::vector<std::uint64_t> favourites(std::uint64_t userId) const;
  std::vector<std::uint64_t> recent(std::uint64_t userId) const;
  // The rows of a list, with the user's favourite mark.
  std::vector<std::pair<StandInChannel, bool>> ownRows(std::uint64_t userId) const;
  std::vector<std::pair<StandInChannel, bool>> favouriteRows(std::uint64_t userId) const;
  std::vector<std::pair<StandInChannel, bool>> recentRows(std::uint64_t userId) const;
  bool isFavourite(std::uint64_t userId, std::uint64_t channelId) const;

  // What the API's requests do to a user's lists: an id is in a list at most once; a visit
  // moves the channel to the front of the recent ones.
  void addOwnChannel(std::uint64_t userId, std::uint64_t channelId);
  void addFavourite(std::uint64_t userId, std::uint64_t channelId);
  void removeFavourite(std::uint64_t userId, std::uint64_t channelId);
  void visit(std::uint64_t userId, std::uint64_t channelId);
  void removeRecent(std::uint64_t userId, std::uint64_t channelId);
  void clearRecent(std::uint64_t userId);

  void setManagers(std::uint64_t channelId, std::vector<StandInManager> managers);
  std::vector<StandInManager> managers(std::uint64_t channelId) const;
  void setRecommendations(std::vector<StandInLiveShow> shows);
  std::vector<StandInLiveShow> recommendations() const;
  void setMovies(std::vector<StandInMovie> movies);
  std::vector<StandInMovie> movies() const;
  void setAnchorRanks(std::vector<StandInRankRow> rows);
  std::vector<StandInRankRow> anchorRanks() const;
  void setRichRanks(std::vector<StandInRankRow> rows);
  std::vector<StandInRankRow> richRanks() const;

 private:
  using Ids = std::vector<std::uint64_t>;
  std::vector<std::pair<StandInChannel, bool>> rowsOf(const std::map<std::uint64_t, Ids>& lists,
                                                      std::uint64_t userId) const;  // under mutex_
  static Ids listOf(const std::map<std::uint64_t, Ids>& lists, std::uint64_t userId);
  // A list the store keeps whole, replaced and copied under mutex_.
  template <typename List>
  void replace(List& kept, List list);
  template <typename List>
  List copyOf(const List& kept) const;

  mutable std::mutex mutex_;
  std::map<std::uint64_t, StandInChannel> channels_;
  std::map<std::uint64_t, Ids> own_;
  std::map<std::uint64_t, Ids> favourites_;
  std::map<std::uint64_t, Ids> recent_;
  std::map<std::uint64_t, std::vector<StandInManager>> managers_;
  std::vector<StandInLiveShow> recommendations_;
  std::vector<StandInMovie> movies_;
  std::vector<StandInRankRow> anchorRanks_;
  std::vector<StandInRankRow> richRanks_;
};

}  // namespace devserver
