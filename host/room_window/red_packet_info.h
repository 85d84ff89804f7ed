// A red packet as the room window shows it: the service's packet id, its sender and wish (the
// sender's own text, shown as plain text). The window hands packets to the shared view hub by
// pointer (RPParkView) and takes them back from the middle area view; they live in the red-packet
// panel, which outlives every such delivery.
#pragma once

#include "poolrix/red_packet_pointer.h"

#include <QString>

struct RedPacketInfo {
  QString packId;
  quint64 senderId = 0;
  QString senderName;
  QString wishing;
};
