// The demo world, one directory of it for both stand-ins: vy-devserver and vy-http-standin serve
// its users and rooms, and tests of the stand-in service and end-to-end tests build their worlds
// from them, so an account, its password and the digest the client sends for it, a user's card and
// a room's anchor are written once. A digest is the lower-case hexadecimal MD5 of the password.
// The pictures named here are drawn at build time (devserver/http/make_demo_pictures.py) and
// served by vy-http-standin's image host.
#pragma once

#include <cstdint>

#include "signalling/user_directory.h"

namespace devserver {

struct DemoUser {
  uint64_t user_id;
  uint64_t vy_number;  // signs in in place of the account too
  const char* account;
  const char* password;
  const char* password_digest;
  const char* nick_name;
  uint32_t verify_type;  // how others become the user's friends
  uint32_t sex;          // 1 a man, 0 a woman
  const char* birthday;
  uint32_t age;
  const char* head_picture;  // the name the image host serves it under
};

inline constexpr DemoUser kDemoAlice{
    10001, 880001,       "alice", "alice123",      "7abdccbea8473767e91378e37850d296", "Alice", kAnyoneMayAdd,
    0,     "1998-03-21", 28,      "head_10001.png"};
inline constexpr DemoUser kDemoBob{
    10002, 880002,       "bob", "bob123",        "2acba7f51acfd4fd5102ad090fc612ee", "Bob", kVerificationNeeded,
    1,     "1995-08-09", 31,    "head_10002.png"};
inline constexpr DemoUser kDemoCarol{
    10003, 880003,       "carol", "carol123",      "35d9b8a73dad4919a46dfed32701f481", "Carol", kAnyoneMayAdd,
    0,     "2000-11-30", 26,      "head_10003.png"};
inline constexpr DemoUser kDemoUsers[] = {kDemoAlice, kDemoBob, kDemoCarol};

// A demo room: the signalling stand-in's room and the HTTP stand-in's channel row are made from
// it, so that both name the same anchor. A room without a short number has 0; one without a
// picture shows the client's built-in one.
struct DemoRoom {
  uint64_t channel_id;
  uint64_t short_id;
  uint64_t anchor;
  const char* name;
  const char* picture;
  int online;  // the audience the channel lists show
  bool live;
};

inline constexpr DemoRoom kDemoStageRoom{80001, 801,  kDemoAlice.user_id, "Alice 的舞台", "channel_80001.png",
                                         30,    false};
inline constexpr DemoRoom kDemoDenRoom{80002, 802, kDemoBob.user_id, "Bob 的小窝", "channel_80002.png", 3, false};
inline constexpr DemoRoom kDemoCafeRoom{80003, 0, kDemoCarol.user_id, "Carol 的咖啡馆", "", 12, true};
inline constexpr DemoRoom kDemoRooms[] = {kDemoStageRoom, kDemoDenRoom, kDemoCafeRoom};

// The demo user with this id, or none.
inline constexpr const DemoUser* FindDemoUser(uint64_t user_id) {
  for (const DemoUser& user : kDemoUsers) {
    if (user.user_id == user_id) return &user;
  }
  return nullptr;
}

// The user's profile: number, account, digest, nick name, sex, birthday, age, head picture and the
// sign "你好，我是 <nick name>".
UserProfile DemoProfile(const DemoUser& user);
// Adds the user with its profile and friend settings.
void AddDemoUser(UserDirectory& directory, const DemoUser& user);
// What vy-devserver serves: every demo user; alice friends with bob and carol; the chat groups
// 70001 "Alice 的好友" (alice's, with bob and carol), 70002 "Alice 的开放群" (anyone may
// join), 70003 "Alice 的读书会" (carol manages it with alice; they approve who joins), 70004
// "Alice 的静室" (nobody may join) and 70005 "Bob 的乐队" (carol manages it with bob), with
// the image host's group pictures "grp1.png" to "grp5.png"; the demo rooms, in 80001 "Alice 的舞台"
// and 80003 "Carol 的咖啡馆" (where scripts/demo-anchor has Carol live) everyone may grab the
// microphone; 1000 coins each.
void AddDemoWorld(UserDirectory& directory);

}  // namespace devserver
