/*
 * Relays signals between the room's middle view and two sources, the shared view hub and the room
 * agent, and keeps no state of its own. The constructor chains their signals straight to this
 * object's, so hub and agent events reach the view unchanged. In the other direction the shared
 * calls emit on the hub, and the red packet slots hand their request to the room agent, whose
 * answers come back through the chained response signals.
 */
#include "stagery/show_mid_content_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "poolrix/shared_view_sig_sender.h"

namespace {

// Fetched anew on every use and possibly null, hence the check before each call on it.
RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

ShowMidContentView::ShowMidContentView(QObject* parent) : QObject(parent) {
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  connect(hub, &SharedViewSigSender::sig_exitChannel, this, &ShowMidContentView::sig_exitChannel);
  connect(hub, &SharedViewSigSender::sig_enterChannelSucced, this, &ShowMidContentView::sig_enterChannelSucced);
  connect(hub, &SharedViewSigSender::sig_sendFlowerCount, this, &ShowMidContentView::sig_addFlowerCount);
  connect(hub, &SharedViewSigSender::sig_ShowRedPacket, this, &ShowMidContentView::sig_ShowRedPacketFromPark);
  RoomAgent* room = rooms();
  // The hub's signals are connected before this return, so they are still relayed when there is no
  // room agent.
  if (!room) return;
  connect(room, &RoomAgent::sig_updateAnchorFlowerTotalNum, this, &ShowMidContentView::sig_AnchorFlowerTotalNum);
  connect(room, &RoomAgent::sig_SendRedPackNotify, this, &ShowMidContentView::sig_SendRedPackNotify);
  connect(room, &RoomAgent::sig_GrabRedPackResponse, this, &ShowMidContentView::sig_GrabRedPackResponse);
  connect(room, &RoomAgent::sig_OpenRedPackResponse, this, &ShowMidContentView::sig_OpenRedPackResponse);
  connect(room, &RoomAgent::sig_GetRPLuckyListResponse, this, &ShowMidContentView::sig_GetRPLuckyListResponse);
  connect(room, &RoomAgent::sig_OpenRedPackNotify, this, &ShowMidContentView::sig_OpenRedPackNotify);
}

void ShowMidContentView::sharedRpTipStatus(bool bShow) {
  emit SharedViewSigSender::instance()->sig_ChangeRpTipStatus(bShow);
}

void ShowMidContentView::sharedShowMove() { emit SharedViewSigSender::instance()->sig_showMove(); }

void ShowMidContentView::slot_grabRedPacketInfo(GrabRedPackInfo info) {
  // The slots expect to run in the thread this object lives in.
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
