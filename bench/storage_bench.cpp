// Speed of the chat history store, each against raw SQLite doing the same work on a file
// prepared the same way (WAL, synchronous=NORMAL, secure_delete, the same table and index),
// measured in alternating rounds (bench/interleaved.h), p50 and p99 of each side printed:
// - a burst of 1000 messages stored through DBManager (queued to the database thread, and
//   stored once the count queued after them answers) against the same rows inserted by a
//   prepared INSERT in one transaction;
// - the newest page of 10 messages of a conversation of 100 000, asked through DBManager by
//   its page number and answered through a handler on the database thread, against a raw index
//   seek from the newest row making the same records on the asking thread; and against the
//   same seek on a thread of its own, asked and answered across threads as the store is (a
//   queued call, a semaphore): that hop to an idle thread and back is the floor of every page.
//   The asking thread and the database thread (and the raw seek's own thread) are held on two
//   different cores, as a desktop runs them; each figure is the median of 3 series.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <pthread.h>
#include <sched.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "agent_thread_mgr.h"
#include "db_manager.h"
#include "gearbin/file_path_mgr.h"
#include "idb_handler.h"
#include "interleaved.h"
#include "sql_values.h"

namespace {

constexpr quint64 kFriendId = (1ULL << 32) + 77;
constexpr int kInsertBatch = 1000;
constexpr int kLongConversation = 100000;
constexpr int kPageSize = 10;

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
                             "WHERE friendID = ? ORDER BY messageSeq DESC LIMIT ?",
                             -1, &newest_, nullptr),
          db_);
  }
  ~RawHistory() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(newest_);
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

  // The same seek, each row made into the record a page hands over, as the store makes it.
  int readNewestRecords() {
    sqlite3_bind_int64(newest_, 1, static_cast<sqlite3_int64>(kFriendId));
    sqlite3_bind_int(newest_, 2, kPageSize);
    QList<MessageInfo> page;
    while (sqlite3_step(newest_) == SQLITE_ROW) {
      const auto text = [this](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(newest_, column)),
                                 sqlite3_column_bytes(newest_, column));
      };
      MessageInfo message;
      message.friendID = static_cast<quint64>(sqlite3_column_int64(newest_, 0));
      message.friendName = text(1);
      message.sendOrRecv = text(2) == QLatin1String("1");
      message.type = sqlite3_column_int(newest_, 3);
      message.content = text(4);
      message.thenTime = timeFromColumn(text(5));
      page.prepend(message);
    }
    sqlite3_reset(newest_);
    benchmark::DoNotOptimize(page.size());
    return page.size();
  }

  void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), db_); }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* newest_ = nullptr;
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

// The first two cores this process may run on (the same one twice when it has one).
std::pair<int, int> TwoCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  std::vector<int> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE && cores.size() < 2; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
  return {cores.at(0), cores.size() > 1 ? cores[1] : cores[0]};
}

void HoldOn(int core) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}

// Runs `work` on `thread` (which runs its event loop) and waits for it.
void RunOn(QThread* thread, const std::function<void()>& work) {
  auto* context = new QObject;  // goes with the call, on that thread
  context->moveToThread(thread);
  QSemaphore done;
  QMetaObject::invokeMethod(
      context,
      [&, context] {
        work();
        context->deleteLater();
        done.release();
      },
      Qt::QueuedConnection);
  done.acquire();
}

void historyBurst(Stores& s) {
  const QDateTime now = QDateTime::currentDateTime();
  vybench::CompareInterleaved(
      "history burst of 1000 messages vs one raw transaction", 30, kInsertBatch,
      [&](int rows) {
        for (int i = 0; i < rows; ++i)
          DBManager::instance()->insertChatMsg(kFriendId, "Friend", true, 0, kContent, now);
        s.settle();
      },
      [&](int rows) {
        s.raw->exec("BEGIN");
        for (int i = 0; i < rows; ++i) s.raw->insert(kContent, now);
        s.raw->exec("COMMIT");
      });
}

void newestPage(Stores& s) {
  // Both stores grow to the same long conversation first.
  const QDateTime now = QDateTime::currentDateTime();
  int stored = s.settle();
  s.raw->exec("BEGIN");
  for (; stored < kLongConversation; ++stored) {
    DBManager::instance()->insertChatMsg(kFriendId, "Friend", true, 0, kContent, now);
    s.raw->insert(kContent, now);
  }
  s.raw->exec("COMMIT");
  const int total = s.settle();
  const int lastPage = (total + kPageSize - 1) / kPageSize;
  std::printf("conversation of %d messages, newest page %d\n", total, lastPage);
  const auto ourNewestPages = [&](int pages) {
    for (int i = 0; i < pages; ++i) {
      DBManager::instance()->getChatMsgList(lastPage, kPageSize, kFriendId, &s.handler);
      s.handler.answered.acquire();
      if (s.handler.pageRows != kPageSize) std::abort();
    }
  };
  // A page hands over records: each row's texts and its stored local time are made into a
  // MessageInfo. The baselines make the same records.
  const auto rawRecords = [&](int pages) {
    for (int i = 0; i < pages; ++i)
      if (s.raw->readNewestRecords() != kPageSize) std::abort();
  };
  // The database thread owns the user database's connection, so a page asked on this thread
  // crosses to it and back; the raw seek's own thread is reached the same way.
  const auto [asking, answering] = TwoCores();
  HoldOn(asking);
  RunOn(AgentThreadMgr::getDbThread(), [core = answering] { HoldOn(core); });
  QThread seekThread;
  seekThread.start();
  RunOn(&seekThread, [core = answering] { HoldOn(core); });
  QObject seekContext;
  seekContext.moveToThread(&seekThread);
  QSemaphore seeked;
  std::printf("asking on core %d, the database thread and the raw seek's thread on core %d\n", asking, answering);

  vybench::Comparison how;
  how.rounds = 200;
  how.operations = 20;
  how.series = 3;
  how.cpu = true;  // a page takes two threads
  vybench::Compare("newest page of 10 vs the raw seek making the same records on the asking thread", how,
                   ourNewestPages, rawRecords);
  vybench::Compare("newest page of 10 vs the raw seek making the same records across the same hop (the floor)", how,
                   ourNewestPages, [&](int pages) {
                     for (int i = 0; i < pages; ++i) {
                       QMetaObject::invokeMethod(
                           &seekContext,
                           [&] {
                             if (s.raw->readNewestRecords() != kPageSize) std::abort();
                             seeked.release();
                           },
                           Qt::QueuedConnection);
                       seeked.acquire();
                     }
                   });
  seekThread.quit();
  seekThread.wait();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Stores& s = stores();
  historyBurst(s);
  newestPage(s);
  std::fflush(stdout);
  return 0;
}
