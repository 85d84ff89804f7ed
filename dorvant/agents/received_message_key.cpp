#include "received_message_key.h"

#include "sql_values.h"

#include <QFileInfo>

namespace {

QString key(quint64 senderId, int kind, const QString& time, const QString& carried) {
  return QStringLiteral("%1|%2|%3|").arg(senderId).arg(kind).arg(time) + carried;
}

}  // namespace

namespace ReceivedMessageKey {

QString ofDelivered(const Vy_RecvMsgData& message) {
  // A voice arrives as "duration;net name".
  const QString carried =
      message.msgType == VoiceMessage ? message.content.section(QLatin1Char(';'), 1) : message.content;
  return key(message.fromUserId, message.msgType, message.time, carried);
}

QString ofStored(quint64 friendId, const MessageInfo& row) {
  QString carried = row.content;
  if (row.type == PictureMessage || row.type == VoiceMessage) {
    carried = QFileInfo(row.content).fileName();
    if (row.type == VoiceMessage && carried.endsWith(QLatin1String(".wav"))) carried.chop(4);
  }
  return key(friendId, row.type, timeToColumn(row.thenTime), carried);
}

}  // namespace ReceivedMessageKey
