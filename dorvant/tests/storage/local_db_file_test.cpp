// Opening a local database file: what each state of the file on disk leads to.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "local_db_file.h"
#include "storage_test_support.h"

namespace {

// While it lives, every SQLite connection opened goes through a copy of the default file
// system layer that tells when a connection first sleeps in its busy wait: the moment a
// lock held elsewhere has really been met.
class BusyWaitWatch {
 public:
  BusyWaitWatch() : vfs_(*sqlite3_vfs_find(nullptr)), real_(sqlite3_vfs_find(nullptr)) {
    vfs_.zName = "busy-wait-watch";
    vfs_.xSleep = &BusyWaitWatch::sleep;
    current_ = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~BusyWaitWatch() {
    sqlite3_vfs_unregister(&vfs_);
    current_ = nullptr;
  }
  BusyWaitWatch(const BusyWaitWatch&) = delete;
  BusyWaitWatch& operator=(const BusyWaitWatch&) = delete;

  // False when no connection waited within the (generous) bound.
  bool waitForABusyWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    return slept_.wait_for(lock, std::chrono::seconds(60), [this] { return sleeps_ > 0; });
  }

 private:
  static int sleep(sqlite3_vfs*, int microseconds) {
    BusyWaitWatch* watch = current_;
    {
      std::lock_guard<std::mutex> lock(watch->mutex_);
      ++watch->sleeps_;
    }
    watch->slept_.notify_all();
    return watch->real_->xSleep(watch->real_, microseconds);
  }

  static inline BusyWaitWatch* current_ = nullptr;
  sqlite3_vfs vfs_;
  sqlite3_vfs* real_;
  std::mutex mutex_;
  std::condition_variable slept_;
  int sleeps_ = 0;
};

class LocalDbFileTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    path_ = folder_.filePath("user.db");
    db_ = QSqlDatabase::addDatabase("QSQLITE", "localDbFileTest");
  }
  void TearDown() override {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase("localDbFileTest");
  }

  QStringList setAsideFiles() const { return QDir(folder_.path()).entryList({"user.db.damaged-*"}, QDir::Files); }
  QString pragma(const char* name) {
    QSqlQuery query(db_);
    EXPECT_TRUE(query.exec(QString("PRAGMA %1").arg(name)) && query.next());
    return query.value(0).toString();
  }
  int rowsOf(const char* table) {
    QSqlQuery query(db_);
    if (!query.exec(QString("SELECT COUNT(*) FROM %1").arg(table)) || !query.next()) return -1;
    return query.value(0).toInt();
  }
  void writeFile(const QByteArray& bytes) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A database in the rollback journal, holding one row in table "kept".
  void makeDatabaseWithRow() {
    RawDb raw(path_);
    raw.exec("CREATE TABLE kept (value text); INSERT INTO kept VALUES ('row');");
  }
  QByteArray fileBytes() const {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir folder_;
  QString path_;
  QSqlDatabase db_;
  std::unique_ptr<BusyWaitWatch> watch_;  // set by the tests that watch busy waits
};

TEST_F(LocalDbFileTest, EachStateOfTheFileGivesAUsablePrivateDatabase) {
  struct Case {
    const char* name;
    std::function<void(LocalDbFileTest*)> prepare;
    bool setAside;
    int keptRows;  // rows of "kept" after the open; -1 when the table is gone
  };
  const Case cases[] = {
      {"missing", [](LocalDbFileTest*) {}, false, -1},
      {"empty", [](LocalDbFileTest* t) { t->writeFile(QByteArray()); }, false, -1},
      {"valid with a row", [](LocalDbFileTest* t) { t->makeDatabaseWithRow(); }, false, 1},
      {"not a database",
       [](LocalDbFileTest* t) { t->writeFile(QByteArray("plain text, no database\n").repeated(300)); }, true, -1},
      {"damaged catalogue",
       [](LocalDbFileTest* t) {
         t->makeDatabaseWithRow();
         QByteArray bytes = t->fileBytes();
         // The catalogue's page header follows the 100-byte file header.
         bytes.replace(100, 8, QByteArray(8, '\xff'));
         t->writeFile(bytes);
       },
       true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_.close();
    for (const QString& old : QDir(folder_.path()).entryList(QDir::Files)) QFile::remove(folder_.filePath(old));
    c.prepare(this);
    const QByteArray before = fileBytes();

    ASSERT_TRUE(openLocalDatabase(db_, path_));
    EXPECT_EQ(pragma("journal_mode"), "wal");
    EXPECT_EQ(pragma("synchronous"), "1");  // NORMAL
    EXPECT_EQ(rowsOf("kept"), c.keptRows);
    QSqlQuery create(db_);
    EXPECT_TRUE(create.exec("CREATE TABLE fresh (value text)"));
    for (const char* suffix : {"", "-wal"}) {
      struct stat info {};
      ASSERT_EQ(::stat(QFile::encodeName(path_ + suffix).constData(), &info), 0) << suffix;
      EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
    }

    const QStringList setAside = setAsideFiles();
    ASSERT_EQ(setAside.size(), c.setAside ? 1 : 0);
    if (c.setAside) {
      QFile kept(folder_.filePath(setAside.first()));
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      EXPECT_EQ(kept.readAll(), before);
    }
  }
}

TEST_F(LocalDbFileTest, LockedDatabaseIsWaitedForNotDiscarded) {
  makeDatabaseWithRow();
  RawDb holder(path_);
  holder.exec("BEGIN EXCLUSIVE; INSERT INTO kept VALUES ('second');");
  // Outlives the connection, which the fixture closes.
  watch_ = std::make_unique<BusyWaitWatch>();
  BusyWaitWatch& watch = *watch_;
  bool waited = false;
  // The lock goes only once the opener has met it and waits for it.
  std::thread release([&] {
    waited = watch.waitForABusyWait();
    holder.exec("COMMIT");
  });

  const bool opened = openLocalDatabase(db_, path_, 120000);
  release.join();
  EXPECT_TRUE(waited);
  ASSERT_TRUE(opened);
  EXPECT_EQ(rowsOf("kept"), 2);
  EXPECT_TRUE(setAsideFiles().isEmpty());
}

TEST_F(LocalDbFileTest, LockOutlastingTheWaitFailsAndKeepsTheFile) {
  makeDatabaseWithRow();
  {
    RawDb holder(path_);
    holder.exec("BEGIN EXCLUSIVE; INSERT INTO kept VALUES ('second');");
    EXPECT_FALSE(openLocalDatabase(db_, path_, 100));
    EXPECT_FALSE(db_.isOpen());
    EXPECT_TRUE(setAsideFiles().isEmpty());
    holder.exec("COMMIT");
  }
  ASSERT_TRUE(openLocalDatabase(db_, path_, 100));
  EXPECT_EQ(rowsOf("kept"), 2);
}

}  // namespace
