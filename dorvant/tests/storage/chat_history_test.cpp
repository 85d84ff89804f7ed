// Chat history through DBManager: requests made on a stand-in agent thread, run on the
// database thread, answered through a ChatDbHandler back to the test's thread.
#include <QDir>
#include <QFile>
#include <QThread>

#include "chat_db_handler.h"
#include "db_manager.h"
#include "gearbin/file_path_mgr.h"
#include "storage_test_support.h"

namespace {

// Stores one-to-one and group messages through DBManager and reads them back as counts and pages.
// Each helper posts its request to the agent thread, and the answers come back as signals of
// handler_, whose slots append to the lists on the test's own thread. A reading helper notes the
// length of its list, posts the request, waits until the list grows and takes the new entry, so
// only one read of a kind may be under way at a time. Inserts are not waited for: a later read is
// queued behind them and therefore sees them.
class ChatHistoryTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // A queued call runs on the thread its context object lives on, so the object has to move
    // before the first request is posted.
    agentContext_.moveToThread(&agentThread_);
    agentThread_.start();
    // With receiver_ as context, a signal emitted on another thread is queued to the test's
    // thread. The lists are thus touched by one thread only and need no lock.
    QObject::connect(&handler_, &ChatDbHandler::sig_onGetMsgCount, &receiver_, [this](int count, quint64 id) {
      counts_.append({count, id});
    });
    QObject::connect(&handler_, &ChatDbHandler::sig_onGetMsgList, &receiver_,
                     [this](const QList<MessageInfo>& page) { pages_.append(page); });
    QObject::connect(&handler_, &ChatDbHandler::sig_onGetGrpMsgList, &receiver_,
                     [this](const QList<GroupMessageInfo>& page) { groupPages_.append(page); });
  }
  void TearDown() override {
    agentThread_.quit();
    // quit() only asks the event loop to end. The wait is needed because destroying a QThread that
    // still runs aborts the program.
    agentThread_.wait();
  }

  // Runs `call` on the stand-in agent thread; calls keep their order.
  void onAgentThread(std::function<void(DBManager*)> call) {
    // Returns before `call` has run, so `call` is captured by value; a reference would dangle by
    // then.
    QMetaObject::invokeMethod(
        &agentContext_,
        [call] {
          // Opening comes before every request, so no test has to open the database itself. It
          // also means that files a test plants must be in place before its first helper call.
          DBManager::instance()->openUserDB();
          call(DBManager::instance());
        },
        Qt::QueuedConnection);
  }

  void insertChat(quint64 friendId, const QString& content, const QDateTime& time = QDateTime::currentDateTime()) {
    onAgentThread([=](DBManager* db) { db->insertChatMsg(friendId, "Friend", true, 0, content, time); });
  }
  void insertGroup(quint64 groupId, quint64 senderId, const QString& content) {
    onAgentThread([=](DBManager* db) {
      db->insertGroupMsg(groupId, senderId, "Sender", 0, content, QDateTime::currentDateTime());
    });
  }

  int chatCount(quint64 friendId) {
    return countAnswer([=](DBManager* db, IDbHandler* handler) { db->getChatMsgCount(handler, friendId); }, friendId);
  }
  int groupCount(quint64 groupId) {
    return countAnswer([=](DBManager* db, IDbHandler* handler) { db->getGroupMsgCount(handler, groupId); }, groupId);
  }
  QList<MessageInfo> chatPage(int page, int pageSize, quint64 friendId) {
    const int before = pages_.size();
    IDbHandler* handler = &handler_;
    onAgentThread([=](DBManager* db) { db->getChatMsgList(page, pageSize, friendId, handler); });
    // An empty page is appended too, so "no messages" counts as an answer and only silence runs
    // into the timeout.
    EXPECT_TRUE(waitUntil([&] { return pages_.size() > before; }));
    // value() gives an empty list when no answer came, where operator[] would be out of range.
    return pages_.value(before);
  }
  QList<GroupMessageInfo> groupPage(int page, int pageSize, quint64 groupId) {
    const int before = groupPages_.size();
    IDbHandler* handler = &handler_;
    onAgentThread([=](DBManager* db) { db->getGroupMsgList(page, pageSize, groupId, handler); });
    EXPECT_TRUE(waitUntil([&] { return groupPages_.size() > before; }));
    return groupPages_.value(before);
  }

  QThread agentThread_;
  QObject agentContext_;
  ChatDbHandler handler_;
  QObject receiver_;
  QList<QPair<int, quint64>> counts_;
  QList<QList<MessageInfo>> pages_;
  QList<QList<GroupMessageInfo>> groupPages_;

 private:
  int countAnswer(const std::function<void(DBManager*, IDbHandler*)>& ask, quint64 id) {
    const int before = counts_.size();
    IDbHandler* handler = &handler_;
    onAgentThread([=](DBManager* db) { ask(db, handler); });
    EXPECT_TRUE(waitUntil([&] { return counts_.size() > before; }));
    // The answer carries the id it was asked for, which shows that it belongs to this request and
    // conversation.
    EXPECT_EQ(counts_.value(before).second, id);
    return counts_.value(before).first;
  }
};

TEST_F(ChatHistoryTest, PagesOfTwentyFiveMessagesInStoringOrder) {
  // Another conversation's messages lie between them.
  for (int i = 0; i < 25; ++i) {
    insertChat(5, QString("message %1").arg(i));
    // Adds nine messages, at i = 0, 3, ... 24, so positions in the table and positions in
    // conversation 5 drift apart.
    if (i % 3 == 0) insertChat(6, QString("other %1").arg(i));
  }
  EXPECT_EQ(chatCount(5), 25);

  struct Case {
    int page;
    int pageSize;
    // Number of the first message expected, (page - 1) * pageSize: page 3 of 12 starts at 24 and
    // has one row left of the 25. Pages 0 and -1 read like page 1, size 0 gives nothing, and size
    // -1 gives all 25 whatever the page.
    int firstIndex;
    int rows;
  };
  // Pages in the second half of the conversation are read from its end: the same pages.
  const Case cases[] = {{1, 10, 0, 10},  {2, 10, 10, 10}, {3, 10, 20, 5},  {4, 10, 0, 0},  {0, 10, 0, 10},
                        {-1, 10, 0, 10}, {1, 0, 0, 0},    {2, 12, 12, 12}, {3, 12, 24, 1}, {5, 5, 20, 5},
                        {25, 1, 24, 1},  {13, 1, 12, 1},  {1, 30, 0, 25},  {1, -1, 0, 25}, {2, -1, 0, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " of " << c.pageSize);
    const QList<MessageInfo> page = chatPage(c.page, c.pageSize, 5);
    // Stops the test on a wrong size, as the numbering checked below would then only add noise.
    ASSERT_EQ(page.size(), c.rows);
    for (int i = 0; i < page.size(); ++i) {
      EXPECT_EQ(page[i].content, QString("message %1").arg(c.firstIndex + i));
      EXPECT_EQ(page[i].friendID, 5u);
      EXPECT_EQ(page[i].friendName, "Friend");
      EXPECT_TRUE(page[i].sendOrRecv);
    }
  }
}

TEST_F(ChatHistoryTest, ContentAndTimeComeBackAsStored) {
  const QString contents[] = {"it's \"quoted\"",
                              "back\\slash \\n not a break",
                              "two\nlines\r\nand a tab\t.",
                              "{\"font\":\"Sans\"}[smile][\xe5\xa4\xa7\xe7\xac\x91] \xf0\x9f\x98\x80",
                              "'; DROP TABLE chatTable; --",
                              ""};
  // All messages share this time, so it cannot tell their order. The 765 milliseconds are there to
  // be lost: times come back in whole seconds.
  const QDateTime time(QDate(2024, 2, 29), QTime(23, 59, 58, 765));
  for (const QString& content : contents) insertChat(9, content, time);

  const QList<MessageInfo> page = chatPage(1, 100, 9);
  ASSERT_EQ(page.size(), static_cast<int>(std::size(contents)));
  for (int i = 0; i < page.size(); ++i) {
    EXPECT_EQ(page[i].content, contents[i]);
    EXPECT_EQ(page[i].thenTime, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
  }
}

TEST_F(ChatHistoryTest, SixtyFourBitIdsKeepConversationsApart) {
  const quint64 low = 5;
  // 4294967301, which cut to 32 bits is 5 and would merge with `low`.
  const quint64 high = (1ULL << 32) + 5;  // same low 32 bits
  // 2^64 - 2. SQLite integers are signed 64-bit numbers, in which this bit pattern reads as -2, so
  // the id has to survive the way there and back.
  const quint64 top = ~0ULL - 1;          // above 2^63
  insertChat(low, "to low");
  insertChat(high, "to high");
  insertChat(high, "to high again");
  insertChat(top, "to top");
  insertGroup(low, top, "group low");
  insertGroup(high, high, "group high");

  EXPECT_EQ(chatCount(low), 1);
  EXPECT_EQ(chatCount(high), 2);
  EXPECT_EQ(chatCount(top), 1);
  EXPECT_EQ(groupCount(low), 1);
  EXPECT_EQ(groupCount(high), 1);
  // This id only appears as a sender in group `low`. Senders must not be counted as groups.
  EXPECT_EQ(groupCount(top), 0);

  const QList<MessageInfo> highPage = chatPage(1, 10, high);
  ASSERT_EQ(highPage.size(), 2);
  EXPECT_EQ(highPage[0].friendID, high);
  const QList<MessageInfo> topPage = chatPage(1, 10, top);
  ASSERT_EQ(topPage.size(), 1);
  EXPECT_EQ(topPage[0].friendID, top);

  const QList<GroupMessageInfo> lowGroup = groupPage(1, 10, low);
  ASSERT_EQ(lowGroup.size(), 1);
  EXPECT_EQ(lowGroup[0].groupID, low);
  EXPECT_EQ(lowGroup[0].userID, top);
  EXPECT_EQ(lowGroup[0].content, "group low");
  const QList<GroupMessageInfo> highGroup = groupPage(1, 10, high);
  ASSERT_EQ(highGroup.size(), 1);
  EXPECT_EQ(highGroup[0].groupID, high);
  EXPECT_EQ(highGroup[0].userID, high);
}

TEST_F(ChatHistoryTest, ConversationWithoutMessagesStillAnswers) {
  insertChat(1, "someone else");
  EXPECT_EQ(chatCount(2), 0);
  EXPECT_TRUE(chatPage(1, 10, 2).isEmpty());
  // Id 1 has a one-to-one message but no group message: equal ids of the two kinds do not mix.
  EXPECT_EQ(groupCount(1), 0);
  EXPECT_TRUE(groupPage(1, 10, 1).isEmpty());
}

TEST_F(ChatHistoryTest, DatabaseThatCannotOpenAnswersEmpty) {
  // The user's database folder is a file: nothing can be created there.
  ASSERT_TRUE(QDir(FilePathMgr::instance()->getUserDBPath()).removeRecursively());
  // chopped(1) drops the path's closing separator, so the file takes the very name of the removed
  // folder.
  QFile blocker(FilePathMgr::instance()->getUserDBPath().chopped(1));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  // The message is dropped without a word. The reads after it must still answer, or callers would
  // wait for ever.
  insertChat(3, "lost");
  EXPECT_EQ(chatCount(3), 0);
  EXPECT_TRUE(chatPage(1, 10, 3).isEmpty());
  EXPECT_TRUE(groupPage(1, 10, 3).isEmpty());
}

TEST_F(ChatHistoryTest, TextFileInPlaceOfTheDatabaseIsSetAsideAndReplaced) {
  // Written before the first helper call, since that call opens the database.
  QFile text(userDbFile());
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("these are notes, not a database\n");
  text.close();

  insertChat(4, "kept");
  // Besides the count, this answer shows that opening is over, so the folder can be listed.
  EXPECT_EQ(chatCount(4), 1);
  const QStringList setAside =
      QDir(FilePathMgr::instance()->getUserDBPath()).entryList({"user.db.damaged-*"}, QDir::Files);
  // Both requests above ask for the database to be opened, yet the file is set aside only once.
  ASSERT_EQ(setAside.size(), 1);
  QFile kept(FilePathMgr::instance()->getUserDBPath() + setAside.first());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "these are notes, not a database\n");
}

// The history keeps statements of its own on the connection; closing lets go of them first, so
// the connection really closes and SQLite folds its journal back into the file and removes it.
TEST_F(ChatHistoryTest, ClosingTheDatabaseLetsGoOfTheFile) {
  for (int i = 0; i < 30; ++i) insertChat(8, QString("message %1").arg(i));
  insertGroup(8, 9, "group message");
  EXPECT_EQ(chatPage(1, 10, 8).size(), 10);
  // Page 3 of 30 messages lies in the second half and is read from the end, page 1 from the front.
  // Together with the group page, the different reads have all been used before the close.
  EXPECT_EQ(chatPage(3, 10, 8).size(), 10);
  EXPECT_EQ(groupPage(1, 10, 8).size(), 1);
  const QString journal = userDbFile() + "-wal";
  // Without this check the wait at the end would pass even if there had never been a journal.
  ASSERT_TRUE(QFile::exists(journal));

  onAgentThread([](DBManager* db) { db->closeUserDB(); });
  // The close is only queued by the line above, so the journal's removal has to be waited for.
  EXPECT_TRUE(waitUntil([&] { return !QFile::exists(journal); }));
}

}  // namespace
