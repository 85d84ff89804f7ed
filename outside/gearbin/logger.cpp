/*
 * Builds one line per message, with local time, level and masked secrets, and gives it either to
 * the installed sink or to standard error and the size-capped log file. The public Log methods
 * differ only in the level they pass to write, where the work happens. Formatting and masking come
 * before the mutex is taken, so threads wait on each other only for the output.
 */
#include "gearbin/logger.h"

#include "gearbin/local_time.h"
#include "paths/capped_log.h"
#include "paths/private_folder.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cstdio>

namespace {

const char* levelName(Logger::Level level) {
  switch (level) {
    case Logger::Level::Info: return "INFO";
    case Logger::Level::Debug: return "DEBUG";
    case Logger::Level::Error: return "ERROR";
    case Logger::Level::NetErr: return "NETERR";
  }
  return "?";
}

}  // namespace

const uint64_t Logger::kRotateAtBytes = vy::kClientLog.cap_bytes;

Logger* Logger::instance() {
  static Logger logger;
  return &logger;
}

void Logger::LogInfo(const QString& text) { write(Level::Info, text); }
void Logger::LogDebug(const QString& text) { write(Level::Debug, text); }
void Logger::LogError(const QString& text) { write(Level::Error, text); }
void Logger::LogNetErr(const QString& text) { write(Level::NetErr, text); }

void Logger::setSink(Sink sink) {
  QMutexLocker lock(&mutex_);
  sink_ = std::move(sink);
}

QString Logger::redact(const QString& text) {
  // The group keeps key, separator and opening quote, and \1 puts them back; the value runs to the
  // next &, blank, quote, comma or semicolon: Password = x1;n becomes Password = ***;n.
  static const QRegularExpression secret(
      QStringLiteral("((?:token|password|passwd|pwd)\"?\\s*[=:]\\s*\"?)[^&\\s\",;]*"),
      QRegularExpression::CaseInsensitiveOption);
  QString out = text;
  return out.replace(secret, QStringLiteral("\\1***"));
}

void Logger::write(Level level, const QString& text) {
  const QString line =
      QStringLiteral("%1 [%2] %3")
          .arg(localTimeText(QDateTime::currentMSecsSinceEpoch(), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
               QLatin1String(levelName(level)), redact(text));
  QMutexLocker lock(&mutex_);
  // The sink runs with the mutex held, so it must not log or call setSink: QMutex is not
  // recursive.
  if (sink_) {
    sink_(level, line);
    return;
  }
  const QByteArray entry = line.toUtf8() + '\n';
  std::fwrite(entry.constData(), 1, static_cast<size_t>(entry.size()), stderr);
  // Owner-only from the start: the lines name users and servers. The folder is read at the first
  // line written to the file, as the other libraries read it once.
  static vy::CappedLog file(vy::PrivateLogFolder() + "/" + vy::kClientLog.name, kRotateAtBytes);
  file.Append(entry.constData(), static_cast<size_t>(entry.size()));
}
