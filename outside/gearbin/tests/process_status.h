// What /proc tells of another process of the tests: its files and its signal masks.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray procFile(qint64 pid, const char* name) {
  QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The hexadecimal signal mask a /proc/<pid>/status line shows ("SigIgn", "SigBlk").
inline quint64 signalMask(qint64 pid, const QByteArray& field) {
  for (const QByteArray& line : procFile(pid, "status").split('\n'))
    if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16);
  return ~0ull;
}

constexpr quint64 signalBit(int signal) { return 1ull << (signal - 1); }
