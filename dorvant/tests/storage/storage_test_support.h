// Shared pieces of the storage tests: a private data folder per test, waiting for queued
// answers, an in-memory secret store and raw SQLite access to check files.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>

#include <functional>

#include "secret_store.h"

// Runs the test thread's event loop until `done` holds or a generous bound passes (the bound
// is reached only when the code under test is broken).
bool waitUntil(const std::function<bool()>& done);

// Points the client's data folder at a fresh temporary folder and prepares the folders of
// the signed-in user `userId`.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  QString systemDbFile() const;
  QString userDbFile() const;

  QTemporaryDir home_;
  static constexpr quint64 kUserId = 4294967301ULL;
};

// Secret store of the tests: a map, which can be made unreachable.
class FakeSecretStore : public SecretStore {
 public:
  bool write(const QString& key, const QString& secret) override;
  ReadStatus read(const QString& key, QString* secret) override;
  bool remove(const QString& key) override;

  void setReachable(bool reachable);
  QMap<QString, QString> secrets() const;

 private:
  mutable QMutex mutex_;
  bool reachable_ = true;
  QMap<QString, QString> secrets_;
};

// A raw SQLite connection for preparing and checking files behind the code's back.
class RawDb {
 public:
  explicit RawDb(const QString& path);
  ~RawDb();
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs statements without results; fails the test on error.
  void exec(const char* sql);
  // The first column of the first row as text ("" when there is none).
  QString scalar(const char* sql);
  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// True when `text` (as UTF-8 or UTF-16) occurs in the database file or its journal files.
bool databaseFilesContain(const QString& dbFile, const QString& text);
