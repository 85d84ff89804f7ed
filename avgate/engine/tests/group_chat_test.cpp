// The voice group chat's calls: speaker by exact name, the receiver registered on entering
// and taken away before the chat goes, and the local speaker's bare uploads.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine_fixture.h"

namespace avgate {
namespace {

using recording_wire::Calls;

std::atomic<int> talk_requests{0};
int AllowTalk(int, int) {
  ++talk_requests;
  return 0;
}
void TalkEnded() {}

TEST_F(EngineTest, GroupChatRunsThroughItsLifeInTheCallersOrder) {
  Vy_GroupChat* chat = Vy_groupChatCreate(AllowTalk, TalkEnded, nullptr, "");
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(Vy_groupChatCreateSpeaker(chat, "VY:MIC:TONE:440"), -1) << "names compare exactly";
  EXPECT_EQ(Vy_groupChatCreateSpeaker(chat, kMic), 0);
  EXPECT_EQ(Vy_groupChatEnterRoom(chat), 0);
  void* context = nullptr;
  EXPECT_NE(recording_wire::group_receiver(&context), nullptr);
  EXPECT_NE(context, nullptr);

  EXPECT_EQ(Vy_groupChatStartSpeaker(chat), 0);
  EXPECT_TRUE(recording_wire::WaitFor([](const std::vector<WireCall>& calls) {
    for (const WireCall& c : calls)
      if (c.name == "upload") return true;
    return false;
  })) << "the tone is spoken";
  EXPECT_EQ(Vy_groupChatForbidAllowSomebody(chat, 0, 12), 0);
  EXPECT_EQ(Vy_groupChatStopSpeaker(chat), 0);
  EXPECT_EQ(Vy_groupChatDestroySpeaker(chat), 0);
  Vy_groupChatLeaveRoom(chat);
  EXPECT_EQ(Vy_groupChatDestroy(chat), 0);
  EXPECT_EQ(recording_wire::group_receiver(&context), nullptr) << "no receiver outlives the chat";

  EXPECT_GE(talk_requests.load(), 1);
  bool registered = false;
  for (const WireCall& c : Calls()) {
    if (c.name == "registerConfig") {
      registered = true;
      EXPECT_EQ(c.args[0], 0) << "announced as a group chat";
    }
    if (c.name == "upload") {
      EXPECT_EQ(c.args[0], 0) << "group audio travels on the audio channel";
      EXPECT_NE(c.data.substr(0, 2), "Vy") << "without a frame header";
    }
  }
  EXPECT_TRUE(registered);
}

// The room telling that someone began listening to this user restarts his stream, marked:
// a listener's decoder cannot join it in the middle.
TEST_F(EngineTest, SomeoneListeningToTheSpeakerRestartsHisStream) {
  ASSERT_EQ(Vy_serverConnect(42, "127.0.0.1", 9100), 0);
  Vy_GroupChat* chat = Vy_groupChatCreate(AllowTalk, TalkEnded, nullptr, "");
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(Vy_groupChatCreateSpeaker(chat, kMic), 0);
  ASSERT_EQ(Vy_groupChatEnterRoom(chat), 0);
  void* context = nullptr;
  recording_wire::GroupReceiver receive = recording_wire::group_receiver(&context);
  ASSERT_NE(receive, nullptr);
  ASSERT_EQ(Vy_groupChatStartSpeaker(chat), 0);
  const auto marks = [](const std::vector<WireCall>& calls) {
    int count = 0, frames = 0;
    for (const WireCall& c : calls) {
      if (c.name != "upload") continue;
      count += c.data == std::string(1, '\x03');
      frames += c.data.size() == 24;
    }
    return std::make_pair(count, frames);
  };
  EXPECT_TRUE(recording_wire::WaitFor([&](const std::vector<WireCall>& calls) { return marks(calls).second >= 3; }));
  EXPECT_EQ(marks(Calls()).first, 1) << "his talk starts marked";
  EXPECT_EQ(receive(context, 1, 43, nullptr, 0), 0);
  EXPECT_EQ(receive(context, 1, 42, nullptr, 0), 0);
  EXPECT_TRUE(recording_wire::WaitFor([&](const std::vector<WireCall>& calls) { return marks(calls).first == 2; }))
      << "someone listens to him: marked again";
  EXPECT_EQ(Vy_groupChatStopSpeaker(chat), 0);
  Vy_groupChatLeaveRoom(chat);
  EXPECT_EQ(Vy_groupChatDestroy(chat), 0);
  Vy_serverClose();
}

TEST_F(EngineTest, ReceivedTalkersFillFiveSlotsAndTheSixthIsRefused) {
  Vy_GroupChat* chat = Vy_groupChatCreate(AllowTalk, TalkEnded, nullptr, "");
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(Vy_groupChatEnterRoom(chat), 0);
  void* context = nullptr;
  recording_wire::GroupReceiver receive = recording_wire::group_receiver(&context);
  ASSERT_NE(receive, nullptr);
  for (int user = 1; user <= 5; ++user) EXPECT_EQ(receive(context, 1, user, nullptr, 0), 0) << user;
  EXPECT_EQ(receive(context, 1, 6, nullptr, 0), -1) << "a sixth talker";
  EXPECT_EQ(receive(context, 2, 3, nullptr, 0), 0);
  EXPECT_EQ(receive(context, 1, 6, nullptr, 0), 0) << "a slot freed by a talker who stopped";
  Vy_groupChatLeaveRoom(chat);
  EXPECT_EQ(Vy_groupChatDestroy(chat), 0);
}

int ThreadCount() {
  int count = 0;
  DIR* tasks = opendir("/proc/self/task");
  while (dirent* entry = tasks ? readdir(tasks) : nullptr) count += entry->d_name[0] != '.';
  if (tasks) closedir(tasks);
  return count;
}

// A thread that ended or was joined a moment ago can still be listed for a while (the devices'
// openings run on threads nobody joins, which end on their own once their chat has gone): the
// count once it stayed the same for 100 ms, or came down to `target`, within 10 s.
int SettledThreadCount(int target = 0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int count = ThreadCount();
  auto since = std::chrono::steady_clock::now();
  while (count > target && std::chrono::steady_clock::now() < deadline &&
         std::chrono::steady_clock::now() - since < std::chrono::milliseconds(100)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int now = ThreadCount();
    if (now != count) since = std::chrono::steady_clock::now();
    count = now;
  }
  return count;
}

TEST_F(EngineTest, EnteringAndLeavingTwentyTimesLeavesNoThreadBehind) {
  // One cycle first: the devices' and libraries' own lasting threads start on first use.
  auto cycle = [] {
    Vy_GroupChat* chat = Vy_groupChatCreate(AllowTalk, TalkEnded, nullptr, "");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(Vy_groupChatCreateSpeaker(chat, kMic), 0);
    EXPECT_EQ(Vy_groupChatEnterRoom(chat), 0);
    EXPECT_EQ(Vy_groupChatStartSpeaker(chat), 0);
    EXPECT_EQ(Vy_groupChatStopSpeaker(chat), 0);
    EXPECT_EQ(Vy_groupChatDestroySpeaker(chat), 0);
    Vy_groupChatLeaveRoom(chat);
    EXPECT_EQ(Vy_groupChatDestroy(chat), 0);
  };
  cycle();
  const int before = SettledThreadCount();
  for (int i = 0; i < 20; ++i) cycle();
  EXPECT_EQ(SettledThreadCount(before), before);
}

}  // namespace
}  // namespace avgate
