/*
 * A process-wide relay, made on the first instance() call, between the room agent and whoever
 * shows live notices. Start notices are filtered and passed on, while a cancel comes in as this
 * object's own signal and is handled by its own slot.
 */
#include "paneva/live_notify_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "poolrix/shared_view_sig_sender.h"
#include "webmule/http_res_sender.h"

#include <mutex>

LiveNotifyView* LiveNotifyView::m_pInstance = nullptr;

LiveNotifyView* LiveNotifyView::instance() {
  static std::once_flag once;
  std::call_once(once, [] { m_pInstance = new LiveNotifyView; });
  return m_pInstance;
}

LiveNotifyView::LiveNotifyView(QObject* parent) : QObject(parent) {
  connect(VyClient::instance()->getRoomAgent(), &RoomAgent::sig_onNotifyLiveStarted, this,
          &LiveNotifyView::slot_onNotifyLiveStarted);
  connect(this, &LiveNotifyView::sig_cancelLiveNotifyMe, this, &LiveNotifyView::slot_cancelLiveNotifyMe);
  connect(HttpResSender::instance(), &HttpResSender::sig_onGetAnchorPic, this, &LiveNotifyView::sig_onGetAnchorPic);
}

LiveNotifyView::~LiveNotifyView() = default;

void LiveNotifyView::slot_onNotifyLiveStarted(QVariant res, int, QString) {
  VY_ASSERT_THREAD(thread());
  // Without this check a variant of another type would convert to a default-made record, and that
  // would be shown as a notice.
  if (!res.canConvert<LiveStartedNotify>()) return;
  const LiveStartedNotify notify = res.value<LiveStartedNotify>();
  CHANNEL_INFO current;
  VyClient::instance()->getRoomAgent()->getCurrentChannelInfo(current);
  if (notify._channel_id == current.channelId) return;  // watching it already
  emit sig_ShowNotifyLive(notify);
}

void LiveNotifyView::slot_cancelLiveNotifyMe(quint64 nChannelID, quint64 anchorID) {
  VY_ASSERT_THREAD(thread());
  emit VyClient::instance()->getRoomAgent()->sendSetLiveNotifyMe(nChannelID, anchorID, 0);
  // The state 0 is announced right after the request is emitted, without waiting for an answer.
  emit SharedViewSigSender::instance()->sig_setNoticeMeState(0);
}
