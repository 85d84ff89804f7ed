// How the gifts of one notice are told in the message area: one line per gift up to 200, then
// lines of 3 (to 500), 5 (to 999) and 10 gifts; a larger step where that would make more than 200
// lines (ceil(n / 200)), so a count of 2^31 - 1 still makes 200 lines, not 2 x 10^8. The last
// line of a run covers what is left (2 to step + 1 gifts), so the lines cover exactly n.
#pragma once

#include <QList>
#include <QtGlobal>

struct GiftLineRun {
  qint64 first = 0;  // the first gift the line covers, from 1
  qint64 step = 0;
  qint64 rest = 0;  // not 0 on the last line of a run of more than one: the gifts it covers
};

QList<GiftLineRun> giftLineRuns(qint64 count);

inline bool operator==(const GiftLineRun& a, const GiftLineRun& b) {
  return a.first == b.first && a.step == b.step && a.rest == b.rest;
}
