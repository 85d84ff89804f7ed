#include "stagery/show_mid_content_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "poolrix/shared_view_sig_sender.h"

namespace {

RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

ShowMidContentView::ShowMidContentView(QObject* parent) : QObject(parent) {
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  connect(hub, SIGNAL(sig_exitChannel()), this, SIGNAL(sig_exitChannel()));
  connect(hub, SIGNAL(sig_enterChannelSucced(qint64, qint64, QString)), this,
          SIGNAL(sig_enterChannelSucced(qint64, qint64, QString)));
  connect(hub, SIGNAL(sig_sendFlowerCount(int)), this, SIGNAL(sig_addFlowerCount(int)));
  connect(hub, SIGNAL(sig_ShowRedPacket(RedPacketInfo*)), this, SIGNAL(sig_ShowRedPacketFromPark(RedPacketInfo*)));
  RoomAgent* room = rooms();
  if (!room) return;
  connect(room, SIGNAL(sig_updateAnchorFlowerTotalNum(qint64)), this, SIGNAL(sig_AnchorFlowerTotalNum(qint64)));
  connect(room, SIGNAL(sig_SendRedPackNotify(QVariant)), this, SIGNAL(sig_SendRedPackNotify(QVariant)));
  connect(room, SIGNAL(sig_GrabRedPackResponse(QVariant)), this, SIGNAL(sig_GrabRedPackResponse(QVariant)));
  connect(room, SIGNAL(sig_OpenRedPackResponse(QVariant)), this, SIGNAL(sig_OpenRedPackResponse(QVariant)));
  connect(room, SIGNAL(sig_GetRPLuckyListResponse(QVariant)), this, SIGNAL(sig_GetRPLuckyListResponse(QVariant)));
  connect(room, SIGNAL(sig_OpenRedPackNotify(QVariant)), this, SIGNAL(sig_OpenRedPackNotify(QVariant)));
}

void ShowMidContentView::sharedRpTipStatus(bool bShow) {
  emit SharedViewSigSender::instance()->sig_ChangeRpTipStatus(bShow);
}

void ShowMidContentView::sharedShowMove() { emit SharedViewSigSender::instance()->sig_showMove(); }

void ShowMidContentView::slot_grabRedPacketInfo(GrabRedPackInfo info) {
  VY_ASSERT_THREAD(thread());
  if (RoomAgent* room = rooms()) room->grabRedPacket(info);
}

void ShowMidContentView::slot_openRedPacketInfo(OpenRedPackInfo info) {
  VY_ASSERT_THREAD(thread());
  if (RoomAgent* room = rooms()) room->openRedPacket(info);
}

void ShowMidContentView::slot_getRPLuckyListInfo(GetRPLuckyListInfo info) {
  VY_ASSERT_THREAD(thread());
  if (RoomAgent* room = rooms()) room->getRPLuckyList(info);
}
