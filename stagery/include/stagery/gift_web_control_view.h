// The room window's hearts and red packets: a heart for the anchor while the user has hearts
// left (the room agent sends no second one before the first is answered), a red packet, a page of
// the room's red packets and the rules for sending them; the answers to a red packet and to a
// page come back unchanged, once through every view of this kind.
//
// Threads: lives on the window's thread. A heart and the rules are queued to the agent thread; a
// red packet and a page are sent on this thread. Made before the agents exist, it does nothing.
#pragma once

#include "dorvant/records/room_requests.h"
#include "stagery/stagery_export.h"

#include <QObject>
#include <QVariant>

class STAGERY_EXPORT GiftWebControlView : public QObject {
  Q_OBJECT
 public:
  explicit GiftWebControlView(QObject* parent = nullptr);
  ~GiftWebControlView() override;

  void sendHeart();
  // The agent cuts a wish or receivers text to the 255 bytes of UTF-8 the request holds.
  void sendRedPackInfo(SendRedPackInfo info);
  void getRedPackListInfo(GetRedPackListInfo info);
  void getSendRedPacketConfig();

 signals:
  void sig_SendRedPackResponse(int nErrCode);
  void sig_GetRedPacketListResponse(QVariant res);  // a GetRedPackListResponse
};
