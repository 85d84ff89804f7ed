/*
 * Carries out the actions of the menu on a user, mostly by raising a request on the room agent,
 * with friend and group requests going through friend_requests. The agents are fetched at each
 * call, so the object holds no state. Adding to the microphone queue is the one action that checks
 * first: a full queue, an unknown user or one already queued ends it before a request is sent.
 */
#include "stagery/audience_menu_view.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"
#include "friend_requests.h"
#include "gearbin/common_fun.h"
#include "gearbin/logger.h"
#include "own_user.h"
#include "poolrix/shared_view_sig_sender.h"

namespace {

// setChannelLimitUser's operator types and options.
constexpr qint64 kTalking = 1;
constexpr qint64 kTyping = 2;
constexpr qint64 kForbid = 1;
constexpr qint64 kAllow = 0;

// Roles the menu gives (manage levels), always with action 1.
enum Role { kTourist = 0, kVip = 1, kMember = 2, kAllChannelManager = 4, kChannelChief = 5 };
constexpr int kGiveRole = 1;

// The warning text of a full microphone queue.
constexpr quint64 kMicQueueFullWarning = 43;

RoomAgent* room() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

AudienceMenuView::AudienceMenuView(QObject* parent) : QObject(parent) {}

void AudienceMenuView::forbidTalk(quint64 userId) {
  emit room()->setChannelLimitUser(static_cast<qint64>(userId), kTalking, kForbid);
}

void AudienceMenuView::forbidType(quint64 userId) {
  emit room()->setChannelLimitUser(static_cast<qint64>(userId), kTyping, kForbid);
}

void AudienceMenuView::allowTalk(quint64 userId) {
  emit room()->setChannelLimitUser(static_cast<qint64>(userId), kTalking, kAllow);
}

void AudienceMenuView::allowType(quint64 userId) {
  emit room()->setChannelLimitUser(static_cast<qint64>(userId), kTyping, kAllow);
}

void AudienceMenuView::setTourist(quint64 userId) { setChannelManager(userId, kTourist, kGiveRole); }
void AudienceMenuView::setVIP(quint64 userId) { setChannelManager(userId, kVip, kGiveRole); }
void AudienceMenuView::setR(quint64 userId) { setChannelManager(userId, kMember, kGiveRole); }
void AudienceMenuView::setMA(quint64 userId) { setChannelManager(userId, kAllChannelManager, kGiveRole); }
void AudienceMenuView::setVP(quint64 userId) { setChannelManager(userId, kChannelChief, kGiveRole); }

void AudienceMenuView::setChannelManager(quint64 userId, int level, int action) {
  const SHOW_USER_INFO me = ownUserRecord();
  // Level and action describe the change to userId, while gender and vip level are read from the
  // own user's record.
  emit room()->setChannelManageUserInfo(userId, level, me.gender, me.vipLevel, action);
}

// These four raise the agent's signals directly. AudiencesView is connected to them and keeps the
// ids in its own reject lists.
void AudienceMenuView::rejectWordMsg(quint64 userId) { emit room()->sig_onRejectWordMsg(userId); }
void AudienceMenuView::allowWordMsg(quint64 userId) { emit room()->sig_onAllowWordMsg(userId); }
void AudienceMenuView::rejectVoiceMsg(quint64 userId) { emit room()->sig_onRejectVoiceMsg(userId); }
void AudienceMenuView::allowVoiceMsg(quint64 userId) { emit room()->sig_onAllowVoiceMsg(userId); }

void AudienceMenuView::addToMicOrder(quint64 userId) {
  MicUserList queue;
  room()->getMicUserList(queue);
  const int queued = queue.users.size();
  // A queue that holds exactly kMicQueueLimit users is full already; one fewer still lets the user
  // in.
  if (queued >= kMicQueueLimit) {
    Logger::instance()->LogDebug(
        QStringLiteral("AudienceMenuView::addToMicOrder():抱麦失败，麦序用户达到上限%1").arg(queued));
    emit SharedViewSigSender::instance()->sig_AddInfoToPublicChat(CommonFun::setShowWarnInfo(kMicQueueFullWarning));
    return;
  }
  SHOW_USER_INFO target;
  // Looked up before the queue is searched because the notice for a user already queued needs the
  // nickname. A user the agent does not know ends the call without a notice.
  if (!room()->getAudienceInfo(target, userId)) return;
  for (const MicUserInfo& member : queue.users) {
    if (member.uid == userId) {
      emit SharedViewSigSender::instance()->sig_AddInfoToPublicChat(
          CommonFun::embraceUserOnMicOrder(target.nickName, QString(), false));
      return;
    }
  }
  emit room()->sendControlMicMenuRequest(AddToQueue, target.userId);
}

void AudienceMenuView::addFriend(quint64 userId) {
  friend_requests::addFriend(*VyClient::instance()->getBuddyAgent(), *VyClient::instance()->getUserInfoAgent(), userId);
}

bool AudienceMenuView::existFriend(quint64 userId) {
  return friend_requests::isFriend(*VyClient::instance()->getBuddyAgent(), userId);
}

void AudienceMenuView::joinGroup(quint64 groupId) {
  friend_requests::joinGroup(*VyClient::instance()->getGroupChatAgent(), *VyClient::instance()->getUserInfoAgent(),
                             groupId);
}
