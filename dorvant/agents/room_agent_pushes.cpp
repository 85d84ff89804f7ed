// The room's pushes and the answers to the user's settings: the room data follows them, and
// they become the views' signals, public tips and calls on the audience and microphone agent.
#include "audience_bridge.h"

#include "dorvant/agents/room_agent.h"
#include "fixed_text/fixed_text.h"
#include "gearbin/logger.h"
#include "mic/mic_mode_agent.h"
#include "room_data.h"
#include "room_http.h"
#include "thread_check.h"

#include <QThread>

#include <cstring>

// --- Pushes ----------------------------------------------------------------------------------

namespace {

// A text of an anchor push: a fixed field up to its first zero, or a text already copied.
template <std::size_t N>
QString pushedText(const char (&field)[N]) {
  return fixed_text::utf8(field);
}
QString pushedText(const QByteArray& text) { return QString::fromUtf8(text); }

}  // namespace

// Anchor is matched by member names alone: both the signalling record and the local struct of
// slot_onNotifySetAnchorInfo fit, and pushedText picks the overload for each one's text fields.
// The stored anchor is changed in place under dataMutex_, and a copy is taken for the signal. The
// signal leaves after the lock is released, so no slot connected to it runs with the mutex held.
template <typename Anchor>
void RoomAgent::applyAnchorPush(const Anchor& pushed) {
  ANCHOR_INFO anchor;
  {
    QMutexLocker lock(&dataMutex_);
    ANCHOR_INFO& current = data_->anchor;
    current.userId = pushed.user_id;
    current.anchorId = pushed.user_id;
    current.anchorAlias = pushedText(pushed.anchor_calias).trimmed();
    current.nickName = current.anchorAlias;
    current.vyNum = static_cast<int>(pushed.vyid);
    // An alias of blanks only is empty after trimming, and then both names become the number:
    // alias "  " with vyid 12345 gives "12345" for anchorAlias and nickName alike.
    if (current.nickName.isEmpty()) current.anchorAlias = current.nickName = QString::number(current.vyNum);
    const QJsonObject rearLight = room_rules::rearLightObject(pushedText(pushed.anchor_rear_light_icon));
    // A level that the rear light does not yield leaves the stored one as it was; it is not reset
    // to 0.
    if (const auto vip = room_rules::rearLightLevel(rearLight, "viplevel")) current.vipLevel = *vip;
    if (const auto noble = room_rules::rearLightLevel(rearLight, "noblelevel")) current.nobleLevel = *noble;
    current.anchorType = static_cast<int>(pushed.anchor_type);
    current.unionId = static_cast<int>(pushed.anchor_union_id);
    current.liveNotifyTotal = static_cast<int>(pushed.anchor_live_notify_total);
    current.anchorHeaderPicId = pushedText(pushed.anchor_header_pic_id);
    current.roseTotal = static_cast<qint64>(pushed.anchor_rose_total);
    // The push says nothing about the user's own subscription, so the flag is worked out from
    // noticeAnchors, under the same lock that guards the anchor.
    current.liveNotifyMe = data_->noticeAnchors.contains(static_cast<qint64>(current.anchorId)) ? 1 : 0;
    anchor = current;
  }
  emit sig_updateShowActAnchorInfo(QVariant::fromValue(anchor));
}

void RoomAgent::slot_onNotifyAnchorMicStarted(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<AnchorMicStartedNotify_s>()) return;
  const AnchorMicStartedNotify_s pushed = res.value<AnchorMicStartedNotify_s>();
  // The pushed fields are stored and shown first; the two HTTP requests after it ask for more
  // about the same user and do not hold up the views.
  applyAnchorPush(pushed);
  http_.getUserInfo(pushed.user_id);
  http_.getChnlActivityInfo(currentChannelId(), pushed.user_id);
}

void RoomAgent::slot_onNotifySetAnchorInfo(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<SetAnchorInfoNotify>()) return;
  const SetAnchorInfoNotify n = res.value<SetAnchorInfoNotify>();
  // The anchor push reads the fixed fields of the signalling record; the same names in text.
  struct {
    // The initializer below fills these members by position, so the order here and there must stay
    // the same. Several neighbours share the type quint64, and swapping two of them would still
    // compile while mixing up, say, the union id and the rose total.
    quint64 user_id;
    QByteArray anchor_calias, anchor_rear_light_icon, anchor_header_pic_id;
    qint32 anchor_type;
    quint64 anchor_union_id, anchor_live_notify_total, anchor_rose_total, vyid;
  } pushed{
      n._user_id,     n._anchor_calias.toUtf8(), n._anchor_rear_light_icon.toUtf8(), n._anchor_header_pic_id.toUtf8(),
      n._anchor_type, n._anchor_union_id,        n._anchor_live_notify_total,        n._anchor_rose_total,
      n._vyid};
  applyAnchorPush(pushed);
  // applyAnchorPush returns nothing, so the flower total is read back from the stored anchor,
  // already converted to the type the signal carries.
  ANCHOR_INFO anchor;
  getCurrentAnchorInfo(anchor);
  emit sig_updateAnchorFlowerTotalNum(anchor.roseTotal);
}

void RoomAgent::slot_onNotifyChangeGift(QVariant, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  // The push is only a trigger: its payload is not read, and the gift configuration is requested
  // anew.
  if (err_no == 0) slot_getGiftConfig();
}

// The push is passed on unread, failed ones included, so a receiver has to look at err_no itself
// before relying on res. The next two handlers work the same way.
void RoomAgent::slot_onNotifyFrozenChannel(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  emit sig_onNotifyFrozenChannel(res, err_no, err_msg);
}

void RoomAgent::slot_onNotifyFrozenUser(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  emit sig_onNotifyFrozenUser(res, err_no, err_msg);
}

void RoomAgent::slot_onNotifySubscribeLiveCount(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  emit sig_onNotifySubscribeLiveCount(res, err_no, err_msg);
}

void RoomAgent::slot_onNotifyKickChannelUser(QVariant res, int, QString) {
  VY_ASSERT_THREAD(thread());
  if (!res.canConvert<KickChannelUserNotify>()) return;
  const KickChannelUserNotify kick = res.value<KickChannelUserNotify>();
  // An empty reason is shown as "none", in the user's own tip and in the public one.
  const QString reason = kick._reason.isEmpty() ? QStringLiteral("无") : kick._reason;
  const QString channelName = currentChannelName();
  // The user's own removal sends her back to the hall with a private text; for anybody else the
  // room gets a public tip and the audience loses that entry. The text speaks of minutes, hence
  // the division by 60: a duration of 600 is shown as 10.
  if (kick._uid == currentUser().userId) {
    emit sig_closeShowOpenHall();
    emit sig_tipContent(QStringLiteral("您被管理员 [%1] 请出频道 [%2]，%3分钟内无法进入，理由[%4]")
                            .arg(kick._operator_calias, channelName)
                            .arg(kick._duration / 60)
                            .arg(reason));
  } else {
    emit sig_showPublicKickUserTip(kick._calias, kick._operator_calias, channelName, reason);
    emit audience_->sig_AudienceLeave(kick._uid);
  }
}

void RoomAgent::slot_onNotifySetChannelBlackUser(QVariant res, int, QString) {
  VY_ASSERT_THREAD(thread());
  if (!res.canConvert<SetChannelBlackUserNotify>()) return;
  const SetChannelBlackUserNotify ban = res.value<SetChannelBlackUserNotify>();
  const QString channelName = currentChannelName();
  if (ban._hacker_u == currentUser().userId) {
    emit sig_closeShowOpenHall();
    // All three texts go in through one arg() call, so a "%2" or "%3" inside a name stays as it is
    // and is not taken for a place to fill.
    emit sig_tipContent(
        QStringLiteral("您被管理员 %1 请出 %2，且被封了ID，理由[%3]").arg(ban._calias, channelName, ban._why));
  } else if (ban._set_opt == 1) {
    // For another user only _set_opt 1 counts as a ban; with other values neither the tip nor the
    // removal from the audience happens.
    emit sig_showPublicBlackUserTip(ban._hacker_calias, ban._calias, channelName, ban._why);
    emit audience_->sig_AudienceLeave(ban._hacker_u);
  }
}

void RoomAgent::slot_onNotifyLiveStarted(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  if (!res.canConvert<LiveStartedNotify>()) return;
  const LiveStartedNotify live = res.value<LiveStartedNotify>();
  // A broadcast that starts in the room the user is already in is not announced to her; only those
  // of other channels go on to the picture request and the signal.
  if (live._channel_id == currentChannelId()) return;
  http_.getAnchorPic(live._anchor_id);
  emit sig_onNotifyLiveStarted(res, err_no, err_msg);
}

void RoomAgent::slot_onNotifyQuitUnionChannel(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<QuitUnionChannelNotify>()) return;
  const QuitUnionChannelNotify quit = res.value<QuitUnionChannelNotify>();
  // Management levels belong to a channel, so a user quitting the union of another one must not
  // lose the level shown in this room.
  if (quit._channel_id != currentChannelId()) return;
  audience_->updateManageLevel(quit._uid, 0);
  emit sig_audienceModify(quit._uid);
}

void RoomAgent::slot_onNotifySetChannelInfo(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<SetChannelInfoNotify>()) return;
  const SetChannelInfoNotify pushed = res.value<SetChannelInfoNotify>();
  applyChannelSettings(room_rules::channelDocument(pushed._channel_set_msg), pushed._channel_id, false, 0);
}

void RoomAgent::slot_onNotifySetChannelLimitUser(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<SetChannelLimitUserNotify>()) return;
  const SetChannelLimitUserNotify limit = res.value<SetChannelLimitUserNotify>();
  if (limit._channelid != currentChannelId()) return;
  emit sig_onNotifySetChannelLimitUser(limit._uid, limit._operator_uid, static_cast<int>(limit._operator_type),
                                       static_cast<int>(limit._operator_opt));
}

void RoomAgent::slot_onNotifySetChannelManager(QVariant res, int, QString) {
  VY_ASSERT_THREAD(thread());
  if (!res.canConvert<SetChannelManagerNotify>()) return;
  const SetChannelManagerNotify m = res.value<SetChannelManagerNotify>();
  const int level = static_cast<int>(m._channel_manage_level);
  SHOW_USER_INFO user = currentUser();
  // The user's own level is kept in her record as well as in the audience list. Both have to
  // follow the push, or currentUser() would go on giving the old level.
  if (m._uid == user.userId) {
    user.manageLevel = level;
    storeCurrentUser(user);
    emit sig_audienceModify(m._uid);
  }
  SHOW_USER_INFO listed;
  // The old level has to be read before updateManageLevel overwrites it, because the public tip
  // names both. A user who is not in the audience list counts as level 0.
  const int oldLevel = getAudienceInfo(listed, m._uid) ? listed.manageLevel : 0;
  audience_->updateManageLevel(m._uid, level);
  emit sig_audienceModify(m._uid);
  emit sig_showPublicWeskitTip(m._calias, m._operator_calias, oldLevel, level);
  if (micAgent_ != nullptr) emit micAgent_->sig_onNotifySetChannelManager(m._uid, level);
  CHANNEL_INFO channel;
  getCurrentChannelInfo(channel);
  emit sig_updateVest(channel, level);
}

void RoomAgent::slot_onNotifySetChannelWriteLimit(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<ChannelWriteLimitNotify>()) return;
  const ChannelWriteLimitNotify limit = res.value<ChannelWriteLimitNotify>();
  {
    // The channel check and the change share one lock, so the room cannot be switched between them
    // and receive another room's limit. The early return releases the mutex through the locker.
    QMutexLocker lock(&dataMutex_);
    if (limit._channelid != data_->channel.channelId) return;
    data_->changeWriteLimit(static_cast<int>(limit._operator_opt));
  }
  emit sig_onNotifySetChannelWriteLimit(limit._uid, limit._operator_opt);
  SHOW_USER_INFO manager;
  getAudienceInfo(manager, limit._uid);
  emit sig_onNotifyChannelWriteLimitTip(manager.nickName, limit._operator_opt);
}

void RoomAgent::slot_onNotifySetControlGlobal(QString strJson, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  // The push carries the same text as the answer and goes through the answer's handler; 0 stands
  // in for the cseq, as no request of this client belongs to it.
  slot_onGetControlGlobal(strJson, 0, err_no, QString());
}

void RoomAgent::slot_onNotifySetUserInfo(QVariant res, int, QString) {
  VY_ASSERT_THREAD(thread());
  SHOW_USER_INFO user;
  const bool filled = analysisAudienceEnterAndModifyInfo(res, user);
  // The microphone agent is told even when the record could not be read. It then gets user id 0,
  // an empty name and gender 0, so its side has to cope with an id that names nobody.
  if (micAgent_ != nullptr)
    emit micAgent_->updateMicUserInfo(filled ? user.userId : 0, filled ? user.nickName : QString(),
                                      filled ? user.gender : 0);
}

// --- Settings answers --------------------------------------------------------------------

void RoomAgent::slot_onSetAmusementTaskHeart(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  {
    // The permit is given back before the answer is looked at: a failed request must restore it
    // too, or hearts would stay blocked after one error.
    QMutexLocker lock(&dataMutex_);
    data_->heartPermit = true;
  }
  if (err_no == 0 && res.canConvert<SetAmusementTaskHeartResponse>()) {
    const SetAmusementTaskHeartResponse answer = res.value<SetAmusementTaskHeartResponse>();
    setSentHeart(static_cast<int>(answer._task._heart));
    const SHOW_USER_INFO user = currentUser();
    if (answer._user_id == user.userId) {
      storeCurrentUser(user);
      // The count shown is what remains, worked out from the user's level and the hearts the
      // answer reports, and only when the answer is about the user herself.
      emit sig_updateHeartCount(room_rules::remainingHearts(user.userLevel, answer._task._heart));
    }
  }
  // The raw answer is passed on in every case, so views hear of failures as well.
  emit sig_onSetAmusementTaskHeart(res, cseq, err_no, err_msg);
}

void RoomAgent::slot_onSetChannelBlackList(QVariant res, int cseq, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<SetUserBlackListResponse>()) return;
  RoomData::Removal target;
  {
    QMutexLocker lock(&dataMutex_);
    // The banned user is found by the cseq of the request, not from the answer. take() removes the
    // entry, so a second answer with the same cseq stops here and shows no second tip.
    if (!data_->banTargets.contains(cseq)) return;
    target = data_->banTargets.take(cseq);
  }
  SHOW_USER_INFO banned;
  // The lookup comes before sig_AudienceLeave, since the entry may be gone afterwards. If the user
  // has already left the list, the name kept with the request is used for the tip.
  const bool listed = getAudienceInfo(banned, target.userId);
  emit audience_->sig_AudienceLeave(target.userId);
  const SHOW_USER_INFO user = currentUser();
  const quint64 channelId = currentChannelId();
  emit sig_showPublicBlackUserTip(listed ? banned.nickName : target.nickName, user.nickName, currentChannelName(),
                                  target.reason);
  Logger::instance()->LogDebug(QStringLiteral("设置黑名单响应，操作者用户id:%1,房间id：%2，被设置用户id:%3")
                                   .arg(user.userId)
                                   .arg(channelId)
                                   .arg(listed ? banned.userId : 0));
}

// Nothing is taken from this answer; the settings document is applied when its push reaches
// slot_onNotifySetChannelInfo.
void RoomAgent::slot_onSetChannelInfo(QVariant, int, int, QString) { VY_ASSERT_THREAD(thread()); }

void RoomAgent::slot_onSetChannelLimitUser(QVariant res, int, int, QString) {
  VY_ASSERT_THREAD(thread());
  if (!res.canConvert<SetChannelLimitUserResponse>()) return;
  const SetChannelLimitUserResponse answer = res.value<SetChannelLimitUserResponse>();
  QPair<qint64, qint64> pending;
  bool mine = false;
  {
    QMutexLocker lock(&dataMutex_);
    // Pending changes are keyed by user id here, not by cseq. The entry is taken whichever channel
    // the answer names, but the signal goes out only for the current one: a change asked for in
    // room 500 and answered in room 700 is used up silently. The two numbers in the signal are
    // those kept with the request.
    const bool known = data_->limitChanges.contains(answer._uid);
    if (known) pending = data_->limitChanges.take(answer._uid);
    mine = known && answer._channel_id == data_->channel.channelId;
  }
  if (mine)
    emit sig_onSetChannelLimitUser(answer._uid, static_cast<int>(pending.first), static_cast<int>(pending.second));
}

void RoomAgent::slot_onSetChannelManageUserInfo(QVariant res, int cseq, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  // The record serves only as a check of the answer's type; the user and the new level come from
  // managerChanges.
  if (!res.canConvert<SetChannelNoticeResponse_s>()) return;
  QPair<quint64, int> pending;
  {
    QMutexLocker lock(&dataMutex_);
    if (!data_->managerChanges.contains(cseq)) return;
    pending = data_->managerChanges.take(cseq);
  }
  // The status is checked only after the pending entry was taken, so a refused change does not
  // stay behind in managerChanges.
  if (err_no != 0) return;
  SHOW_USER_INFO listed;
  // Read before the update below, as the tip shows the change from the old level to the new one.
  const int oldLevel = getAudienceInfo(listed, pending.first) ? listed.manageLevel : 0;
  audience_->updateManageLevel(pending.first, pending.second);
  emit sig_audienceModify(pending.first);
  emit sig_showPublicWeskitTip(listed.nickName, currentUser().nickName, oldLevel, pending.second);
  if (micAgent_ != nullptr) emit micAgent_->sig_onSetChannelManageUserInfo(pending.first, pending.second);
}

void RoomAgent::slot_onSetChannelWriteLimit(QVariant res, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<SetChannelWriteLimitResponse_s>()) return;
  const SetChannelWriteLimitResponse_s answer = res.value<SetChannelWriteLimitResponse_s>();
  int limit = 0;
  {
    QMutexLocker lock(&dataMutex_);
    // The answer supplies only the channel, and the limit sent to the views is the one stored in
    // the room data. Reading it under the same lock as the check ensures that it belongs to that
    // channel.
    if (answer.channel_id != data_->channel.channelId) return;
    limit = data_->writeLimit;
  }
  emit sig_channelWriteLimit(limit);
}

void RoomAgent::slot_onSetLiveNotifyMe(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  // Handed on unread together with the cseq, by which a receiver can tell which request was
  // answered.
  emit sig_onSetLiveNotifyMe(res, cseq, err_no, err_msg);
}

void RoomAgent::slot_onSetUserBlackList(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  emit sig_onSetUserBlackList(res, cseq, err_no, err_msg);
}

void RoomAgent::slot_onUserQuitUnion(QVariant res, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<UserQuitUnionResponse_s>()) return;
  {
    QMutexLocker lock(&dataMutex_);
    // unionExit holds the channel whose union the user asked to quit. If she asked in room 500 and
    // is in room 700 when the answer comes, it is dropped and her level in 700 stays. Clearing it
    // afterwards makes a repeated answer in the same room fail this check.
    if (data_->unionExit != data_->channel.channelId) return;
    data_->unionExit = 0;
  }
  const quint64 userId = currentUser().userId;
  audience_->updateManageLevel(userId, 0);
  emit sig_audienceModify(userId);
}
