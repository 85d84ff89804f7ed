// The demo users: vy-devserver serves them, and tests of the stand-in service and end-to-end
// tests build their worlds from them, so an account, its password and the digest the client sends
// for it are written once. A digest is the lower-case hexadecimal MD5 of the password.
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
};

inline constexpr DemoUser kDemoAlice{10001,   880001,       "alice", "alice123", "7abdccbea8473767e91378e37850d296",
                                     "Alice", kAnyoneMayAdd};
inline constexpr DemoUser kDemoBob{
    10002, 880002, "bob", "bob123", "2acba7f51acfd4fd5102ad090fc612ee", "Bob", kVerificationNeeded};
inline constexpr DemoUser kDemoCarol{10003,   880003,       "carol", "carol123", "35d9b8a73dad4919a46dfed32701f481",
                                     "Carol", kAnyoneMayAdd};
inline constexpr DemoUser kDemoUsers[] = {kDemoAlice, kDemoBob, kDemoCarol};

// The user's profile: number, account, digest, nick name and the sign "Hello from <nick name>".
UserProfile DemoProfile(const DemoUser& user);
// Adds the user with its profile and friend settings.
void AddDemoUser(UserDirectory& directory, const DemoUser& user);
// What vy-devserver serves: every demo user; alice friends with bob and carol; the chat groups
// 70001 "Alice's friends" (alice's, with bob and carol), 70002 "Alice's open house" (anyone may
// join), 70003 "Alice's book club" (carol manages it with alice; they approve who joins), 70004
// "Alice's quiet room" (nobody may join) and 70005 "Bob's band" (carol manages it with bob);
// alice the anchor of room 80001 "Alice's stage" (short id 801), where everyone may grab the
// microphone, carol of room 80002 "Carol's corner" (802); 1000 coins each.
void AddDemoWorld(UserDirectory& directory);

}  // namespace devserver
