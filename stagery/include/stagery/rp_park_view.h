// Hands a red packet the room window shows to the shared view hub (sig_ShowRedPacket), where the
// middle area view takes it up. The packet travels by pointer on the caller's thread, directly to
// the hub's listeners on that thread, so it must outlive the call; nothing is copied or freed.
#pragma once

#include "poolrix/red_packet_pointer.h"
#include "stagery/stagery_export.h"

#include <QObject>

class STAGERY_EXPORT RPParkView : public QObject {
  Q_OBJECT
 public:
  explicit RPParkView(QObject* parent = nullptr);
  ~RPParkView() override;

 public slots:
  void slot_ShowRedPacket(RedPacketInfo* info);
};
