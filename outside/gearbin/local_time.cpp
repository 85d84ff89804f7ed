#include "gearbin/local_time.h"

#include <QDateTime>

namespace {

constexpr qint64 kQuarterHourMs = 15 * 60 * 1000;
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

// The offsets of the last few quarter hours asked on this thread: callers mix times of their
// own (log lines) with times they were given (messages), each staying long in one quarter.
struct OffsetCache {
  static constexpr int kEntries = 4;
  qint64 quarter[kEntries] = {-1, -1, -1, -1};
  int offset[kEntries] = {};
  int next = 0;

  int offsetOf(qint64 q) {
    for (int i = 0; i < kEntries; ++i)
      if (quarter[i] == q) return offset[i];
    const int slot = next;
    next = (next + 1) % kEntries;
    quarter[slot] = q;
    offset[slot] = QDateTime::fromMSecsSinceEpoch(q * kQuarterHourMs).offsetFromUtc();
    return offset[slot];
  }
};

// The offset from UTC in force at msecsSinceEpoch, from this thread's cache.
int offsetAt(qint64 msecsSinceEpoch) {
  thread_local OffsetCache cache;
  const qint64 quarter = msecsSinceEpoch / kQuarterHourMs - (msecsSinceEpoch % kQuarterHourMs < 0 ? 1 : 0);
  return cache.offsetOf(quarter);
}

// The digits of text[from, from + count), or -1 where one is not a digit.
int digitsAt(const QString& text, int from, int count) {
  int value = 0;
  for (int i = from; i < from + count; ++i) {
    const QChar c = text.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

}  // namespace

QString localTimeText(qint64 msecsSinceEpoch, const QString& format) {
  return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, offsetAt(msecsSinceEpoch)).toString(format);
}

QDateTime localTimeFromText(const QString& text) {
  const bool shaped = text.size() == 19 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-') &&
                      text.at(10) == QLatin1Char(' ') && text.at(13) == QLatin1Char(':') &&
                      text.at(16) == QLatin1Char(':');
  if (!shaped) return QDateTime();
  const int fields[] = {digitsAt(text, 0, 4),  digitsAt(text, 5, 2),  digitsAt(text, 8, 2),
                        digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
  for (const int field : fields)
    if (field < 0) return QDateTime();
  const QDate date(fields[0], fields[1], fields[2]);
  const QTime time(fields[3], fields[4], fields[5]);
  if (!date.isValid() || !time.isValid()) return QDateTime();
  // The wall time read as if it were UTC, less the offset in force then, is the instant. That
  // instant lies within a day of the wall time so read, and an offset changes at most once in a
  // few days: the offsets a day either side are the ones that can be in force.
  const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
  const int before = offsetAt(wall - kDayMs);
  const int after = offsetAt(wall + kDayMs);
  qint64 instant = wall - qint64{before} * 1000;
  if (before == after) return QDateTime::fromMSecsSinceEpoch(instant, Qt::OffsetFromUTC, before);
  // Next to a change. Not a time of the old offset, it is one of the new, or, where the clocks
  // skipped it, of neither, and then it is read forward as if the old offset still held. A time
  // the clocks passed twice is one of both, and the earlier is kept.
  if (offsetAt(instant) != before) {
    const qint64 late = wall - qint64{after} * 1000;
    if (offsetAt(late) == after) instant = late;
  }
  return QDateTime::fromMSecsSinceEpoch(instant, Qt::OffsetFromUTC, offsetAt(instant));
}
