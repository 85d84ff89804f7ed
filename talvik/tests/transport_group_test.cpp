// Worker groups and the agent manager: routing, queue service order, unknown agents, start
// and stop, and what SendRequest puts into a frame.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "commands/command_table.h"
#include "transport/agent_base.h"
#include "transport/agent_group.h"
#include "transport/agent_mgr.h"
#include "transport/send.h"
#include "transport_harness.h"

namespace vywire {
namespace {

using vytest::kPatience;
using vytest::LogCapture;

// Keeps a copy of every item it is handed, then passes the message on.
class RecordingAgent : public AgentBase {
 public:
  // The packet is a copy, since the message moves on to its next hop or ends there. The hop tells
  // at which item of the message the agent was called.
  struct Seen {
    int32_t kind;
    Packet packet;
    size_t hop;
  };
  explicit RecordingAgent(std::string name, std::vector<Seen>* seen, std::mutex* lock)
      : AgentBase(std::move(name)), seen_(seen), lock_(lock) {}
  // Runs on a worker thread. The current item is copied first, because Advance takes the message
  // over and leaves nothing to read. The lock covers only the shared list and is released before
  // the message moves on.
  bool OnMessage(MessagePtr& message) override {
    {
      std::lock_guard<std::mutex> guard(*lock_);
      seen_->push_back({message->Current().kind, message->Current().packet, message->hop()});
    }
    InternalMessage::Advance(std::move(message));
    return true;
  }

 private:
  std::vector<Seen>* seen_;
  std::mutex* lock_;
};

// Only the command is set in the header. A test that needs a mode as well sets it on the current
// item before posting.
MessagePtr ItemFor(const std::string& agent, int32_t kind, uint16_t cmd = 0) {
  MessageItem item;
  item.agent = agent;
  item.kind = kind;
  item.packet.header.cmd_id = cmd;
  return std::make_unique<InternalMessage>(std::move(item));
}

TEST(AgentMgrTest, NamesOtherThanTheServersGoToTheExtraGroupWhenThereIsOne) {
  AgentMgr* manager = AgentMgr::instance();
  // Without an extra group every name leads to the main group, including those that are served
  // elsewhere later.
  EXPECT_EQ(manager->GetGroup("MQ"), manager->main_group());
  manager->CreateGroups(1);
  AgentGroup* extra = manager->GetGroup("MQ");
  EXPECT_NE(extra, manager->main_group());
  EXPECT_EQ(manager->GetGroup("TAS"), manager->main_group());
  EXPECT_EQ(manager->GetGroup("MTS"), manager->main_group());
  // An empty name counts as one other than the servers', so it goes to the extra group as well.
  EXPECT_EQ(manager->GetGroup(""), extra);
  manager->CreateGroups(3);  // only once
  EXPECT_EQ(manager->extra_group_count(), 1u);
}

TEST(AgentGroupTest, ChoosesTheQueueFromTheCurrentItem) {
  struct Case {
    int32_t kind;
    uint16_t cmd;
    AgentGroup::Queue queue;
  };
  // Received frames wait where the command table says, a number without a row with the rest
  // received; anything but a received frame waits with the others.
  const Case table[] = {
      {kRecv, vycmd::kSendGift, AgentGroup::kQueueGifts},
      {kRecv, vycmd::kEnterChannel, AgentGroup::kQueueRoom},
      {kRecv, vycmd::kDownlinkMessage, AgentGroup::kQueueReceived},
      {kRecv, vycmd::kSendRedPack, AgentGroup::kQueueReceived},
      {kRecv, 0x3FFF, AgentGroup::kQueueReceived},
      {kTimeOut, vycmd::kSendGift, AgentGroup::kQueueOther},
      {kSend, vycmd::kEnterChannel, AgentGroup::kQueueOther},
  };
  for (const Case& c : table) {
    MessageItem item;
    // The choice depends on nothing but the item's kind and command, so no group has to be created
    // or started here.
    item.kind = c.kind;
    item.packet.header.cmd_id = c.cmd;
    EXPECT_EQ(AgentGroup::QueueFor(item), c.queue) << c.kind << " " << std::hex << c.cmd;
  }
}

TEST(AgentGroupTest, ServesOneMessageOfEachQueueInTurn) {
  std::vector<RecordingAgent::Seen> seen;
  std::mutex lock;
  AgentMgr* manager = AgentMgr::instance();
  manager->AddAgent(std::make_unique<RecordingAgent>("REC", &seen, &lock));
  // Two rounds, queued before the thread runs; the round is told by the packet's mode.
  for (uint8_t round = 1; round <= 2; ++round) {
    // Within a round the messages are posted in the reverse of the order in which they must be
    // served. Plain first-come service would therefore fail, and so would emptying one queue
    // before turning to the next.
    for (const auto& [kind, cmd] :
         {std::pair<int32_t, uint16_t>{kRecv, 0x300D}, {kRecv, 0x3008}, {kRecv, 0x4222}, {kTimeOut, 0}}) {
      MessagePtr m = ItemFor("REC", kind, cmd);
      m->Current().packet.header.mode = round;
      manager->Post(std::move(m));
    }
  }
  ASSERT_EQ(manager->Start(), 0);
  AgentGroup* group = manager->main_group();
  // One turn takes at most one message from each queue, so two turns are enough for the two
  // rounds. Turns already made before the count is read only lengthen the wait.
  ASSERT_TRUE(group->WaitForTurns(group->turns() + 2, kPatience));
  // The worker has ended once Stop returns, so the list can be read below without the lock.
  ASSERT_EQ(manager->Stop(), 0);

  std::vector<std::pair<uint16_t, uint8_t>> order;
  for (const auto& s : seen) order.emplace_back(s.packet.header.cmd_id, s.packet.header.mode);
  const std::vector<std::pair<uint16_t, uint8_t>> expected = {{0, 1}, {0x4222, 1}, {0x3008, 1}, {0x300D, 1},
                                                              {0, 2}, {0x4222, 2}, {0x3008, 2}, {0x300D, 2}};
  EXPECT_EQ(order, expected);
}

TEST(AgentGroupTest, AMessageForAnUnknownAgentEndsWith404) {
  LogCapture log;
  AgentMgr* manager = AgentMgr::instance();
  ASSERT_EQ(manager->Start(), 0);
  SendRequest(0x4300, nullptr, 0, kModeRequest, 0);  // a command of no connection
  manager->Post(ItemFor("MQ", kConnected));          // no event agent registered
  // The first line ends in an empty name because the command leads to no agent. The second names
  // the agent that was looked for in vain.
  EXPECT_TRUE(log.WaitFor("404)[102 0x4300 1]object isn't exist: "));
  EXPECT_TRUE(log.WaitFor("404)[101 0x0000 0]object isn't exist: MQ"));
  ASSERT_EQ(manager->Stop(), 0);
}

TEST(AgentMgrTest, StartAndStopJoinTheWorkerThreads) {
  LogCapture log;
  AgentMgr* manager = AgentMgr::instance();
  manager->CreateGroups(1);
  // Stopping before a start and starting twice are refused with -1 and leave the state as it was.
  EXPECT_EQ(manager->Stop(), -1);
  EXPECT_EQ(manager->Start(), 0);
  EXPECT_EQ(manager->Start(), -1);
  EXPECT_TRUE(manager->is_started());
  EXPECT_EQ(manager->Stop(), 0);
  // Both threads have ended by the time Stop returns.
  EXPECT_EQ(log.Count("thread exit"), 2u);
  EXPECT_FALSE(manager->main_group()->running());
  EXPECT_FALSE(manager->GetGroup("MQ")->running());
  EXPECT_EQ(log.Count("vywire::AgentMgr::Start"), 1u);
  EXPECT_EQ(log.Count("vywire::AgentMgr::Stop"), 1u);
  EXPECT_EQ(manager->Stop(), -1);
  // A stopped transport starts again.
  EXPECT_EQ(manager->Start(), 0);
  EXPECT_EQ(manager->Stop(), 0);
}

TEST(AgentGroupTest, AddKeepsTheFirstAgentOfAName) {
  std::vector<RecordingAgent::Seen> seen;
  std::mutex lock;
  AgentGroup* main = AgentMgr::instance()->main_group();
  auto first = std::make_unique<RecordingAgent>("TAS", &seen, &lock);
  // Add takes ownership, so a plain pointer is kept to recognise the agent afterwards.
  AgentBase* kept = first.get();
  EXPECT_EQ(main->Add(std::move(first)), 0);
  // The refused agent was moved into the call and is not handed back; the one registered first
  // stays in place.
  EXPECT_EQ(main->Add(std::make_unique<RecordingAgent>("TAS", &seen, &lock)), -1);
  EXPECT_EQ(main->Find("TAS"), kept);
  EXPECT_EQ(kept->group(), main);
  // Removing hands the agent back; destroying it then touches no group.
  ASSERT_EQ(main->Remove(kept), 0);
  // An agent that is no longer registered is refused, so a repeated removal does no harm.
  EXPECT_EQ(main->Remove(kept), -1);
  EXPECT_EQ(kept->group(), nullptr);
  // After the removal the group no longer owns the agent, so the test has to destroy it.
  delete kept;
}

TEST(AgentGroupTest, TearingDownAGroupDestroysItsAgentsAndQueuedMessagesOnce) {
  LogCapture log;
  {
    // This group is never started, so the message posted to it is still queued when the block ends
    // and the destructor has to deal with it.
    AgentGroup group(AgentMgr::instance());
    group.Add(std::make_unique<AgentBase>("A"));
    group.Add(std::make_unique<AgentBase>("B"));
    group.Post(ItemFor("A", kSetAddress));
  }
  EXPECT_EQ(log.Count("vywire::AgentBase::~AgentBase"), 2u);
  EXPECT_EQ(log.Count("vywire::AgentGroup::Remove"), 0u);  // no walk of a shrinking registry
  // A message writes its line when it is destroyed, so a count of one means that the queued
  // message was neither leaked nor destroyed twice.
  EXPECT_EQ(log.Count("Message:("), 1u);
}

TEST(SendRequestTest, FillsTheFrameAndPassesThroughEveryHop) {
  std::vector<RecordingAgent::Seen> seen;
  std::mutex lock;
  LogCapture log;
  AgentMgr* manager = AgentMgr::instance();
  manager->set_client_kind(4);
  // Recording agents take the names of the two connections, so the frames can be examined without
  // any network.
  manager->AddAgent(std::make_unique<RecordingAgent>("TAS", &seen, &lock));
  manager->AddAgent(std::make_unique<RecordingAgent>("MTS", &seen, &lock));

  // The number passed in counts for answers only. The request ignores 999 and gets 1, the answer
  // keeps 77 and uses up no number, and the one-way message gets 2.
  const uint32_t first = SendRequest(0x4101, "abcde", 5, kModeRequest, 999);
  const uint32_t answer = SendRequest(0x4105, nullptr, 0, kModeAnswer, 77);
  const uint32_t one_way = SendLogin(0x4201, "x", 1, kModeOneWay, 5);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(answer, 77u);
  EXPECT_EQ(one_way, 2u);

  // A message of two hops: handled by "TAS", then by "MTS", then destroyed once.
  MessagePtr two = ItemFor("TAS", kLogout, 0x4103);
  two->AddItem("MTS", kLogout, "", std::string());
  manager->Post(std::move(two));

  ASSERT_EQ(manager->Start(), 0);
  // The trail is written when the message ends, after both hops. It was posted last, so the three
  // messages before it have been handled by then.
  ASSERT_TRUE(log.WaitFor("[109 0x4103 0][109 0x0000 0]"));
  ASSERT_EQ(manager->Stop(), 0);

  // Three sends give one entry each and the message of two hops gives two, all in the order of
  // posting.
  ASSERT_EQ(seen.size(), 5u);
  const PacketHeader& h = seen[0].packet.header;
  // The length is given explicitly, so the two magic bytes need no terminator behind them.
  EXPECT_EQ(std::string(h.magic, 2), "KO");
  EXPECT_EQ(h.version, 1);
  EXPECT_EQ(h.len, 5u);
  EXPECT_EQ(h.client_kind, 4);
  EXPECT_EQ(h.error, 0);
  EXPECT_EQ(h.cseq, 1u);
  EXPECT_EQ(seen[0].packet.body, "abcde");
  EXPECT_EQ(seen[0].kind, kSend);
  // Only the answer carries the OK status; the request and the login go out with 0.
  EXPECT_EQ(seen[1].packet.header.error, kStatusOk);
  EXPECT_EQ(seen[1].packet.header.cseq, 77u);
  EXPECT_EQ(seen[1].packet.header.len, 0u);
  EXPECT_EQ(seen[2].kind, kLogin);
  EXPECT_EQ(seen[2].packet.header.error, 0);
  EXPECT_EQ(seen[3].hop, 0u);
  EXPECT_EQ(seen[4].hop, 1u);
  // The wait above proves that the line appeared, this count that it appeared only once, so the
  // message was destroyed a single time.
  EXPECT_EQ(log.Count("[109 0x4103 0][109 0x0000 0]"), 1u);
}

}  // namespace
}  // namespace vywire
