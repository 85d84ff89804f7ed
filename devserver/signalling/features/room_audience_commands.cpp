// The audience pages on the stand-in terminal access server, and their set-up for tests and the
// console. `_online_count` counts the room's real users and `_all_online_count` everyone shown as
// inside, robots included; the client pages the real users until a page is not full and asks for
// robots only when the two counts differ.
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/room_audience.h"
#include "signalling/features/room_hall.h"

namespace devserver {

const char kAudienceUsage[] =
    "audience <channel id> <users> <robots>: the room lists that many generated users and robots\n"
    "fail-pages <channel id> <count>: the room's next audience page requests fail";

namespace {

namespace rs = roomserver;

// Both forms of a failed page carry this status.
constexpr uint16_t kStatusServerError = 500;
constexpr uint64_t kPageSize = 50;

// The positions [first, end) of page `index` in a list of `total` entries.
struct PageSpan {
  // Half open: first equal to end is an empty page, which is also what the default {0, 0} means.
  uint64_t first = 0;
  uint64_t end = 0;
};

// Pages hold at most kPageSize entries, whatever size is asked for.
PageSpan SpanOf(uint64_t index, uint64_t asked, uint64_t total) {
  // A size of 0 or above 50 becomes 50, and a size from 1 to 50 is kept.
  const uint64_t size = asked == 0 || asked > kPageSize ? kPageSize : asked;
  // The division rounds up to the number of pages: 120 entries at 50 a page make 169 / 50 = 3, so
  // index 3 gets the empty span, and a list of 0 entries has no page at all. Testing the index
  // first also keeps index * size below from overflowing on a huge index.
  if (index >= (total + size - 1) / size) return {};
  const uint64_t first = index * size;
  // The last page is cut at the total: index 2 of 120 entries is [100, 120).
  return {first, first + size < total ? first + size : total};
}

// Everything follows from the position, so a page asked for twice has the same entries. User 0 has
// id 5000000000, the alias number 1, number 7000000 and man_type; robot 1 has id 6000000001, the
// alias number 2, number 8000001 and woman_type.
rs::user_info GeneratedEntry(const Room& room, bool robot, uint64_t position) {
  rs::user_info entry;
  entry.set__uid((robot ? kGeneratedRobotBase : kGeneratedUserBase) + position);
  entry.set__channel_id(room.channel_id);
  entry.set__calias((robot ? "机器人" : "游客") + std::to_string(position + 1));
  entry.set__vyid((robot ? 8000000 : 7000000) + position);
  entry.set__gender(position % 2 == 0 ? rs::man_type : rs::woman_type);
  return entry;
}

template <bool kRobots>
void GetOnlineUsers(Exchange& exchange) {
  rs::cmd_req request;
  if (!exchange.Parse(request)) return;
  rs::online_user_info answer;
  std::optional<PageFailure> failed;
  const uint16_t status = WithRoom(exchange, request._channel_id(), [&](DirectoryData& data, RoomHall&, Room& room) {
    AudiencePaging& paging = room.paging;
    // Recorded before the failure check, so AudiencePageRequests also shows the requests that were
    // failed on purpose.
    paging.asked.push_back({kRobots, request._index()});
    answer.set__channel_id(room.channel_id);
    answer.set__index(request._index());
    answer.set__singlepack_count(request._singlepack_count());
    // Pages of users and of robots draw on the same count. The answer already names the room and
    // page, which the kNamed form needs. The status returned here is not used, because `failed` is
    // looked at first below.
    if (paging.failing > 0) {
      --paging.failing;
      failed = paging.failure;
      return kStatusOk;
    }
    // A room that lists its members has no robots, so its two counts are equal.
    const uint64_t users = paging.generated ? paging.users : room.audience.size();
    const uint64_t robots = paging.generated ? paging.robots : 0;
    answer.set__online_count(static_cast<uint32_t>(users));
    answer.set__all_online_count(static_cast<uint32_t>(users + robots));
    const PageSpan span = SpanOf(request._index(), request._singlepack_count(), kRobots ? robots : users);
    if (paging.generated) {
      for (uint64_t position = span.first; position < span.end; ++position)
        *answer.add__online_user_info() = GeneratedEntry(room, kRobots, position);
    } else {
      // For an empty span this stays at the beginning and the loop does not run, so an empty
      // audience is not dereferenced.
      auto member = room.audience.begin();
      std::advance(member, static_cast<std::ptrdiff_t>(span.first));
      for (uint64_t position = span.first; position < span.end; ++position, ++member)
        *answer.add__online_user_info() = RoomUserInfo(data, room, *member);
    }
    return kStatusOk;
  });
  // A named failure tells the client which page to ask for again; a status alone does not.
  if (failed == PageFailure::kNamed)
    exchange.Answer(answer, kStatusServerError);
  else if (failed == PageFailure::kStatusOnly)
    exchange.AnswerStatus(kStatusServerError);
  else
    exchange.AnswerOrStatus(status, answer);
}

// Runs f on the room's paging inside directory.With; for an unknown room f is not run.
template <typename F>
void WithPaging(UserDirectory& directory, uint64_t channel_id, F&& f) {
  directory.With([&](DirectoryData& data) {
    if (Room* room = data.Extension<RoomHall>().FindRoom(channel_id)) f(room->paging);
  });
}

void AddRoomAudienceCommands(CommandTable& table) {
  table.Add(vycmd::kGetOnlineUserInfo, Switched(vycmd::kGetOnlineUserInfo, &GetOnlineUsers<false>));
  table.Add(vycmd::kGetOnlineRobotInfo, Switched(vycmd::kGetOnlineRobotInfo, &GetOnlineUsers<true>));
}

const FeatureRegistration kRoomAudience(Server::kTerminalAccess, &AddRoomAudienceCommands);

}  // namespace

// After this the room lists generated entries even when both counts are 0, in place of its
// members. Failures still pending from FailAudiencePages stay.
void FillAudience(UserDirectory& directory, uint64_t channel_id, uint32_t users, uint32_t robots) {
  WithPaging(directory, channel_id, [&](AudiencePaging& paging) {
    paging.generated = true;
    paging.users = users;
    paging.robots = robots;
    paging.asked.clear();
  });
}

// The count replaces what was left of an earlier one, so 0 cancels the pending failures.
void FailAudiencePages(UserDirectory& directory, uint64_t channel_id, uint32_t count, PageFailure failure) {
  WithPaging(directory, channel_id, [&](AudiencePaging& paging) {
    paging.failing = count;
    paging.failure = failure;
  });
}

// Returns a copy made inside directory.With, empty for an unknown room.
std::vector<AudiencePageRequest> AudiencePageRequests(UserDirectory& directory, uint64_t channel_id) {
  std::vector<AudiencePageRequest> asked;
  WithPaging(directory, channel_id, [&](AudiencePaging& paging) { asked = paging.asked; });
  return asked;
}

std::string RunAudienceCommand(UserDirectory& directory, const std::string& line) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  if (command != "audience" && command != "fail-pages") return "";
  uint64_t channel_id = 0;
  // Signed and wider than the 32 bits kept, so that -1 and 4294967296 are both seen as out of
  // range below; reading -1 into an unsigned type would wrap without an error.
  int64_t counts[2] = {0, 0};
  words >> channel_id >> counts[0];
  if (command == "audience") words >> counts[1];
  constexpr int64_t kMost = std::numeric_limits<uint32_t>::max();
  // A missing or unreadable number leaves the stream failed. For fail-pages the second count is
  // still 0 and passes.
  if (!words || counts[0] < 0 || counts[1] < 0 || counts[0] > kMost || counts[1] > kMost) return kAudienceUsage;
  const auto first = static_cast<uint32_t>(counts[0]);
  const auto second = static_cast<uint32_t>(counts[1]);
  // FillAudience and FailAudiencePages ignore an unknown room silently, so the room is looked up
  // first to have something to report.
  const bool known =
      directory.With([&](DirectoryData& data) { return data.Extension<RoomHall>().FindRoom(channel_id) != nullptr; });
  if (!known) return "no such room: " + std::to_string(channel_id);
  if (command == "audience") {
    FillAudience(directory, channel_id, first, second);
    return "room " + std::to_string(channel_id) + " lists " + std::to_string(first) + " users and " +
           std::to_string(second) + " robots";
  }
  FailAudiencePages(directory, channel_id, first);
  return "the next " + std::to_string(first) + " audience page(s) of room " + std::to_string(channel_id) + " fail";
}

}  // namespace devserver
