/*
 * Lets storage tests wait for asynchronous work on their own thread and then inspect the files it
 * left. The fixture redirects the data folder before the path manager prepares the user's folders.
 * The secret store guards its map and its reachable flag with one mutex, so a test can flip the
 * flag while another thread uses the store. Raw SQLite access and the byte search look at the
 * files without the storage classes.
 */
#include "storage_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include "gearbin/file_path_mgr.h"

// `done` is asked before the deadline, so a condition that already holds returns true without
// running an event. Each pass handles events for at most 10 ms, and the wait gives up after 20 s.
bool waitUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(20000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void DataFolderTest::SetUp() {
  ASSERT_TRUE(home_.isValid());
  qputenv("XDG_DATA_HOME", home_.path().toUtf8());
  FilePathMgr::instance()->initFileSys(kUserId, QString());
}

QString DataFolderTest::systemDbFile() const { return FilePathMgr::instance()->getSystemDBPath() + "vySystem.db"; }

QString DataFolderTest::userDbFile() const { return FilePathMgr::instance()->getUserDBPath() + "user.db"; }

bool FakeSecretStore::write(const QString& key, const QString& secret) {
  // An unreachable store refuses before touching the map, so secrets written earlier are still
  // there once it is reachable again.
  QMutexLocker lock(&mutex_);
  if (!reachable_) return false;
  secrets_[key] = secret;
  return true;
}

SecretStore::ReadStatus FakeSecretStore::read(const QString& key, QString* secret) {
  QMutexLocker lock(&mutex_);
  if (!reachable_) return ReadStatus::Unavailable;
  if (!secrets_.contains(key)) return ReadStatus::NotFound;
  *secret = secrets_.value(key);
  return ReadStatus::Found;
}

bool FakeSecretStore::remove(const QString& key) {
  QMutexLocker lock(&mutex_);
  if (!reachable_) return false;
  // Removing a key that is not there also counts as success.
  secrets_.remove(key);
  return true;
}

void FakeSecretStore::setReachable(bool reachable) {
  QMutexLocker lock(&mutex_);
  reachable_ = reachable;
}

QMap<QString, QString> FakeSecretStore::secrets() const {
  QMutexLocker lock(&mutex_);
  return secrets_;
}

RawDb::RawDb(const QString& path) {
  EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db_), SQLITE_OK);
  // A statement that meets another connection's lock retries for up to 5 s instead of failing at
  // once.
  sqlite3_busy_timeout(db_, 5000);
}

RawDb::~RawDb() { sqlite3_close(db_); }

void RawDb::exec(const char* sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
  // SQLite allocates the message, so its own free must release it; null is accepted.
  sqlite3_free(error);
}

QString RawDb::scalar(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  QString value;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    return value;
  }
  if (sqlite3_step(statement) == SQLITE_ROW)
    value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  // Finalizing invalidates the column's text, so the value is copied into the QString first. An
  // unfinalized statement would also keep the destructor's close from succeeding.
  sqlite3_finalize(statement);
  return value;
}

bool databaseFilesContain(const QString& dbFile, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // QString counts UTF-16 units of two bytes each, so three units give six bytes to search for, in
  // the machine's byte order.
  const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    QFile file(dbFile + suffix);
    // Side files exist only in some journal modes, so one that cannot be opened is skipped.
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = file.readAll();
    if (bytes.contains(utf8) || bytes.contains(utf16)) return true;
  }
  return false;
}
