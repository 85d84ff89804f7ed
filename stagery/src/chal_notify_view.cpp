/*
 * Passes channel-wide notices from the agents on to the views that show them. Noble arrivals and
 * the stop signal are relayed unchanged, while notices are sorted by their kind text: the nobility
 * kinds raise sig_openNobelFlash, and gifts and red packets share sig_getGiftFlash. RPParkView
 * takes another route and hands its red packet to the shared signal sender.
 */
#include "stagery/chal_notify_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/util_agent.h"
#include "dorvant/records/room_converted_records.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "held_record.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/rp_park_view.h"

namespace {

// The kind of a notice, or an empty text when the variant holds none.
QString kindOf(const QVariant& notice) {
  return holds<ChannelNotifyInfo>(notice) ? notice.value<ChannelNotifyInfo>().cmd : QString();
}

}  // namespace

ChalNotifyView::ChalNotifyView(QObject* parent) : QObject(parent) {
  if (UtilAgent* util = VyClient::instance()->getUtilAgent())
    connect(util, &UtilAgent::sig_channelNotify, this, &ChalNotifyView::slot_channelNotify);
  RoomAgent* room = VyClient::instance()->getRoomAgent();
  if (!room) return;
  connect(room, &RoomAgent::sig_nobleCome, this, &ChalNotifyView::sig_nobleCome);
  connect(room, &RoomAgent::sig_StopNobelAnimation, this, &ChalNotifyView::sig_StopNobelAnimation);
  connect(room, &RoomAgent::sig_SendRedPackAllChannelNotify, this, &ChalNotifyView::slot_SendRedPackAllChannelNotify);
}

ChalNotifyView::~ChalNotifyView() = default;

void ChalNotifyView::slot_channelNotify(QVariant notifyinfo) {
  VY_ASSERT_THREAD(thread());
  // A variant without a notice yields an empty kind, which matches none of the names below, so
  // nothing is emitted.
  const QString kind = kindOf(notifyinfo);
  if (kind == QLatin1String("OpenNobility") || kind == QLatin1String("KeepNobility"))
    emit sig_openNobelFlash(notifyinfo);
  if (kind == QLatin1String("GetGift")) emit sig_getGiftFlash(notifyinfo);
}

void ChalNotifyView::slot_SendRedPackAllChannelNotify(QVariant info) {
  VY_ASSERT_THREAD(thread());
  if (kindOf(info) == QLatin1String("RedPacket")) emit sig_getGiftFlash(info);
}

RPParkView::RPParkView(QObject* parent) : QObject(parent) {}

RPParkView::~RPParkView() = default;

void RPParkView::slot_ShowRedPacket(RedPacketInfo* info) {
  // The pointer is passed on as it came; nothing here copies or frees the record.
  emit SharedViewSigSender::instance()->sig_ShowRedPacket(info);
}
