#include "local_db_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "gearbin/logger.h"

namespace {

enum class OpenOutcome { Ready, Damaged, Failed };

// The primary SQLite result code behind a Qt SQL error.
int sqliteCode(const QSqlError& error) { return error.nativeErrorCode().toInt() & 0xff; }

OpenOutcome classify(const QSqlError& error, const QString& filePath) {
  const int code = sqliteCode(error);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return OpenOutcome::Damaged;
  Logger::instance()->LogError(QStringLiteral("local database %1 not usable now: %2").arg(filePath, error.text()));
  return OpenOutcome::Failed;
}

// Creates the file owner-only when it is missing and takes group and other rights away
// from an existing one, before SQLite opens it.
bool makePrivateFile(const QString& filePath) {
  const int fd = ::open(QFile::encodeName(filePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

// Reading the catalogue makes SQLite look at the file: a file that is not a database or
// whose catalogue is damaged fails here, a locked one fails only after the busy time-out.
OpenOutcome readCatalogue(QSqlDatabase& db, const QString& filePath) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table'"))) {
    while (query.next()) {
    }
    if (!query.lastError().isValid()) return OpenOutcome::Ready;
  }
  return classify(query.lastError(), filePath);
}

OpenOutcome configure(QSqlDatabase& db, const QString& filePath) {
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) return classify(query.lastError(), filePath);
  if (!query.next() || query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
    Logger::instance()->LogError(QStringLiteral("local database %1 refused the WAL journal").arg(filePath));
    return OpenOutcome::Failed;
  }
  for (const char* pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA secure_delete=ON"}) {
    if (!query.exec(QLatin1String(pragma))) return classify(query.lastError(), filePath);
  }
  return OpenOutcome::Ready;
}

OpenOutcome tryOpen(QSqlDatabase& db, const QString& filePath, int busyTimeoutMs) {
  const QFileInfo info(filePath);
  // An empty file is a new database to SQLite as well; only a file with content is checked.
  const bool hasContent = info.exists() && info.size() > 0;
  if (!makePrivateFile(filePath)) {
    Logger::instance()->LogError(QStringLiteral("local database %1 cannot be created").arg(filePath));
    return OpenOutcome::Failed;
  }
  db.setDatabaseName(filePath);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
  if (!db.open()) return classify(db.lastError(), filePath);
  if (hasContent) {
    const OpenOutcome checked = readCatalogue(db, filePath);
    if (checked != OpenOutcome::Ready) return checked;
  }
  return configure(db, filePath);
}

}  // namespace

QString setAsideDamagedFile(const QString& filePath) {
  const QString stamp =
      QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  QString target = filePath + stamp;
  for (int n = 1; QFile::exists(target); ++n) target = filePath + stamp + QLatin1Char('-') + QString::number(n);
  if (!QFile::rename(filePath, target)) return QString();
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    const QString suffix = QLatin1String(companion);
    if (QFile::exists(filePath + suffix)) QFile::rename(filePath + suffix, target + suffix);
  }
  return target;
}

bool openLocalDatabase(QSqlDatabase& db, const QString& filePath, int busyTimeoutMs) {
  OpenOutcome outcome = tryOpen(db, filePath, busyTimeoutMs);
  if (outcome == OpenOutcome::Damaged) {
    db.close();
    const QString setAside = setAsideDamagedFile(filePath);
    if (setAside.isEmpty()) {
      Logger::instance()->LogError(QStringLiteral("damaged local database %1 cannot be moved").arg(filePath));
      return false;
    }
    Logger::instance()->LogError(
        QStringLiteral("local database %1 was damaged; kept as %2, a new one replaces it").arg(filePath, setAside));
    outcome = tryOpen(db, filePath, busyTimeoutMs);
  }
  if (outcome == OpenOutcome::Ready) return true;
  db.close();
  return false;
}
