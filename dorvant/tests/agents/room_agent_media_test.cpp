// The room agent's media side on its own hubs, living on the test's thread: the device lists
// from a fake engine, forwarding to the microphone agent, and media breaks around a signalling
// break.
#include "dorvant/agents/mic_mode_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "engine_calls.h"
#include "korvo_common_holder.h"
#include "qt_test_support.h"
#include "recording_korvo.h"
#include "room_http.h"
#include "webmule/http_res_sender.h"

#include <gtest/gtest.h>
#include <QThread>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A device list of the fake engine: the names it has, and how many the second call writes.
std::vector<std::string> listed;
int written_limit = 1 << 30;

int FakeList(char** names, int max_count, int name_size) {
  if (!names) return static_cast<int>(listed.size());
  int written = 0;
  for (size_t i = 0; i < listed.size() && written < max_count && written < written_limit; ++i, ++written)
    std::strncpy(names[i], listed[i].c_str(), static_cast<size_t>(name_size) - 1);
  return written;
}
const MediaDeviceLists kFakeLists{FakeList, FakeList, FakeList};

class NoHttp final : public RoomHttp {
 public:
  void getChannelInfoAddRecnetList(quint64, quint64, int) override {}
  void getUserInfo(quint64) override {}
  void getVideoBg(quint64) override {}
  void getChnlActivityInfo(quint64, quint64) override {}
  void getAnchorPic(quint64) override {}
};

class RoomAgentMediaTest : public ::testing::Test {
 protected:
  ~RoomAgentMediaTest() override {
    // The microphone agent has no parent: another mode takes it away.
    QMetaObject::invokeMethod(room_, "slot_changeMicMode", Qt::DirectConnection,
                              Q_ARG(ChooseMicModeAction, FreeMicMode));
    delete room_;
    delete users_;
  }
  MicModeAgent* startMicAgent() {
    QMetaObject::invokeMethod(room_, "slot_changeMicMode", Qt::DirectConnection,
                              Q_ARG(ChooseMicModeAction, QueueMicMode));
    return room_->micModeAgent();
  }

  const bool appReady_ = [] {
    testApp();
    return true;
  }();
  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  RoomSigSender hub_;
  RoomMicModeSigSender micHub_;
  UserInfoAgent* users_ = new UserInfoAgent(QThread::currentThread());
  NoHttp http_;
  RoomAgent* room_ =
      new RoomAgent({&holder_, &http_, HttpResSender::instance(), &hub_, &micHub_, nullptr, users_, &kFakeLists},
                    QThread::currentThread());
};

TEST_F(RoomAgentMediaTest, DeviceListsCarryTheNamesTheEngineWrote) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    int limit;
    int expected;
  };
  std::vector<std::string> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back("camera " + std::to_string(i));
  const Case cases[] = {
      {"no device", {}, 1 << 30, 0},
      {"three devices", {"默认设备", "USB mic", "vy:mic:tone:440"}, 1 << 30, 3},
      {"twelve devices", twelve, 1 << 30, 12},
      {"one went away between the calls", {"a", "b", "c"}, 2, 2},
  };
  for (const Case& c : cases) {
    listed = c.names;
    written_limit = c.limit;
    std::vector<QStringList> lists;
    const auto keep = [&lists](QStringList names) { lists.push_back(names); };
    QObject receiver;
    QObject::connect(room_, &RoomAgent::sig_setAudioDeviceStringList, &receiver, keep);
    QObject::connect(room_, &RoomAgent::sig_setAudioSpeakerDeviceStringList, &receiver, keep);
    QObject::connect(room_, &RoomAgent::sig_setVideoDeviceStringList, &receiver, keep);
    emit room_->sig_getAudioDeviceStringList();
    emit room_->sig_getAudioSpeakerDevicStringList();
    emit room_->sig_getVideoDeviceStringList();
    ASSERT_EQ(lists.size(), 3u) << c.what;
    for (const QStringList& got : lists) {
      ASSERT_EQ(got.size(), c.expected) << c.what;
      for (int i = 0; i < c.expected; ++i)
        EXPECT_EQ(got[i], QString::fromUtf8(c.names[static_cast<size_t>(i)].c_str())) << c.what;
    }
  }
}

TEST_F(RoomAgentMediaTest, ViewsRequestsReachTheMicrophoneAgentOnlyWhenThereIsOne) {
  emit room_->clickPreview(true);
  emit room_->closeAudio();
  emit hub_.sig_onConnectHandler(0, QStringLiteral("ok"), QStringLiteral("127.0.0.1:9000"));
  EXPECT_EQ(room_->micModeAgent(), nullptr);

  int changed = 0;
  QObject::connect(room_, &RoomAgent::sig_changeMode, room_, [&changed] { ++changed; });
  MicModeAgent* agent = startMicAgent();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(changed, 1);
  emit room_->clickPreview(true);
  emit room_->clickAcceptLinkMic(false);
  emit room_->closeAudio();
  emit room_->manualReOpenMedia();
  emit hub_.sig_onConnectHandler(-1, QStringLiteral("lost"), QStringLiteral("127.0.0.1:9000"));
  EXPECT_EQ(agent->calls(), (QStringList{"clickPreview 1", "acceptLinkMic 0", "closeAudio", "manualReOpenMedia",
                                         "sig_onConnectHandler -1 lost 127.0.0.1:9000"}));

  // Another mode takes the agent away at once.
  QMetaObject::invokeMethod(room_, "slot_changeMicMode", Qt::DirectConnection, Q_ARG(ChooseMicModeAction, FreeMicMode));
  EXPECT_EQ(room_->micModeAgent(), nullptr);
  EXPECT_EQ(changed, 2);
}

TEST_F(RoomAgentMediaTest, MediaBreaksPauseDuringASignallingBreakAndComeBackAfterIt) {
  MicModeAgent* agent = startMicAgent();
  ASSERT_NE(agent, nullptr);
  int broken = 0;
  QObject::connect(room_, &RoomAgent::sig_MediaNetBroken, room_, [&broken] { ++broken; });
  const auto breaks = [agent] { return agent->calls().count(QStringLiteral("mediaNetbroken")); };

  emit micHub_.sig_MediaNetBroken(true);
  EXPECT_EQ(breaks(), 1);
  emit room_->networkBreaks();
  emit micHub_.sig_MediaNetBroken(true);
  emit room_->mediaNetbroken(true);
  EXPECT_EQ(breaks(), 1) << "not during a signalling break";
  emit hub_.sig_onConnectHandler(-1, QStringLiteral("retry"), QString());
  emit micHub_.sig_MediaNetBroken(true);
  EXPECT_EQ(breaks(), 1) << "a failed connect does not end the break";
  emit hub_.sig_onConnectHandler(0, QStringLiteral("ok"), QString());
  emit room_->mediaNetbroken(true);
  EXPECT_EQ(breaks(), 2) << "again once the signalling connection is back";
  EXPECT_EQ(broken, 5) << "the views hear every break";
}

}  // namespace
