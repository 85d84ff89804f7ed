/*
 * Splits a gift count into message lines by choosing the step first and letting the last line take
 * what remains.
 */
#include "gift_line_runs.h"

namespace {

constexpr qint64 kMostLines = 200;

qint64 stepFor(qint64 count) {
  const qint64 step = count <= 200 ? 1 : count <= 500 ? 3 : count <= 999 ? 5 : 10;
  return qMax(step, (count + kMostLines - 1) / kMostLines);
}

}  // namespace

QList<GiftLineRun> giftLineRuns(qint64 count) {
  QList<GiftLineRun> runs;
  if (count < 1) return runs;
  const qint64 step = stepFor(count);
  if (step == 1) {
    for (qint64 i = 1; i <= count; ++i) runs << GiftLineRun{i, 1, 0};
    return runs;
  }
  for (qint64 i = 1; i <= count; i += step) {
    // 202 gifts in steps of 3 end with the line from 199: the 3 gifts after it are no more than a
    // step, so it takes all 4.
    if (count - i <= step) {
      runs << GiftLineRun{i, step, count - i + 1};
      break;
    }
    runs << GiftLineRun{i, step, 0};
  }
  return runs;
}
