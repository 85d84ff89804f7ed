// The client log's lines while it lives, each as "LEVEL text" ("DEBUG Player 7 Create.").
#pragma once

#include "gearbin/logger.h"

#include <QMutex>
#include <QString>
#include <QStringList>

// Registers itself as the logger's sink and rewrites each line on arrival, under a mutex that the
// readers also take. The sink captures this, so copying is deleted and destruction unsets it.
class LogLines {
 public:
  LogLines() {
    Logger::instance()->setSink([this](Logger::Level, const QString& line) {
      // "<time> [LEVEL] text"
      const int open = line.indexOf(QLatin1Char('['));
      const int close = line.indexOf(QLatin1String("] "), open);
      QMutexLocker lock(&mutex_);
      // In "12:00 [DEBUG] Player 7 Create." open is 6 and close is 12, so five characters from 7
      // give DEBUG and the text starts at 14.
      lines_ << line.mid(open + 1, close - open - 1) + QLatin1Char(' ') + line.mid(close + 2);
    });
  }
  ~LogLines() { Logger::instance()->setSink(nullptr); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  QStringList all() const {
    QMutexLocker lock(&mutex_);
    return lines_;
  }
  QString last() const {
    QMutexLocker lock(&mutex_);
    return lines_.isEmpty() ? QString() : lines_.last();
  }
  void clear() {
    QMutexLocker lock(&mutex_);
    lines_.clear();
  }

 private:
  mutable QMutex mutex_;
  QStringList lines_;
};
