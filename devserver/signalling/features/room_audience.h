// The audience pages of the stand-in rooms: real users first, then robots, 50 a page. A room
// lists the users who entered it, or, once given one, a generated audience of many users and
// robots that nobody has to sign in for; page requests can be made to fail, and each room keeps
// the page requests it was asked, for tests.
//
// Threads: the set-up functions from any thread but a server's own, outside the directory's lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "signalling/user_directory.h"

namespace devserver {

// Generated users and robots have ids beyond 32 bits: user i (from 0) is kGeneratedUserBase + i.
constexpr uint64_t kGeneratedUserBase = 5000000000;
constexpr uint64_t kGeneratedRobotBase = 6000000000;

struct AudiencePageRequest {
  bool robots = false;
  uint64_t index = 0;  // the page number asked for
  bool operator==(const AudiencePageRequest& other) const { return robots == other.robots && index == other.index; }
};

// How a failed page is answered: naming its room and page, or with the status alone.
enum class PageFailure { kNamed, kStatusOnly };

// What a room keeps for its audience pages.
struct AudiencePaging {
  bool generated = false;  // list the generated audience in place of the members
  uint32_t users = 0;
  uint32_t robots = 0;
  uint32_t failing = 0;  // the next page requests answered with a failure
  PageFailure failure = PageFailure::kNamed;
  std::vector<AudiencePageRequest> asked;
};

// Gives the room a generated audience of `users` real users and `robots` robots and forgets the
// page requests asked so far. Unknown rooms are ignored.
void FillAudience(UserDirectory& directory, uint64_t channel_id, uint32_t users, uint32_t robots);
// The room's next `count` page requests, of either kind, are answered with a failure in the
// given form.
void FailAudiencePages(UserDirectory& directory, uint64_t channel_id, uint32_t count,
                       PageFailure failure = PageFailure::kNamed);
// The page requests the room was asked since it was last filled, in order.
std::vector<AudiencePageRequest> AudiencePageRequests(UserDirectory& directory, uint64_t channel_id);

// The console's audience commands, one a line:
//   audience <channel id> <users> <robots>
//   fail-pages <channel id> <count>
// Returns the line to print; empty when the line is none of them.
std::string RunAudienceCommand(UserDirectory& directory, const std::string& line);
extern const char kAudienceUsage[];

}  // namespace devserver
