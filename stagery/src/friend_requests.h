// What the audience menu and the search results both do with another user or a chat group:
// ask to add a friend or to join a group with the own user id, and look up a friend. The
// outcomes arrive through the agents' signals at the friend and group views.
#pragma once

#include <QtGlobal>

class BuddyAgent;
class GroupChatAgent;
class UserInfoAgent;

namespace friend_requests {

void addFriend(BuddyAgent& buddies, const UserInfoAgent& users, quint64 userId);
void joinGroup(GroupChatAgent& groups, const UserInfoAgent& users, quint64 groupId);
// Whether the user is in one of the own friend groups.
bool isFriend(BuddyAgent& buddies, quint64 userId);

}  // namespace friend_requests
