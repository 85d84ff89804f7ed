/*
 * Builds the demo world in a directory from the constant tables in the header. Users go in first,
 * because the friendships, groups, rooms and balances added afterwards refer to them by id.
 * Creating a group returns its id, and the later steps for managers and pictures pick groups by
 * their position in that list of ids.
 */
#include "signalling/demo_users.h"

#include <iterator>
#include <string>
#include <vector>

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
  profile.sex = user.sex;
  profile.birthday = user.birthday;
  profile.age = user.age;
  profile.avatar = user.head_picture;
  profile.sign = std::string("你好，我是 ") + user.nick_name;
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
  // A braced list is evaluated from left to right, so a fresh directory numbers these groups 70001
  // to 70005 in this order. Reordering the entries changes both the ids and the indices used
  // below.
  const uint64_t groups[] = {
      AddChatGroup(directory, alice, "Alice 的好友", {bob, carol}),
      AddChatGroup(directory, alice, "Alice 的开放群", {}, kJoinFreely),
      AddChatGroup(directory, alice, "Alice 的读书会", {carol}, kJoinWithConsent),
      AddChatGroup(directory, alice, "Alice 的静室", {}, kJoinClosed),
      AddChatGroup(directory, bob, "Bob 的乐队", {carol}),
  };
  MakeGroupManager(directory, groups[2], carol);
  MakeGroupManager(directory, groups[4], carol);
  const std::vector<std::string> pictures = DemoGroupAvatars();
  // There are eight picture names for five groups. A ninth group would index past the end of the
  // names.
  for (size_t i = 0; i < std::size(groups); ++i) SetGroupAvatar(directory, groups[i], pictures[i]);
  for (const DemoRoom& room : kDemoRooms) AddRoom(directory, {room.channel_id, room.anchor, room.name, room.short_id});
  SetGrabPower(directory, kDemoStageRoom.channel_id, 1);
  SetGrabPower(directory, kDemoCafeRoom.channel_id, 1);
  for (const DemoUser& user : kDemoUsers) SetBalance(directory, user.user_id, kCoin, 1000);
}

}  // namespace devserver
