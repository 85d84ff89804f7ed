// A user's report of an anchor: the evidence file the report window saved, sent with the
// reporter, the room and the kind of report. Every role that reports goes through here.
//
// Threads: the media thread (the file is read there).
#pragma once

#include <QByteArray>
#include <QString>

class MicRoomPort;

namespace mic_report {

// The largest evidence sent: a snapshot is far smaller.
constexpr qint64 kMaxEvidenceBytes = 10 * 1024 * 1024;

// The bytes of a regular file of at most kMaxEvidenceBytes; empty, with an error line naming
// who, for anything else (missing, a folder, a device, too large, unreadable).
QByteArray evidence(const QString& filePath, const QString& who);

// Sends the report of reportedId in the current room by the current user; no answer is awaited.
void send(MicRoomPort& room, quint64 reportedId, const QString& filePath, int type, int flag, const QString& who);

}  // namespace mic_report
