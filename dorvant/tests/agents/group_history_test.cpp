// The group chat agent's local history in the signed-in user's database: messages the user sent
// and received, stored and read back in pages, one group's apart from another's even when their
// ids agree in the low 32 bits.
#include "agent_thread_mgr.h"
#include "gearbin/file_path_mgr.h"
#include "group_agent_on_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Stores messages through the agent's signals and reads them back as counts and pages, which the
// agent reports in signals of its own. Requests are queued without waiting in between, and the
// answers are expected in the order asked, so the checks go by position.
constexpr quint64 kMe = 4294967301ull;
constexpr quint64 kOther = 4294967302ull;
constexpr quint64 kSmallGroup = 5;
constexpr quint64 kBigGroup = 4294967301ull;  // 2^32 + 5

class GroupHistoryTest : public ::testing::Test, protected GroupAgentOnFakes {
 protected:
  GroupHistoryTest() { FilePathMgr::instance()->initFileSys(kMe, home_.path() + "/root"); }
  // The agent goes first and the database thread is then joined, so nothing still writes to the
  // database when home_ removes its directory.
  ~GroupHistoryTest() override {
    agent_.reset();
    AgentThreadMgr::getDbThread()->quit();
    AgentThreadMgr::getDbThread()->wait();
  }

  QTemporaryDir home_;
};

TEST_F(GroupHistoryTest, SentAndReceivedMessagesComeBackInPagesOfTheirOwnGroup) {
  SignalRecorder counted(agent_.get(), &GroupChatAgent::sig_onGetDBMessageCount);
  SignalRecorder pages(agent_.get(), &GroupChatAgent::sig_onGetGrpMsgList);
  const QDateTime first = QDateTime::fromSecsSinceEpoch(1765000000);
  emit agent_->addMessageToDatabase(kSmallGroup, kOther, "Other", 0, "small group", first);
  // Message i carries its number in sender, type and time as well as in the text, so a row that is
  // out of place or mixed up shows.
  for (int i = 0; i < 25; ++i) {
    const bool sent = i % 2 == 0;  // the user's own messages between the received ones
    emit agent_->addMessageToDatabase(kBigGroup, sent ? kMe : kOther, sent ? "Me" : QString::fromUtf8("别人"), i % 3,
                                      QString("message %1").arg(i), first.addSecs(i));
  }
  emit agent_->getDBMessageCount(kSmallGroup);
  emit agent_->getDBMessageCount(kBigGroup);
  // A group without messages still gets an answer, with a count of 0.
  emit agent_->getDBMessageCount(kBigGroup + 1);
  // Pages count from 1 and run from oldest to newest: page 2 of ten holds messages 10 to 19 of the
  // 25.
  emit agent_->getDBMessages(kBigGroup, 2, 10);
  emit agent_->getDBMessages(kSmallGroup, 1, 10);
  ASSERT_TRUE(counted.waitFor(3));
  ASSERT_TRUE(pages.waitFor(2));
  EXPECT_EQ(counted.at(0), std::make_tuple(1, kSmallGroup));
  EXPECT_EQ(counted.at(1), std::make_tuple(25, kBigGroup));
  EXPECT_EQ(counted.at(2), std::make_tuple(0, kBigGroup + 1));

  const QList<GroupMessageInfo> page = std::get<0>(pages.at(0));
  ASSERT_EQ(page.size(), 10);
  for (int row = 0; row < 10; ++row) {
    const int i = 10 + row;
    const bool sent = i % 2 == 0;
    EXPECT_EQ(page[row].groupID, kBigGroup);
    EXPECT_EQ(page[row].userID, sent ? kMe : kOther) << i;
    EXPECT_EQ(page[row].userName, sent ? "Me" : QString::fromUtf8("别人")) << i;
    EXPECT_EQ(page[row].type, i % 3) << i;
    EXPECT_EQ(page[row].content, QString("message %1").arg(i));
    EXPECT_EQ(page[row].thenTime, first.addSecs(i));
  }
  const QList<GroupMessageInfo> small = std::get<0>(pages.at(1));
  // One row only: had the group number been cut to 32 bits, the big group's messages would be here
  // too.
  ASSERT_EQ(small.size(), 1);
  EXPECT_EQ(small[0].groupID, kSmallGroup);
  EXPECT_EQ(small[0].content, "small group");
}

}  // namespace
