/*
 * Connects the room window to the room agent and the shared view hub. Calls from the window go out
 * as emits on the room agent, while its answers arrive in the slots here, which pass them on to
 * the hub for the other views. Room, anchor and user data are read afresh from their owners on
 * each call, so nothing is cached here. Without a room agent the requests do nothing.
 */
#include "stagery/stagery.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "json_values/json_document.h"
#include "json_values/json_values.h"
#include "own_user.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/view_thread_factory.h"
#include "webmule/webmule.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>

namespace {

RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }
UserInfoAgent* users() { return VyClient::instance()->getUserInfoAgent(); }

// Without a room agent the record comes back as constructed, so callers need no null check of
// their own.
ANCHOR_INFO currentAnchor() {
  ANCHOR_INFO anchor;
  if (RoomAgent* room = rooms()) room->getCurrentAnchorInfo(anchor);
  return anchor;
}

}  // namespace

Stagery::Stagery() : QObject(nullptr) {
  // Qt needs the type registered by name before it can carry it in a queued connection.
  qRegisterMetaType<ChannelInfoAndSet>("ChannelInfoAndSet");
  if (RoomAgent* room = rooms()) {
    connect(room, &RoomAgent::sig_enterChannelSucced, this, &Stagery::slot_enterChannelSucced);
    connect(room, &RoomAgent::sig_gotAnchorInfo, this, &Stagery::slot_gotAnchorInfo);
  }
  // Stands outside the agent checks because the hub's exit signal does not depend on the room
  // agent.
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_exitChannel, this, &Stagery::slot_exitChannel);
  if (RoomAgent* room = rooms()) {
    connect(room, &RoomAgent::sig_onGetChannelInfo, this, &Stagery::slot_onGetChannelInfo);
    connect(room, &RoomAgent::sig_getShareLive, this, &Stagery::slot_getShareLive);
    connect(room, &RoomAgent::sig_channelChecked, this, &Stagery::sig_channelChecked);
  }
}

void Stagery::headForRoom() {
  // The window's views start these threads, and while the engine loads a thread cannot start.
  ViewThreadFactory::startThreads();
  if (RoomAgent* room = rooms()) emit room->headForRoom();
}

void Stagery::enterChannel(quint64 nChannelId) {
  if (RoomAgent* room = rooms()) emit room->enterChannel(nChannelId);
}

void Stagery::checkChannel(quint64 nChannelId) {
  if (RoomAgent* room = rooms()) emit room->checkChannel(nChannelId);
}

void Stagery::exitChannel(quint64 nChannelId) {
  RoomAgent* room = rooms();
  if (!room) return;
  SHOW_USER_INFO user;
  RoomCommonDataMgr::instance()->getCurrentUserInfo(user);
  // The own user is given both as the first and as the third argument, and comes from
  // RoomCommonDataMgr rather than from the user agent.
  emit room->setExitChannel(user.userId, nChannelId, user.userId, 0);
}

// Leaves `channelInfo` untouched when there is no room agent, so pass a freshly constructed
// record.
void Stagery::getCurChannelInfo(CHANNEL_INFO& channelInfo) {
  if (RoomAgent* room = rooms()) room->getCurrentChannelInfo(channelInfo);
}

quint64 Stagery::getCurUserId() { return ownUserId(users()); }

manage_level Stagery::getCurUserVest() {
  SHOW_USER_INFO user;
  if (UserInfoAgent* agent = users()) agent->getCurrentUserInfo(user);
  return static_cast<manage_level>(user.manageLevel);
}

// True when the current user is the room's current anchor. The result is set to false first, so
// the early return leaves a defined answer.
void Stagery::isCurUserIsFirst(bool& isFirst) {
  isFirst = false;
  UserInfoAgent* agent = users();
  if (!agent || !rooms()) return;
  SHOW_USER_INFO user;
  agent->getCurrentUserInfo(user);
  const quint64 anchorId = currentAnchor().anchorId;
  // An anchor id of 0 never matches, or a user record whose id is also 0 would count as the
  // anchor.
  isFirst = anchorId != 0 && anchorId == user.userId;
}

void Stagery::setBackToHall() {
  if (RoomAgent* room = rooms()) emit room->goBackToHall();
}

void Stagery::shareLive() {
  RoomAgent* room = rooms();
  if (!room) return;
  CHANNEL_INFO channel;
  room->getCurrentChannelInfo(channel);
  // Only starts the request with the channel and anchor of this moment; the hub gets its data from
  // slot_getShareLive().
  Webmule::instance()->getShareLive(channel.channelId, currentAnchor().anchorId);
}

// An answer for a channel the user has meanwhile left for another is dropped.
void Stagery::slot_enterChannelSucced(qint64 nChannelID) {
  VY_ASSERT_THREAD(thread());
  CHANNEL_INFO channel;
  getCurChannelInfo(channel);
  // If the user entered 100 and then 200, the late answer for 100 finds 200 as the current channel
  // and stops here. The hub then hears only the answer for 200, with the owner number and name
  // read from the same record.
  if (channel.channelId != static_cast<quint64>(nChannelID)) return;
  emit SharedViewSigSender::instance()->sig_enterChannelSucced(nChannelID, static_cast<qint64>(channel.ownerNumber),
                                                               channel.channelName);
}

void Stagery::slot_gotAnchorInfo() {
  VY_ASSERT_THREAD(thread());
  emit SharedViewSigSender::instance()->sig_gotAnchorInfo();
}

void Stagery::slot_exitChannel() {
  VY_ASSERT_THREAD(thread());
  // Leaving a room goes out as the same signal as new anchor data, so listeners cannot tell the
  // two apart by the signal and have to read the current state.
  emit SharedViewSigSender::instance()->sig_gotAnchorInfo();
}

void Stagery::slot_onGetChannelInfo(ChannelInfoAndSet channelInfo) {
  VY_ASSERT_THREAD(thread());
  emit SharedViewSigSender::instance()->sig_onGetChannelInfo(channelInfo);
}

// The share answer's two addresses when the service gave them, else two empty texts; the hub
// hears of every answer.
void Stagery::slot_getShareLive(QString strJson) {
  VY_ASSERT_THREAD(thread());
  QString video;
  QString screenPicture;
  // A document that holds no object gives an empty one here, so the lookups below find undefined
  // values instead of failing.
  const QJsonObject answer = json_values::documentOf(strJson.toUtf8()).object();
  const QJsonValue result = answer.value(QLatin1String("result"));
  // Both conditions are needed: a code of 200 with a missing or null "result" still sends empty
  // texts.
  if (json_values::numberOf(answer.value(QLatin1String("resultcode"))) == 200 && !result.isUndefined() &&
      !result.isNull()) {
    video = json_values::textOf(result.toObject().value(QLatin1String("video")));
    screenPicture = json_values::textOf(result.toObject().value(QLatin1String("screenPic")));
  }
  // The alias is that of the anchor at the time of the answer, which may differ from the one the
  // request was made for.
  emit SharedViewSigSender::instance()->sig_getShareLive(video, screenPicture, currentAnchor().anchorAlias);
}
