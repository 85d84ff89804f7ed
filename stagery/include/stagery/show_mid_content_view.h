// The room window's middle area (the stage with flowers and red packets): the room events it
// needs from the shared view hub and the room agent gathered in one object, repeated unchanged,
// and the user's red-packet actions, sent on the caller's thread. Lives on the window's thread;
// the hub's signals arrive directly, the agent's queued. Made before the agents exist, it hears
// only the hub and sends nothing.
#pragma once

#include "dorvant/records/room_requests.h"
#include "poolrix/red_packet_pointer.h"
#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class STAGERY_EXPORT ShowMidContentView : public QObject {
  Q_OBJECT
 public:
  explicit ShowMidContentView(QObject* parent = nullptr);

  // Switches the red-packet tip on or off in every window.
  void sharedRpTipStatus(bool bShow);
  void sharedShowMove();

 public slots:
  void slot_grabRedPacketInfo(GrabRedPackInfo info);
  void slot_openRedPacketInfo(OpenRedPackInfo info);
  void slot_getRPLuckyListInfo(GetRPLuckyListInfo info);

 signals:
  void sig_exitChannel();
  void sig_enterChannelSucced(qlonglong nChannelID, qlonglong nShortID, QString strChannelName);
  void sig_addFlowerCount(int nFlowerCount);
  void sig_ShowRedPacketFromPark(RedPacketInfo* redPacket);
  void sig_AnchorFlowerTotalNum(qlonglong nFlowerNum);
  void sig_SendRedPackNotify(QVariant res);
  void sig_GrabRedPackResponse(QVariant res);
  void sig_OpenRedPackResponse(QVariant res);
  void sig_GetRPLuckyListResponse(QVariant res);
  void sig_OpenRedPackNotify(QVariant res);
};
