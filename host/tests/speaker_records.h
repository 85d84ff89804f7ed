// What a client's virtual speakers played, as its media log ("log.txt" in its log folder) records
// each stream once it stopped: "[audio] virtual speaker "<name>" played <ms> ms, <ms> ms of sound,
// loudest <sample>, tone <hz> Hz" ("" names the default speaker).
#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QVector>

struct SpeakerRecord {
  QString speaker;
  int playedMs = 0;
  int soundMs = 0;
  int loudest = 0;
  int hz = 0;
};

inline QString mediaLogIn(const QString& logFolder) {
  QFile file(logFolder + "/log.txt");
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// In the order the streams stopped.
inline QVector<SpeakerRecord> speakerRecordsIn(const QString& logFolder) {
  static const QRegularExpression record(QString::fromLatin1(
      R"re(virtual speaker "([^"]*)" played (\d+) ms, (\d+) ms of sound, loudest (\d+), tone (\d+) Hz)re"));
  QVector<SpeakerRecord> records;
  auto found = record.globalMatch(mediaLogIn(logFolder));
  while (found.hasNext()) {
    const QRegularExpressionMatch m = found.next();
    records.push_back(
        {m.captured(1), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt()});
  }
  return records;
}
