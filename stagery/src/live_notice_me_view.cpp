/*
 * Lets the user follow the current anchor's live notices and keeps the follower count in step with
 * the service. setLiveNoticeMe sends the wish and stores it in m_noticeMeState; when the service
 * accepts, slot_onSetLiveNotifyMe reads that state to edit the list of followed anchors and to
 * join or leave the notice group. Pushed counts take a separate path: they are written into the
 * agent's anchor record, then signalled on.
 */
#include "stagery/live_notice_me_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "held_record.h"
#include "own_user.h"
#include "poolrix/shared_view_sig_sender.h"

namespace {

constexpr int kNotified = 1;
constexpr int kNotNotified = 0;

RoomAgent* room() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

LiveNoticeMeView::LiveNoticeMeView(QObject* parent) : QObject(parent) {
  connect(room(), &RoomAgent::sig_updateShowActAnchorInfo, this, &LiveNoticeMeView::sig_updateShowActAnchorInfo);
  connect(room(), &RoomAgent::sig_onNotifySubscribeLiveCount, this, &LiveNoticeMeView::slot_onNotifySubscribeLiveCount);
  connect(room(), &RoomAgent::sig_onSetLiveNotifyMe, this, &LiveNoticeMeView::slot_onSetLiveNotifyMe);
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::sig_setNoticeMeState, this,
          &LiveNoticeMeView::slot_setNoticeMeState);
  m_noticeMeState = kNotNotified;
}

void LiveNoticeMeView::setLiveNoticeMe(int state) {
  CHANNEL_INFO channel;
  room()->getCurrentChannelInfo(channel);
  ANCHOR_INFO anchor;
  room()->getCurrentAnchorInfo(anchor);
  emit room()->sendSetLiveNotifyMe(channel.channelId, anchor.anchorId, state);
  m_noticeMeState = state;
}

void LiveNoticeMeView::slot_setNoticeMeState(int nState) {
  VY_ASSERT_THREAD(thread());
  m_noticeMeState = nState;
}

void LiveNoticeMeView::slot_onSetLiveNotifyMe(QVariant res, int /*cseq*/, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(thread());
  // A failed answer leaves both the followed list and the group registration as they were.
  if (err_no != 0 || !holds<SetLiveNotifyMeResponse>(res)) return;
  const auto anchor = static_cast<qint64>(res.value<SetLiveNotifyMeResponse>()._ancher_uid);
  const quint64 me = ownUserId(VyClient::instance()->getUserInfoAgent());
  QList<qint64> followed;
  // The branch follows m_noticeMeState, not the answer, so the state must still hold the accepted
  // wish here; a value other than 1 or 0 changes nothing.
  if (m_noticeMeState == kNotified) {
    room()->getNoticeAnchorList(followed);
    followed.append(anchor);
    room()->setNoticeAnchorList(followed);
    room()->SendMsg_RegisterInterestGroupIdRequest(me, 1, LiveNotifyGroup, static_cast<quint64>(anchor));
  } else if (m_noticeMeState == kNotNotified) {
    room()->getNoticeAnchorList(followed);
    // Clears every copy, since the append above does not look for an id already in the list.
    followed.removeAll(anchor);
    room()->setNoticeAnchorList(followed);
    room()->SendMsg_UnRegisterInterestGroupIdRequest(static_cast<qint64>(me), 1, LiveNotifyGroup, anchor);
  }
}

void LiveNoticeMeView::slot_onNotifySubscribeLiveCount(QVariant res, int err_no, QString /*err_msg*/) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !holds<SubscribeLiveCountNotify>(res)) return;
  const SubscribeLiveCountNotify notice = res.value<SubscribeLiveCountNotify>();
  CHANNEL_INFO channel;
  room()->getCurrentChannelInfo(channel);
  ANCHOR_INFO anchor;
  room()->getCurrentAnchorInfo(anchor);
  // A count for another room or anchor must not overwrite the record of the one being watched.
  if (notice._channel_id != channel.channelId || notice._ancher_uid != anchor.anchorId) return;
  // The service counts in 32 bits; a count it sends as negative stays negative.
  const auto count = static_cast<qint32>(notice._count);
  // The whole record was read first, so writing it back changes this one field only.
  anchor.liveNotifyTotal = count;
  room()->setCurrentAnchorInfo(anchor);
  emit sig_updateAnchorLiveMeCount(count);
}
