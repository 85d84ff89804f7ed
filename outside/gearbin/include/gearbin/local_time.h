// Local time as text and back, fast: asking the system's time zone costs microseconds a call,
// while its offset from UTC only changes on a quarter hour; the offsets of the last few quarter
// hours asked are kept (per thread) and the text made from UTC plus the offset. Any thread.
#pragma once

#include <QDateTime>
#include <QString>

// The local time of msecsSinceEpoch in QDateTime's format notation ("yyyy-MM-dd hh:mm:ss").
QString localTimeText(qint64 msecsSinceEpoch, const QString& format);

// The instant a local time written "yyyy-MM-dd hh:mm:ss" stands for, with that local offset (an
// invalid QDateTime for any other text). Next to a change of offset the system decides, as
// QDateTime::fromString does.
QDateTime localTimeFromText(const QString& text);
