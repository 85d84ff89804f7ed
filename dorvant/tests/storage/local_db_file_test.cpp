// Opening a local database file: what each state of the file on disk leads to.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "local_db_file.h"
#include "storage_test_support.h"

namespace {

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
      {"not a database", [](LocalDbFileTest* t) { t->writeFile(QByteArray("plain text, no database\n").repeated(300)); },
       true, -1},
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
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.exec("COMMIT");
  });

  const bool opened = openLocalDatabase(db_, path_);
  release.join();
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
