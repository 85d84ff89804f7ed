/*
 * Answers from the agents' records as they stand at the moment of the call; nothing is kept here,
 * so two calls in a row may differ. mayType asks no agent and judges just the record and anchor id
 * handed to it.
 */
#include "room_people.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/records/manage_level.h"
#include "dorvant/vy_client.h"

namespace {

constexpr int kManagersOnly = 1;
constexpr int kNoVisitors = 2;

}  // namespace

SHOW_USER_INFO ownRoomRecord() {
  SHOW_USER_INFO me;
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  users->getCurrentUserInfo(me);
  SHOW_USER_INFO inRoom;
  if (roomRecordOf(users->getCurrentUserId(), inRoom)) return inRoom;
  return me;
}

quint64 roomAnchorId() {
  ANCHOR_INFO anchor;
  VyClient::instance()->getRoomAgent()->getCurrentAnchorInfo(anchor);
  return anchor.anchorId;
}

bool roomRecordOf(quint64 userId, SHOW_USER_INFO& out) {
  return VyClient::instance()->getRoomAgent()->getAudienceInfo(out, userId);
}

bool mayType(int writeLimit, const SHOW_USER_INFO& me, quint64 anchorId) {
  // While the anchor is unknown her id is 0, which would otherwise match a blank record's id.
  if (anchorId != 0 && me.userId == anchorId) return true;
  if (writeLimit == kManagersOnly) return me.manageLevel >= SubChannelManagerLevel;
  if (writeLimit == kNoVisitors) return me.manageLevel > VisitorLevel;
  return true;
}
