// The client's log: one process-wide logger, callable from any thread.
#pragma once

#include <QMutex>
#include <QString>

#include <cstdint>
#include <functional>

class Logger {
 public:
  enum class Level { Info, Debug, Error, NetErr };
  // The size at which "vy.log" is moved to "vy.log.1" and begun anew (paths/capped_log.h).
  static const uint64_t kRotateAtBytes;
  using Sink = std::function<void(Level, const QString& line)>;

  static Logger* instance();

  void LogInfo(const QString& text);
  void LogDebug(const QString& text);
  void LogError(const QString& text);
  void LogNetErr(const QString& text);

  // Where lines go besides standard error; tests capture them here. Null restores the file.
  void setSink(Sink sink);

  // Session tokens and passwords never reach a log: "token=abc&x" becomes "token=***&x".
  static QString redact(const QString& text);

 private:
  Logger() = default;
  void write(Level level, const QString& text);

  QMutex mutex_;
  Sink sink_;
};
