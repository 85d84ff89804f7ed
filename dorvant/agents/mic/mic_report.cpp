/*
 * Loads a report's evidence file into memory and hands it to the room port together with the
 * current channel and user. evidence() answers each refusal with a logged reason and an empty
 * array. send() does not stop on an empty array: the report then goes out without evidence.
 */
#include "mic_report.h"

#include "gearbin/logger.h"
#include "mic_room_port.h"

#include <QFile>
#include <QFileInfo>

namespace mic_report {

QByteArray evidence(const QString& filePath, const QString& who) {
  const QFileInfo info(filePath);
  const auto refused = [&](const char* why) {
    Logger::instance()->LogError(
        QStringLiteral("%1::reportHost():no evidence from \"%2\": %3").arg(who, filePath, QLatin1String(why)));
    return QByteArray();
  };
  if (!info.exists()) return refused("no such file");
  // A folder also passes exists(), so this test is needed as well.
  if (!info.isFile()) return refused("not a regular file");
  // Testing the size before opening avoids reading a file that is already too large.
  if (info.size() > kMaxEvidenceBytes) return refused("larger than 10 MiB");
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) return refused("unreadable");
  // Read at most one byte beyond the limit: a file that grew meanwhile is refused too.
  const QByteArray bytes = file.read(kMaxEvidenceBytes + 1);
  if (bytes.size() > kMaxEvidenceBytes) return refused("larger than 10 MiB");
  return bytes;
}

void send(MicRoomPort& room, quint64 reportedId, const QString& filePath, int type, int flag, const QString& who) {
  const QByteArray bytes = evidence(filePath, who);
  room.reportAnchor(room.currentChannel().channelId, room.currentUser().userId, reportedId, type, bytes, flag);
}

}  // namespace mic_report
