#include "gearbin/local_time.h"

#include <QDateTime>

namespace {

constexpr qint64 kQuarterHourMs = 15 * 60 * 1000;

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

}  // namespace

QString localTimeText(qint64 msecsSinceEpoch, const QString& format) {
  thread_local OffsetCache cache;
  const qint64 quarter = msecsSinceEpoch / kQuarterHourMs - (msecsSinceEpoch % kQuarterHourMs < 0 ? 1 : 0);
  return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, cache.offsetOf(quarter)).toString(format);
}
