#include "signalling/demo_users.h"

#include <string>

#include "signalling/features/chat_groups.h"
#include "signalling/features/room_hall.h"

namespace devserver {

UserProfile DemoProfile(const DemoUser& user) {
  UserProfile profile;
  profile.user_id = user.user_id;
  profile.vy_number = user.vy_number;
  profile.account = user.account;
  profile.password_digest = user.password_digest;
  profile.nick_name = user.nick_name;
  profile.sign = std::string("Hello from ") + user.nick_name;
  return profile;
}

void AddDemoUser(UserDirectory& directory, const DemoUser& user) {
  FriendSettings settings;
  settings.verify_type = user.verify_type;
  directory.AddUser(DemoProfile(user), settings);
}

void AddDemoWorld(UserDirectory& directory) {
  for (const DemoUser& user : kDemoUsers) AddDemoUser(directory, user);
  directory.MakeFriends(kDemoAlice.user_id, kDemoBob.user_id);
  directory.MakeFriends(kDemoAlice.user_id, kDemoCarol.user_id);
  const uint64_t alice = kDemoAlice.user_id;
  const uint64_t bob = kDemoBob.user_id;
  const uint64_t carol = kDemoCarol.user_id;
  AddChatGroup(directory, alice, "Alice's friends", {bob, carol});
  AddChatGroup(directory, alice, "Alice's open house", {}, kJoinFreely);
  MakeGroupManager(directory, AddChatGroup(directory, alice, "Alice's book club", {carol}, kJoinWithConsent), carol);
  AddChatGroup(directory, alice, "Alice's quiet room", {}, kJoinClosed);
  MakeGroupManager(directory, AddChatGroup(directory, bob, "Bob's band", {carol}), carol);
  AddRoom(directory, {80001, kDemoAlice.user_id, "Alice's stage", 801});
  AddRoom(directory, {80002, kDemoCarol.user_id, "Carol's corner", 802});
  SetGrabPower(directory, 80001, 1);
  for (const DemoUser& user : kDemoUsers) SetBalance(directory, user.user_id, kCoin, 1000);
}

}  // namespace devserver
