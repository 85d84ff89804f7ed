/*
 * Builds friend and group requests with the own user id and emits them as the agents' signals, and
 * answers a friend lookup directly from the buddy agent.
 */
#include "friend_requests.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/agents/user_info_agent.h"

namespace friend_requests {

void addFriend(BuddyAgent& buddies, const UserInfoAgent& users, quint64 userId) {
  emit buddies.addFriendRequest(Vy_AddFriendRequest{users.getCurrentUserId(), userId});
}

void joinGroup(GroupChatAgent& groups, const UserInfoAgent& users, quint64 groupId) {
  emit groups.joinGroup(GroupBase{users.getCurrentUserId(), groupId});
}

bool isFriend(BuddyAgent& buddies, quint64 userId) {
  Vy_FriendBaseInfoData record;
  bool found = false;
  // found is the whole answer; the record is an output the call requires and is discarded.
  buddies.getFriendBaseInfo(userId, record, found);
  return found;
}

}  // namespace friend_requests
