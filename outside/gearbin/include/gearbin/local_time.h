// Local time as text, fast: asking the system's time zone costs microseconds a call, while its
// offset from UTC only changes on a quarter hour; the offsets of the last few quarter hours
// asked are kept (per thread) and the text made from UTC plus the offset. Any thread.
#pragma once

#include <QString>

// The local time of msecsSinceEpoch in QDateTime's format notation ("yyyy-MM-dd hh:mm:ss").
QString localTimeText(qint64 msecsSinceEpoch, const QString& format);
