// Speed of the chat history store, each against raw SQLite doing the same work on a file
// prepared the same way (WAL, synchronous=NORMAL, secure_delete, the same table and index):
// - inserts: messages stored one statement each through DBManager (queued to the database
//   thread) against a prepared autocommit INSERT;
// - last page: page 10 000 of 10 messages of a conversation of 100 000, asked through
//   DBManager and answered through a handler, against the same SELECT stepped by hand.
// Counter "ratio_to_raw" is our time over raw SQLite's time (1.0 would be no overhead).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSemaphore>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "db_manager.h"
#include "gearbin/file_path_mgr.h"
#include "idb_handler.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr quint64 kFriendId = (1ULL << 32) + 77;
constexpr int kInsertBatch = 1000;
constexpr int kLongConversation = 100000;
constexpr int kPageSize = 10;

double secondsSince(Clock::time_point begun) {
  return std::chrono::duration<double>(Clock::now() - begun).count();
}

// Answers arrive on the database thread; the benchmark waits for them here.
class WaitingHandler : public IDbHandler {
 public:
  void onGetMsgCount(const int& msgCount, quint64) override {
    count = msgCount;
    answered.release();
  }
  void onGetMsgList(QList<MessageInfo>& msgList) override {
    pageRows = msgList.size();
    answered.release();
  }
  void onGetGrpMsgList(QList<GroupMessageInfo>&) override { answered.release(); }

  QSemaphore answered;
  int count = 0;
  int pageRows = 0;
};

void check(int code, sqlite3* db) {
  if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

// The raw side: its own file, prepared like the client's.
class RawHistory {
 public:
  explicit RawHistory(const QString& path) {
    check(sqlite3_open(path.toUtf8().constData(), &db_), db_);
    check(sqlite3_exec(db_,
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA secure_delete=ON;"
                       "CREATE TABLE chatTable (messageSeq integer PRIMARY KEY UNIQUE NOT NULL, friendID int, "
                       "friendName nvarchar, sendOrRecv char, type int, content ntext, thenTime datetime);"
                       "CREATE INDEX chatTable_index1 ON chatTable (friendID);",
                       nullptr, nullptr, nullptr),
          db_);
    check(sqlite3_prepare_v2(db_,
                             "INSERT INTO chatTable (friendID, friendName, sendOrRecv, type, content, thenTime) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             -1, &insert_, nullptr),
          db_);
    check(sqlite3_prepare_v2(db_,
                             "SELECT friendID, friendName, sendOrRecv, type, content, thenTime FROM chatTable "
                             "WHERE friendID = ? ORDER BY messageSeq LIMIT ? OFFSET ?",
                             -1, &page_, nullptr),
          db_);
  }
  ~RawHistory() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(page_);
    sqlite3_close(db_);
  }

  void insert(const QString& content, const QDateTime& time) {
    const QByteArray text = content.toUtf8();
    const QByteArray when = time.toString("yyyy-MM-dd hh:mm:ss").toUtf8();
    sqlite3_bind_int64(insert_, 1, static_cast<sqlite3_int64>(kFriendId));
    sqlite3_bind_text(insert_, 2, "Friend", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 3, "1", -1, SQLITE_STATIC);
    sqlite3_bind_int(insert_, 4, 0);
    sqlite3_bind_text(insert_, 5, text.constData(), text.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 6, when.constData(), when.size(), SQLITE_TRANSIENT);
    check(sqlite3_step(insert_), db_);
    sqlite3_reset(insert_);
  }

  int readPage(int page) {
    sqlite3_bind_int64(page_, 1, static_cast<sqlite3_int64>(kFriendId));
    sqlite3_bind_int(page_, 2, kPageSize);
    sqlite3_bind_int64(page_, 3, static_cast<sqlite3_int64>(kPageSize) * (page - 1));
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(page_) == SQLITE_ROW) {
      for (int column = 0; column < 6; ++column) bytes += static_cast<size_t>(sqlite3_column_bytes(page_, column));
      ++rows;
    }
    sqlite3_reset(page_);
    benchmark::DoNotOptimize(bytes);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* page_ = nullptr;
};

// One data folder for the whole run: the user database is opened once per process.
struct Stores {
  Stores() {
    if (!home.isValid()) std::abort();
    FilePathMgr::instance()->initFileSys(7, home.path());
    DBManager::instance()->openUserDB();
    raw = std::make_unique<RawHistory>(home.filePath("raw.db"));
  }
  // Waits until every request queued before has run; returns the stored count.
  int settle() {
    DBManager::instance()->getChatMsgCount(&handler, kFriendId);
    handler.answered.acquire();
    return handler.count;
  }

  QTemporaryDir home;
  std::unique_ptr<RawHistory> raw;
  WaitingHandler handler;
};

Stores& stores() {
  static Stores instance;
  return instance;
}

const QString kContent = QStringLiteral("{\"font\":\"Sans\",\"size\":10}hello there [smile] see you");

void HistoryInserts(benchmark::State& state) {
  Stores& s = stores();
  double ours = 0;
  double raw = 0;
  for (auto _ : state) {
    const QDateTime now = QDateTime::currentDateTime();
    auto begun = Clock::now();
    for (int i = 0; i < kInsertBatch; ++i) DBManager::instance()->insertChatMsg(kFriendId, "Friend", true, 0, kContent, now);
    s.settle();
    const double oursBatch = secondsSince(begun);
    begun = Clock::now();
    for (int i = 0; i < kInsertBatch; ++i) s.raw->insert(kContent, now);
    raw += secondsSince(begun);
    ours += oursBatch;
    state.SetIterationTime(oursBatch);
  }
  const double rows = static_cast<double>(state.iterations()) * kInsertBatch;
  state.counters["rows_per_s"] = rows / ours;
  state.counters["raw_rows_per_s"] = rows / raw;
  state.counters["ratio_to_raw"] = ours / raw;
}
BENCHMARK(HistoryInserts)->UseManualTime()->Unit(benchmark::kMillisecond);

void LastPageOfLongConversation(benchmark::State& state) {
  Stores& s = stores();
  // Both stores grow to the same long conversation first.
  const QDateTime now = QDateTime::currentDateTime();
  for (int stored = s.settle(); stored < kLongConversation; ++stored) {
    DBManager::instance()->insertChatMsg(kFriendId, "Friend", true, 0, kContent, now);
    s.raw->insert(kContent, now);
  }
  const int total = s.settle();
  const int lastPage = (total + kPageSize - 1) / kPageSize;
  double ours = 0;
  double raw = 0;
  for (auto _ : state) {
    auto begun = Clock::now();
    DBManager::instance()->getChatMsgList(lastPage, kPageSize, kFriendId, &s.handler);
    s.handler.answered.acquire();
    const double oursPage = secondsSince(begun);
    begun = Clock::now();
    const int rawRows = s.raw->readPage(lastPage);
    raw += secondsSince(begun);
    ours += oursPage;
    if (s.handler.pageRows != rawRows || rawRows == 0) state.SkipWithError("the two pages differ");
    state.SetIterationTime(oursPage);
  }
  state.counters["rows_stored"] = total;
  state.counters["ratio_to_raw"] = ours / raw;
}
BENCHMARK(LastPageOfLongConversation)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
