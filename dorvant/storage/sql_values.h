// How values are written to and read from the local databases' columns. Any thread.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "gearbin/local_time.h"

// Ids are 64-bit. SQLite integers are signed 64-bit, so an id is stored with the same bits
// as a signed value and read back the same way: every id, even above 2^63, round-trips.
inline QVariant idToColumn(quint64 id) { return QVariant(static_cast<qint64>(id)); }
inline quint64 idFromColumn(const QVariant& value) { return static_cast<quint64>(value.toLongLong()); }
inline qint64 idToInteger(quint64 id) { return static_cast<qint64>(id); }
inline quint64 idFromInteger(qint64 value) { return static_cast<quint64>(value); }

// Flags are the one-character texts "1" and "0".
inline const char* flagText(bool flag) { return flag ? "1" : "0"; }
inline QString flagToColumn(bool flag) { return QLatin1String(flagText(flag)); }
inline bool flagFromColumn(const QVariant& value) { return value.toString() == QLatin1String(flagText(true)); }

// Times are local times as text, to the second.
inline QString timeFormat() { return QStringLiteral("yyyy-MM-dd hh:mm:ss"); }
// The text time.toString(timeFormat()) makes, written directly: every stored message has one,
// and the general formatter reads its format text and the locale again for each.
QString timeToColumn(const QDateTime& time);
// Read back through the cached offsets: a page of history reads many, and the system's time
// zone costs more than the rest of a row.
inline QDateTime timeFromColumn(const QString& text) { return localTimeFromText(text); }
inline QDateTime timeFromColumn(const QVariant& value) { return timeFromColumn(value.toString()); }
