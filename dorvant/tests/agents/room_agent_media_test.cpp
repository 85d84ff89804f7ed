// The room agent's media side on its own hubs, living on the test's thread, with microphone
// agents made of the microphone rig (recording engine, roles that record): the device lists,
// the microphone state's road (one connection, reported; a replaced agent hears nothing more),
// the views' requests reaching the role, and media breaks around a signalling break.
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "engine_calls.h"
#include "korvo_common_holder.h"
#include "mic_rig.h"
#include "packed_value.h"
#include "recording_korvo.h"
#include "room_http.h"
#include "webmule/http_res_sender.h"

#include <QThread>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace mic_rig;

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
const MediaDeviceLists kFakeLists{FakeList, FakeList, FakeList, nullptr};

class NoHttp final : public RoomHttp {
 public:
  void getChannelInfoAddRecnetList(quint64, quint64, int) override {}
  void getUserInfo(quint64) override {}
  void getVideoBg(quint64) override {}
  void getChnlActivityInfo(quint64, quint64) override {}
  void getAnchorPic(quint64) override {}
};

class RoomAgentMediaTest : public MicRig {
 protected:
  RoomAgentMediaTest() {
    SHOW_USER_INFO bob;
    bob.userId = kBob;
    users_->setCurrentUserInfo(bob);
    room_.user.userId = kBob;
    parts_ = agentParts();
    agent_ = new RoomAgent({&holder_, &http_, HttpResSender::instance(), &roomHub_, &hub_, nullptr, users_, &kFakeLists,
                            &status_, &parts_},
                           QThread::currentThread());
  }
  ~RoomAgentMediaTest() override {
    delete agent_;
    delete users_;
  }
  MicModeAgent* micAgent() const { return agent_->micModeAgent(); }
  void micState(int mode, quint64 first = 0, int firstMedia = 3, quint64 channel = kRoom) {
    ::GetMicStateInfoResponse_s state{};
    state.channel_id = channel;
    state.current_mic_mode = mode;
    state.current_first_up_mic_id = first;
    state.first_id_media_state = static_cast<uint64_t>(firstMedia);
    emit roomHub_.sig_OnGetMicStateInfo(QVariant::fromValue(carried::copyOf(state)), 0, 0, QStringLiteral("200"));
  }
  // The room entered beside the media server; Alice holds its first microphone in queue mode.
  void entersAQueueRoom() {
    agent_->slot_mediaServerInfo(QStringLiteral("127.0.0.1"), 9000);
    emit agent_->enterChannel(kRoom);
    micState(2, kAlice);
  }
  void startMicAgent() {
    QMetaObject::invokeMethod(agent_, "slot_changeMicMode", Qt::DirectConnection,
                              Q_ARG(ChooseMicModeAction, QueueMicMode));
  }
  int connects() {
    const std::vector<std::string> all = engine_.calls();
    return static_cast<int>(std::count_if(all.begin(), all.end(),
                                          [](const std::string& c) { return c.rfind("Vy_serverConnect", 0) == 0; }));
  }

  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  RoomSigSender roomHub_;
  UserInfoAgent* users_ = new UserInfoAgent(QThread::currentThread());
  NoHttp http_;
  MicAgentParts parts_;
  RoomAgent* agent_ = nullptr;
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
    QObject::connect(agent_, &RoomAgent::sig_setAudioDeviceStringList, &receiver, keep);
    QObject::connect(agent_, &RoomAgent::sig_setAudioSpeakerDeviceStringList, &receiver, keep);
    QObject::connect(agent_, &RoomAgent::sig_setVideoDeviceStringList, &receiver, keep);
    emit agent_->sig_getAudioDeviceStringList();
    emit agent_->sig_getAudioSpeakerDevicStringList();
    emit agent_->sig_getVideoDeviceStringList();
    ASSERT_EQ(lists.size(), 3u) << c.what;
    for (const QStringList& got : lists) {
      ASSERT_EQ(got.size(), c.expected) << c.what;
      for (int i = 0; i < c.expected; ++i)
        EXPECT_EQ(got[i], QString::fromUtf8(c.names[static_cast<size_t>(i)].c_str())) << c.what;
    }
  }
}

// Each state makes a fresh agent; only the first one connects, and the connection is what the
// agent reports. A replaced agent hears no more pushes.
TEST_F(RoomAgentMediaTest, AQueueModeStateConnectsOnceThroughTheAgentItMakes) {
  emit agent_->saveHostWnd(kHostWindow);
  emit agent_->saveGroupChatWnd(kGroupWindow);
  entersAQueueRoom();
  ASSERT_NE(micAgent(), nullptr);
  EXPECT_EQ(settings_.getHostWnd(), kHostWindow) << "the windows were handed on";
  EXPECT_EQ(connects(), 1);
  bool connected = false;
  agent_->getConnectFlag(connected);
  EXPECT_TRUE(connected);
  EXPECT_EQ(korvo_.Read([](const std::vector<RecordedRequest>& calls) {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->method == "GetAnchorInfo") return vytest::Value(it->As<GetAnchorInfoRequest_s>().uid2);
    return uint64_t(0);
  }),
            kAlice)
      << "the first microphone's user became the anchor and is asked about";

  // Connected: the next agent gets the state alone, and the first one hears nothing more.
  MicModeAgent* first = micAgent();
  take();
  micState(2, kAlice);
  EXPECT_NE(micAgent(), first);
  EXPECT_EQ(connects(), 1);
  EXPECT_TRUE(take("role").contains("role 2 retire"));
  carried::ControlMicNotify_s push;
  push.record.channnel_id = kRoom;
  emit hub_.sig_OnNotifyControlMic(QVariant::fromValue(push), 0, QStringLiteral("200"));
  EXPECT_EQ(take("role"), (QStringList{"role 2 onNotifyControlMic"})) << "handled once";

  // A failed connection is reported: the next state connects again.
  engine_.setResult("Vy_serverConnect", -1);
  agent_->setConnectFlag(false);
  micState(2, kAlice);
  EXPECT_EQ(connects(), 2);
  agent_->getConnectFlag(connected);
  EXPECT_FALSE(connected);
  engine_.setResult("Vy_serverConnect", 0);
  micState(2, kAlice);
  EXPECT_EQ(connects(), 3);

  // Leaving closes the room's media and clears the flag: the next room connects afresh.
  take();
  emit agent_->setExitChannel(kBob, kRoom, kBob, 0);
  EXPECT_TRUE(take("role").contains("role 2 closeRoomCloseMedia"));
  agent_->getConnectFlag(connected);
  EXPECT_FALSE(connected);
  emit agent_->enterChannel(kRoom);
  micState(2, kAlice);
  EXPECT_EQ(connects(), 4);
  // Chairman mode makes none.
  micState(1);
  EXPECT_EQ(micAgent(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A room window that closes takes its video targets back and lets them go once the media side
// has: by the time it is told, the media side holds none of them, and no player the room's media
// makes later can be given one.
TEST_F(RoomAgentMediaTest, TargetsTakenBackAreOutOfTheMediaSidesHandsWhenTheirOwnerIsTold) {
  emit agent_->saveHostWnd(kHostWindow);
  emit agent_->saveLinkerWnd(kLinkerWindow);
  entersAQueueRoom();
  ASSERT_NE(micAgent(), nullptr);
  emit agent_->setExitChannel(kBob, kRoom, kBob, 0);
  emit agent_->saveHostWnd(nullptr);
  emit agent_->saveLinkerWnd(nullptr);
  std::vector<void*> held;
  agent_->afterMediaSide([&] { held = {settings_.getHostWnd(), settings_.getLinkerWnd()}; });
  EXPECT_TRUE(held.empty()) << "told after what is queued";
  ASSERT_TRUE(waitUntil([&] { return !held.empty(); }));
  EXPECT_EQ(held, (std::vector<void*>{nullptr, nullptr}));
}

// The room's microphone state and its pushes come from two servers in no set order: Bob, who
// entered as Alice took the first microphone, was answered that nobody held it after the pushes
// saying she did had come while no agent heard them, and took her video for a partner's, which
// never showed. The pushes that come while the state is asked reach the agent made from the
// answer after it.
TEST_F(RoomAgentMediaTest, PushesThatCameWhileTheStateWasAskedReachTheAgentAfterIt) {
  parts_.makeRole = nullptr;  // the roles of the process
  emit agent_->saveHostWnd(kHostWindow);
  emit agent_->saveLinkerWnd(kLinkerWindow);
  agent_->slot_mediaServerInfo(QStringLiteral("127.0.0.1"), 9000);
  emit agent_->enterChannel(kRoom);
  emit agent_->sig_getMicStateInfo(kBob, kRoom);
  const QString ok = QStringLiteral("200");
  const QList<QueueMicUser_s> alice{queued(kAlice, "Alice", 6)};
  emit hub_.sig_OnNotifyControlMic(QVariant::fromValue(queueNotice(kAlice, queue_mic_mode, 0, alice)), 0, ok);
  AnchorMicStartedNotify_s anchor{};
  anchor.user_id = kAlice;
  emit hub_.sig_OnNotifyAnchorMicStarted(QVariant::fromValue(anchor), 0, ok);
  micState(2, 0, 0);  // made before her grab
  ASSERT_NE(micAgent(), nullptr);
  EXPECT_EQ(status_.getMicStateInfo().currentFirstUpMicId, kAlice);
  EXPECT_EQ(queueNow(), QStringLiteral("queue %1 10001:0").arg(kRoom));

  // She starts her show: her picture plays in the first microphone's window.
  calls();
  emit hub_.sig_OnNotifyControlMic(QVariant::fromValue(queueNotice(kAlice, video_mode, 0, alice)), 0, ok);
  ASSERT_TRUE(waitUntil([&] { return engine_.count("Vy_playerStartVideo") > 0; }));
  const std::vector<std::string> made = calls();
  const auto player =
      std::find_if(made.begin(), made.end(), [](const std::string& c) { return c.rfind("Vy_playerCreate", 0) == 0; });
  ASSERT_NE(player, made.end());
  EXPECT_EQ(player->rfind("Vy_playerCreate 10001 3 0x10 ", 0), 0u) << *player;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Bob, a manager, grabs the microphone as he enters, before the room's microphone state is
// answered, and the server answers at once that he is queued: that answer reached no agent, and
// his buttons never said so. The grab waits for the agent made from the state.
TEST_F(RoomAgentMediaTest, AGrabAskedBeforeTheStateIsAnsweredQueuesTheUserInTheViews) {
  parts_.makeRole = nullptr;  // the roles of the process
  SHOW_USER_INFO bob;
  users_->getCurrentUserInfo(bob);
  bob.manageLevel = 4;
  users_->setCurrentUserInfo(bob);
  userIs(kBob, 4);
  agent_->slot_mediaServerInfo(QStringLiteral("127.0.0.1"), 9000);
  emit agent_->enterChannel(kRoom);
  emit agent_->sig_getMicStateInfo(kBob, kRoom);
  size_t answered = 0;
  const auto grabsSent = [this] {
    return korvo_.Read([](const std::vector<RecordedRequest>& calls) {
      return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const RecordedRequest& call) {
        return call.method == "ControlMicQueue" && call.As<ControlMicQueueRequest_s>().type == queue_mic_mode &&
               call.As<ControlMicQueueRequest_s>().action == 0;
      }));
    });
  };
  const auto serverAnswersGrabs = [&] {
    for (; answered < grabsSent(); ++answered) {
      ControlMicQueueResponse_s grab{};
      grab.uid = kBob;
      grab.channel_id = kRoom;
      grab.type = queue_mic_mode;
      grab.action = 0;
      emit hub_.sig_OnControlMicQueue(QVariant::fromValue(grab), 0, 0, QStringLiteral("200"));
    }
  };
  emit agent_->sendControlMicQueueRequest(queue_mic_mode, 0);
  serverAnswersGrabs();
  take();
  micState(2, 0, 0);
  ASSERT_NE(micAgent(), nullptr);
  serverAnswersGrabs();
  EXPECT_EQ(answered, 1u);
  EXPECT_TRUE(status_.isUserInMicList(kBob));
  const QStringList ui = take("ui");
  EXPECT_TRUE(ui.contains(QStringLiteral("ui grab 0 下麦 1 1"))) << ui.join('\n').toStdString();
  EXPECT_TRUE(ui.contains(QStringLiteral("ui voice 1 按F2说话"))) << ui.join('\n').toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The room's microphone state is never answered: the signalling client gives its request up
// (its answer timeout), and the grab held for the answer goes out all the same.
TEST_F(RoomAgentMediaTest, AGrabHeldForAStateNeverAnsweredGoesOutWhenTheStatesRequestFails) {
  agent_->slot_mediaServerInfo(QStringLiteral("127.0.0.1"), 9000);
  emit agent_->enterChannel(kRoom);
  emit agent_->sig_getMicStateInfo(kBob, kRoom);
  const auto sent = [this](const char* method) {
    return korvo_.Read([method](const std::vector<RecordedRequest>& calls) {
      int cseq = 0;
      for (const RecordedRequest& call : calls)
        if (call.method == method) cseq = call.cseq;
      return cseq;
    });
  };
  emit agent_->sendControlMicQueueRequest(queue_mic_mode, 0);
  EXPECT_EQ(sent("ControlMicQueue"), 0) << "held for the state's answer";
  const int stateCseq = sent("GetMicStateInfo");
  ASSERT_NE(stateCseq, 0);
  emit roomHub_.sig_requestFailed(0, stateCseq + 100, 0);  // another request's
  EXPECT_EQ(sent("ControlMicQueue"), 0);
  emit roomHub_.sig_requestFailed(0, stateCseq, 0);
  EXPECT_NE(sent("ControlMicQueue"), 0);
  EXPECT_TRUE(logged(QStringLiteral("the microphone state was not answered")));
}

// Bob left a room while its microphone state was asked and entered this one; the old room's
// answer comes after this room's ask. It is not this room's state: no agent is made of it, and
// the pushes kept meanwhile reach the agent made from this room's own answer.
TEST_F(RoomAgentMediaTest, AStateAnsweredForAnotherRoomIsDropped) {
  parts_.makeRole = nullptr;  // the roles of the process
  agent_->slot_mediaServerInfo(QStringLiteral("127.0.0.1"), 9000);
  emit agent_->enterChannel(kRoom);
  emit agent_->sig_getMicStateInfo(kBob, kRoom);
  const QString ok = QStringLiteral("200");
  AnchorMicStartedNotify_s anchor{};
  anchor.user_id = kAlice;
  emit hub_.sig_OnNotifyAnchorMicStarted(QVariant::fromValue(anchor), 0, ok);
  micState(2, kCarol, 3, kRoom + 1);
  EXPECT_EQ(micAgent(), nullptr);
  EXPECT_TRUE(logged(QStringLiteral("the state of room %1 came while in room %2").arg(kRoom + 1).arg(kRoom)));
  micState(2, 0, 0);
  ASSERT_NE(micAgent(), nullptr);
  EXPECT_EQ(status_.getMicStateInfo().channelId, kRoom);
  EXPECT_EQ(status_.getMicStateInfo().currentFirstUpMicId, kAlice) << "the kept push came after the answer";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(RoomAgentMediaTest, ViewsRequestsReachTheRoleOnlyWhenThereIsOne) {
  const struct {
    std::function<void()> request;
    QString reached;
  } rows[] = {
      {[this] { emit agent_->clickPreview(true); }, "role 2 clickPreview"},
      {[this] { emit agent_->clickAcceptLinkMic(false); }, "role 2 acceptLinkMic 0"},
      {[this] { emit agent_->openAudio(); }, "role 2 openAudio"},
      {[this] { emit agent_->closeAudio(); }, "role 2 closeAudio"},
      {[this] { emit agent_->setVolume(0); }, "role 2 setVolume"},
      {[this] { emit agent_->setMicVolume(40); }, "role 2 setMicVolume"},
      {[this] { emit agent_->showReportDlg(); }, "role 2 showReportWidget"},
      {[this] { emit agent_->reportHost(kAlice, "/e.jpg", 2, 1); }, "role 2 reportHost"},
      {[this] { emit agent_->recordMP4(true, "/r.mp4"); }, "role 2 recordMP4"},
      {[this] { emit hub_.sig_resetCurUserRole(); }, "make 2"},
  };
  for (const auto& row : rows) row.request();
  EXPECT_EQ(take(), QStringList()) << "no agent, nowhere";

  startMicAgent();
  for (const auto& row : rows) {
    take();
    row.request();
    EXPECT_TRUE(take().contains(row.reached)) << row.reached.toStdString();
  }
  MEDIA_INFO camera;
  camera.sMediaName = QStringLiteral("vy:cam:rgb24:640x480@30");
  emit agent_->saveMediaInfo(camera);
  AUDIO_INFO audio;
  audio.sSpeakerType = QStringLiteral("vy:speaker:1");
  emit agent_->saveAduioInfo(audio);
  MEDIA_INFO readCamera;
  settings_.readMediaInfo(readCamera);
  AUDIO_INFO readAudio;
  settings_.readAudioInfo(readAudio);
  EXPECT_EQ(readCamera.sMediaName, camera.sMediaName);
  EXPECT_EQ(readAudio.sSpeakerType, audio.sSpeakerType);

  // A manual reopen starts the agent's network check.
  emit agent_->manualReOpenMedia();
  clock_.advance(1000);
  EXPECT_EQ(resolver_.asked, 1);
}

TEST_F(RoomAgentMediaTest, MediaBreaksPauseDuringASignallingBreakAndComeBackAfterIt) {
  startMicAgent();
  int broken = 0;
  QObject::connect(agent_, &RoomAgent::sig_MediaNetBroken, agent_, [&broken] { ++broken; });
  // A break reaches the agent when its check then finds the network back.
  const auto rebuilt = [this] {
    clock_.advance(1000);
    if (!resolver_.pending) return false;
    resolver_.answer(true);
    return take("role").contains("role 2 mediaNetbroken");
  };

  emit hub_.sig_MediaNetBroken(true);
  EXPECT_TRUE(rebuilt());
  emit agent_->networkBreaks();
  emit hub_.sig_MediaNetBroken(true);
  emit agent_->mediaNetbroken(true);
  EXPECT_FALSE(rebuilt()) << "not during a signalling break";
  emit roomHub_.sig_onConnectHandler(-1, QStringLiteral("retry"), QString());
  emit hub_.sig_MediaNetBroken(true);
  EXPECT_FALSE(rebuilt()) << "a failed connect does not end the break";
  emit roomHub_.sig_onConnectHandler(0, QStringLiteral("ok"), QString());
  emit agent_->mediaNetbroken(true);
  EXPECT_TRUE(rebuilt()) << "again once the signalling connection is back";
  EXPECT_EQ(broken, 5) << "the views hear every break";
}

}  // namespace
