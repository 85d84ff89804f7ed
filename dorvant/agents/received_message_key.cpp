/*
 * Reduces a delivered message and its stored row to the same sender, kind, time and carried text,
 * so that both give one digest.
 */
#include "received_message_key.h"

#include "sql_values.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

QByteArray key(quint64 senderId, int kind, const QString& time, const QString& carried) {
  QCryptographicHash digest(QCryptographicHash::Sha256);
  // The text is appended after the arg calls, so a "%1" typed in it stays as it is.
  digest.addData((QStringLiteral("%1|%2|%3|").arg(senderId).arg(kind).arg(time) + carried).toUtf8());
  return digest.result();
}

}  // namespace

namespace ReceivedMessageKey {

QByteArray ofDelivered(const Vy_RecvMsgData& message) {
  // A voice arrives as "duration;net name".
  const QString carried =
      message.msgType == VoiceMessage ? message.content.section(QLatin1Char(';'), 1) : message.content;
  return key(message.fromUserId, message.msgType, message.time, carried);
}

QByteArray ofStored(quint64 friendId, const MessageInfo& row) {
  QString carried = row.content;
  if (row.type == PictureMessage || row.type == VoiceMessage) {
    carried = QFileInfo(row.content).fileName();
    // A stored "/v/x1.amr.wav" gives "x1.amr", the same as a delivered "7;x1.amr".
    if (row.type == VoiceMessage && carried.endsWith(QLatin1String(".wav"))) carried.chop(4);
  }
  return key(friendId, row.type, timeToColumn(row.thenTime), carried);
}

}  // namespace ReceivedMessageKey
