// Local time as text and back, fast: asking the system's time zone costs microseconds a call,
// while its offset from UTC only changes on a quarter hour; the offsets of the last few quarter
// hours asked are kept (per thread) and the text made from UTC plus the offset. Any thread.
#pragma once

#include <QDateTime>
#include <QString>

// The local time of msecsSinceEpoch in QDateTime's format notation ("yyyy-MM-dd hh:mm:ss").
QString localTimeText(qint64 msecsSinceEpoch, const QString& format);

// The instant a local time written "yyyy-MM-dd hh:mm:ss" stands for, with that local offset: the
// year four digits, each field two, a valid date and time; an invalid QDateTime for any other text.
// A wall time the clocks skipped (they went forward) is read forward by the skip, as if the offset
// before it still held; one they passed twice (they went back) is the earlier instant, as
// QDateTime::fromString reads it and the history stored before this reader was read.
QDateTime localTimeFromText(const QString& text);
