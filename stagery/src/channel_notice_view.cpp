/*
 * Sends a new channel notice to the room agent and reports notices back to the views. Both a
 * fetched notice and a pushed change of the channel's base information end in sig_ChannelNotice,
 * so listeners need one handler for the text; a successful save raises sig_onSetChannelNotice
 * without text. Answers with an error code or an unexpected record are dropped.
 */
#include "stagery/channel_notice_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/records/room_callback_records.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "held_record.h"

namespace {

// Looked up at each use instead of stored, so callers must check for null.
RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

ChannelNoticeView::ChannelNoticeView(QObject* parent) : QObject(parent) {
  RoomAgent* room = rooms();
  if (!room) return;
  connect(room, &RoomAgent::sig_onGetChannelNotice, this, &ChannelNoticeView::slot_onGetChannelNotice);
  connect(room, &RoomAgent::sig_onSetChannelNotice, this, &ChannelNoticeView::slot_onSetChannelNotice);
  connect(room, &RoomAgent::sig_onNotifySetChannelBaseInfo, this, &ChannelNoticeView::slot_onNotifySetChannelBaseInfo);
  connect(room, &RoomAgent::setExitChannel, this, &ChannelNoticeView::sig_setExitChannel);
}

void ChannelNoticeView::setNoticeContent(QString notice) {
  RoomAgent* room = rooms();
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  if (!room || !users) return;
  // The request names the user and channel current at the moment of the call, so the caller passes
  // the text alone.
  SHOW_USER_INFO user;
  users->getCurrentUserInfo(user);
  CHANNEL_INFO channel;
  room->getCurrentChannelInfo(channel);
  emit room->setChannelNotice(user.userId, channel.channelId, notice);
}

// An answer for a channel left meanwhile is dropped.
void ChannelNoticeView::slot_onGetChannelNotice(QVariant res, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !holds<GetChannelNoticeResponse>(res)) return;
  const GetChannelNoticeResponse answer = res.value<GetChannelNoticeResponse>();
  CHANNEL_INFO channel;
  if (RoomAgent* room = rooms()) room->getCurrentChannelInfo(channel);
  // With an answer for channel 5 while channel 7 is current, the ids differ and the late text does
  // not reach the views.
  if (answer._channel_id != channel.channelId) return;
  emit sig_ChannelNotice(answer._channel_noitce);
}

void ChannelNoticeView::slot_onNotifySetChannelBaseInfo(QVariant res, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !holds<SetChannelBaseInfoNotify>(res)) return;
  emit sig_ChannelNotice(res.value<SetChannelBaseInfoNotify>()._channel_noitce);
}

void ChannelNoticeView::slot_onSetChannelNotice(QVariant res, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !holds<SetChannelNoticeResponse_s>(res)) return;
  // An error code of 0 is not enough here: the record's own process_flag must be 0 too before
  // success is announced.
  if (res.value<SetChannelNoticeResponse_s>().process_flag == 0) emit sig_onSetChannelNotice();
}
