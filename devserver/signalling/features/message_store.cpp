/*
 * Appends messages to in-memory lists and answers history queries by scanning them. One-to-one
 * messages and notices share one list, while group messages are filed by group number; nothing
 * here removes an entry. The queries filter by period, and the one-to-one ones also by kind. The
 * two history queries then collect pointers to the matches and let a shared helper copy the newest
 * page, while the count query only tallies. Nothing here takes a lock, so the caller must hold the
 * directory throughout: an append during a query could move the messages its pointers refer to.
 */
#include "signalling/features/message_store.h"

#include <algorithm>
#include <set>

#include "signalling/features/group_delivery.h"

namespace devserver {
namespace {

// The period includes its begin and excludes its end: begin 100 with length 50 takes 100 to 149. A
// length of zero means no limit at all, so begin_time is then ignored as well.
bool InPeriod(uint32_t pts, uint32_t begin_time, uint32_t time_length) {
  if (time_length == 0) return true;
  // The end is summed in 64 bits because it can pass the 32-bit range: begin 4294967290 with
  // length 10 ends at 4294967300, where a 32-bit sum would wrap to 4 and match nothing.
  return pts >= begin_time && uint64_t{pts} < uint64_t{begin_time} + time_length;
}

template <typename Types>
bool OfKind(uint32_t type, const Types& kinds) {
  // An empty list of kinds is no filter rather than a filter that nothing passes.
  return kinds.empty() || std::find(kinds.begin(), kinds.end(), type) != kinds.end();
}

// Puts the newest `wanted` of the matches (at most a page, oldest first) into the answer, with
// the service time, how many matched and how many the page holds.
template <typename Answer, typename Message>
void FillNewestPage(const std::vector<const Message*>& matches, uint32_t wanted, Answer& answer) {
  // Zero asks for a full page: 0 and 500 both give 200, while 20 gives 20.
  const size_t page = wanted == 0 ? kMaxHistoryPage : std::min(wanted, kMaxHistoryPage);
  // Compared before subtracting, since the sizes are unsigned and would wrap with fewer matches
  // than a page. With 250 matches and a page of 200, first is 50: entries 50 to 249 are copied,
  // total_count is 250 and count is 200.
  const size_t first = matches.size() > page ? matches.size() - page : 0;
  for (size_t i = first; i < matches.size(); ++i) *answer.add_messages() = *matches[i];
  answer.set_current_time(ServiceClock());
  answer.set_total_count(static_cast<uint32_t>(matches.size()));
  answer.set_count(static_cast<uint32_t>(matches.size() - first));
  answer.set_index(0);
}

}  // namespace

// The returned reference points into the direct vector, and a later append may reallocate it. Use
// or copy it before the next AddMessage or AddNotice and while the directory is held, as
// SendMessage does.
const vy_mts::DownlinkMessageRequest& MessageStore::AddMessage(uint64_t from_user_id, uint64_t to_user_id,
                                                               uint32_t message_type, const std::string& message) {
  vy_mts::DownlinkMessageRequest& stored = direct.emplace_back();
  stored.set_from_user_id(from_user_id);
  stored.set_to_user_id(to_user_id);
  stored.set_message_pts(ServiceClock());
  stored.set_message(message);
  stored.set_message_type(message_type);
  return stored;
}

void MessageStore::AddNotice(uint64_t from_user_id, uint64_t to_user_id, uint32_t notice_type,
                             const std::string& bytes) {
  // A notice becomes an ordinary entry with its notice type as the message type, so histories and
  // counts include it unless the kinds asked for leave it out.
  AddMessage(from_user_id, to_user_id, notice_type, bytes);
}

void MessageStore::AddGroupMessage(const vy_mts::DownlinkGroupMessageRequest& message) {
  // The first message of a group creates its list. The message is kept as given, without the time
  // stamp that AddMessage sets, so the caller must have filled in message_pts for the period
  // filter to work.
  groups[message.group_id().number()].push_back(message);
}

vy_mts::HistoryMessageFromUserResponse HistoryFromUser(const MessageStore& store,
                                                       const vy_mts::HistoryMessageFromUserRequest& request) {
  const uint64_t me = request.to_user_id();
  const bool one_sender = request.has_from_user_id();
  const uint64_t other = request.from_user_id();
  std::vector<const vy_mts::DownlinkMessageRequest*> matches;
  for (const vy_mts::DownlinkMessageRequest& m : store.direct) {
    // For user 5 with sender 9 this takes 9 to 5 and 5 to 9. Without a sender it takes whatever
    // was sent to 5, but nothing that 5 sent.
    const bool between = one_sender ? (m.to_user_id() == me && m.from_user_id() == other) ||
                                          (m.to_user_id() == other && m.from_user_id() == me)
                                    : m.to_user_id() == me;
    if (between && OfKind(m.message_type(), request.message_types()) &&
        InPeriod(m.message_pts(), request.begin_time(), request.time_length())) {
      matches.push_back(&m);
    }
  }
  vy_mts::HistoryMessageFromUserResponse answer;
  answer.set_to_user_id(me);
  if (one_sender) answer.set_from_user_id(other);
  *answer.mutable_message_types() = request.message_types();
  answer.set_is_equeal_message_types(request.is_equeal_message_types());
  FillNewestPage(matches, request.message_count(), answer);
  return answer;
}

vy_mts::HistoryGroupMessageResponse GroupHistory(const MessageStore& store,
                                                 const vy_mts::HistoryGroupMessageRequest& request) {
  std::vector<const vy_mts::DownlinkGroupMessageRequest*> matches;
  // Looked up with find, as the store is const and a query must not create a group. An unknown
  // number gives an empty page with zero counts.
  const auto group = store.groups.find(request.group_id().number());
  if (group != store.groups.end()) {
    for (const vy_mts::DownlinkGroupMessageRequest& m : group->second) {
      if (InPeriod(m.message_pts(), request.begin_time(), request.time_length())) matches.push_back(&m);
    }
  }
  vy_mts::HistoryGroupMessageResponse answer;
  *answer.mutable_group_id() = request.group_id();
  FillNewestPage(matches, request.message_count(), answer);
  return answer;
}

vy_mts::HistoryMessageCountInfoResponse MessageCounts(const MessageStore& store,
                                                      const vy_mts::HistoryMessageCountInfoRequest& request) {
  const uint64_t me = request.to_user_id();
  std::map<uint64_t, std::map<uint32_t, uint32_t>> counts;  // sender -> kind -> count
  const std::set<uint64_t> asked(request.from_user_ids().begin(), request.from_user_ids().end());
  // Creates an empty entry for each sender asked for, so one without matching messages still
  // appears in the answer, with no counts under him. The set has already merged repeated ids.
  for (const uint64_t sender : asked) counts[sender];
  for (const vy_mts::DownlinkMessageRequest& m : store.direct) {
    // With no senders asked for, whoever wrote to the user is counted, and his entry first appears
    // at the increment below.
    if (m.to_user_id() != me || (!asked.empty() && asked.count(m.from_user_id()) == 0)) continue;
    if (!OfKind(m.message_type(), request.message_types())) continue;
    if (!InPeriod(m.message_pts(), request.begin_time(), request.time_length())) continue;
    ++counts[m.from_user_id()][m.message_type()];
  }
  vy_mts::HistoryMessageCountInfoResponse answer;
  answer.set_to_user_id(me);
  answer.set_begin_time(request.begin_time());
  answer.set_time_length(request.time_length());
  *answer.mutable_message_types() = request.message_types();
  for (const auto& [sender, kinds] : counts) {
    auto* info = answer.add_message_count_infos();
    info->set_from_user_id(sender);
    for (const auto& [kind, count] : kinds) {
      auto* entry = info->add_countinfos();
      entry->set_message_type(kind);
      entry->set_count(count);
    }
  }
  return answer;
}

}  // namespace devserver
