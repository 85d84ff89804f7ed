// The microphone agent over the recording engine with roles that record what they are handed:
// the door's routing, the media connection and what follows each result, the choice of the
// role, the state it is handed, the network check after a break, closing, and the queue it
// builds from the answers.
#include "mic/mic_mode_agent.h"
#include "device_scan_ahead.h"
#include "mic/base_mic_agent.h"
#include "mic_rig.h"

#include <QPointer>
#include <QRegularExpression>
#include <QThread>

#include <memory>
#include <vector>

namespace {

using namespace mic_rig;

// --- The door ----------------------------------------------------------------------------------

// Each operation kept as its name and values.
class RecordingDoor final : public BaseMicAgent {
 public:
  // The log belongs to the test and is held by reference, so it has to be declared before the door
  // and outlive it.
  RecordingDoor(RoomMicModeSigSender* hub, QStringList& log) : BaseMicAgent(hub), log_(log) {}

 protected:
  // The payload is left out of the log here and in the operations like it. The test sends an empty
  // one, and what it checks is the sequence number, the error and the message.
  void onGetMicUserList(const QVariant&, int cseq, int e, const QString& m) override {
    say("onGetMicUserList", cseq, e, m);
  }
  void onControlMenuMic(const QVariant&, int cseq, int e, const QString& m) override {
    say("onControlMenuMic", cseq, e, m);
  }
  void onNotifyMicControlMenu(const QVariant&, int e, const QString& m) override {
    say("onNotifyMicControlMenu", e, m);
  }
  void onNotifyAnchorMicStarted(const QVariant&, int e, const QString& m) override {
    say("onNotifyAnchorMicStarted", e, m);
  }
  void onControlMicQueue(const QVariant&, int cseq, int e, const QString& m) override {
    say("onControlMicQueue", cseq, e, m);
  }
  void onNotifyControlMic(const QVariant&, int e, const QString& m) override { say("onNotifyControlMic", e, m); }
  // This operation takes no sequence number although its signal carries one, which is why the row
  // that emits 9, -1, "408" expects just "-1 408".
  void onGetFreeVoiceUserList(const QVariant&, int e, const QString& m) override {
    say("onGetFreeVoiceUserList", e, m);
  }
  void onRequestFreeVoice(const QVariant&, int cseq, int e, const QString& m) override {
    say("onRequestFreeVoice", cseq, e, m);
  }
  void onNotifyForbidChannelMic(const QVariant&, int e, const QString& m) override {
    say("onNotifyForbidChannelMic", e, m);
  }
  void onNotifyForbidAnchorMic(const QVariant&, int e, const QString& m) override {
    say("onNotifyForbidAnchorMic", e, m);
  }
  void onNotifyVoiceUserChanged(const QVariant&, int e, const QString& m) override {
    say("onNotifyVoiceUserChanged", e, m);
  }
  void onNotifySetChannelInfo() override { say("onNotifySetChannelInfo"); }
  void onSetChannelManageUserInfo(quint64 u, int l) override { say("onSetChannelManageUserInfo", u, l); }
  void onNotifySetChannelManager(quint64 u, int l) override { say("onNotifySetChannelManager", u, l); }
  void onMediaServerInfo(const QString& h, int p) override { say("onMediaServerInfo", h, p); }
  void onGetAVServerInfoFail() override { say("onGetAVServerInfoFail"); }
  // The state is logged by its microphone mode alone, enough to show that the state sent is the
  // one that arrived.
  void onConnAVSrv(const QString& h, int p, const MicStateInfo& s) override {
    say("onConnAVSrv", h, p, s.currentMicMode);
  }
  void onMicStateArrived(const QString& h, int p, const MicStateInfo& s) override {
    say("onMicStateArrived", h, p, s.currentMicMode);
  }
  void onSetVolume(int v) override { say("onSetVolume", v); }
  void onSetMicVolume(int v) override { say("onSetMicVolume", v); }
  void onSaveAduioInfo(const AUDIO_INFO& i) override { say("onSaveAduioInfo", i.sMicType); }
  void onSaveMediaInfo(const MEDIA_INFO& i) override { say("onSaveMediaInfo", i.sMediaName); }
  // Window pointers are logged as set or not, since an address would make the expected text differ
  // from run to run.
  void onSaveHostWnd(void* w) override { say("onSaveHostWnd", w != nullptr); }
  void onSaveLinkerWnd(void* w) override { say("onSaveLinkerWnd", w != nullptr); }
  void onSaveGroupChatWnd(void* w) override { say("onSaveGroupChatWnd", w != nullptr); }
  void onSaveMicVolumeWnd(void* w) override { say("onSaveMicVolumeWnd", w != nullptr); }
  void onAcceptLinkMic(bool a) override { say("onAcceptLinkMic", a); }
  void onClickPreview(bool s) override { say("onClickPreview", s); }
  void onCloseAudio() override { say("onCloseAudio"); }
  void onOpenAudio() override { say("onOpenAudio"); }
  void onShowReportWidget() override { say("onShowReportWidget"); }
  void onReportHost(quint64 u, const QString& f, int t, int fl) override { say("onReportHost", u, f, t, fl); }
  void onRecordMP4(bool s, const QString& f) override { say("onRecordMP4", s, f); }
  void onRoomSrvBreaks() override { say("onRoomSrvBreaks"); }
  void onMediaNetbroken() override { say("onMediaNetbroken"); }
  void onManualReOpenMedia() override { say("onManualReOpenMedia"); }
  void onSaveMicStateInfo(const MicStateInfo& s) override { say("onSaveMicStateInfo", s.currentMicMode); }
  void closeRoomCloseMedia(quint64 c) override { say("closeRoomCloseMedia", c); }
  void onLogoutCloseMedia(quint64 c) override { say("onLogoutCloseMedia", c); }
  void onResetCurUserRole() override { say("onResetCurUserRole"); }
  void onUpdateMicUserInfo(quint64 u, const QString& n, int g) override { say("onUpdateMicUserInfo", u, n, g); }
  void onConnectHandler(int e, const QString& d, const QString& a) override { say("onConnectHandler", e, d, a); }

 private:
  template <typename... Values>
  void say(const char* operation, const Values&... values) {
    // The fold turns each value into text through QVariant and the words are joined by spaces. A
    // bool becomes "true" or "false" and an id its decimal digits, so
    // onSetChannelManageUserInfo(kBob, 4) is logged as "onSetChannelManageUserInfo 10002 4".
    QStringList words{QLatin1String(operation)};
    ((words << QVariant::fromValue(values).toString()), ...);
    log_ << words.join(QLatin1Char(' '));
  }
  QStringList& log_;
};

TEST(MicDoorTest, EverySignalReachesItsOperationWithItsValues) {
  testApp();
  QStringList log;
  RoomMicModeSigSender hub;
  RecordingDoor door(&hub, log);
  const QVariant none;
  const QString ok = QStringLiteral("200");
  MicStateInfo state;
  // A mode other than the zero of an empty state, so the rows ending in 2 show that the emitted
  // state was carried over.
  state.currentMicMode = 2;
  AUDIO_INFO audio;
  audio.sMicType = QStringLiteral("mic");
  MEDIA_INFO camera;
  camera.sMediaName = QStringLiteral("cam");
  const struct {
    std::function<void()> emitIt;
    const char* operation;
  } rows[] = {
      {[&] { emit hub.sig_OnGetMicUserList(none, 7, 0, ok); }, "onGetMicUserList 7 0 200"},
      {[&] { emit hub.sig_OnControlMenuMic(none, 7, -1, "404"); }, "onControlMenuMic 7 -1 404"},
      {[&] { emit hub.sig_OnNotifyMicControlMenu(none, 0, ok); }, "onNotifyMicControlMenu 0 200"},
      {[&] { emit hub.sig_OnNotifyAnchorMicStarted(none, 0, ok); }, "onNotifyAnchorMicStarted 0 200"},
      {[&] { emit hub.sig_OnControlMicQueue(none, 8, 0, ok); }, "onControlMicQueue 8 0 200"},
      {[&] { emit hub.sig_OnNotifyControlMic(none, 0, ok); }, "onNotifyControlMic 0 200"},
      {[&] { emit hub.sig_OnGetFreeVoiceUserList(none, 9, -1, "408"); }, "onGetFreeVoiceUserList -1 408"},
      {[&] { emit hub.sig_OnRequestFreeVoice(none, 9, 0, ok); }, "onRequestFreeVoice 9 0 200"},
      {[&] { emit hub.sig_OnNotifyForbidChannelMic(none, 0, ok); }, "onNotifyForbidChannelMic 0 200"},
      {[&] { emit hub.sig_OnNotifyForbidAnchorMic(none, 0, ok); }, "onNotifyForbidAnchorMic 0 200"},
      {[&] { emit hub.sig_OnNotifyVoiceUserChanged(none, 0, ok); }, "onNotifyVoiceUserChanged 0 200"},
      {[&] { emit door.sig_onGetOrModifyChannelInfo(); }, "onNotifySetChannelInfo"},
      {[&] { emit door.sig_onSetChannelManageUserInfo(kBob, 4); }, "onSetChannelManageUserInfo 10002 4"},
      {[&] { emit door.sig_onNotifySetChannelManager(kBob, 5); }, "onNotifySetChannelManager 10002 5"},
      {[&] { emit door.saveAVSrvIPPORT("127.0.0.1", 9100); }, "onMediaServerInfo 127.0.0.1 9100"},
      {[&] { emit door.getAVSrvIPPORTFailed(); }, "onGetAVServerInfoFail"},
      {[&] { emit door.connAVSrv("127.0.0.1", 9100, state); }, "onConnAVSrv 127.0.0.1 9100 2"},
      {[&] { emit door.micStateArrived("127.0.0.1", 9100, state); }, "onMicStateArrived 127.0.0.1 9100 2"},
      {[&] { emit door.setVolume(30); }, "onSetVolume 30"},
      {[&] { emit door.setMicVolume(40); }, "onSetMicVolume 40"},
      {[&] { emit door.saveAduioInfo(audio); }, "onSaveAduioInfo mic"},
      {[&] { emit door.saveMediaInfo(camera); }, "onSaveMediaInfo cam"},
      {[&] { emit door.saveHostWnd(kHostWindow); }, "onSaveHostWnd true"},
      {[&] { emit door.saveLinkerWnd(kLinkerWindow); }, "onSaveLinkerWnd true"},
      {[&] { emit door.saveGroupChatWnd(kGroupWindow); }, "onSaveGroupChatWnd true"},
      {[&] { emit door.saveMicVolumeWnd(nullptr); }, "onSaveMicVolumeWnd false"},
      {[&] { emit door.acceptLinkMic(true); }, "onAcceptLinkMic true"},
      {[&] { emit door.clickPreview(false); }, "onClickPreview false"},
      {[&] { emit door.closeAudio(); }, "onCloseAudio"},
      {[&] { emit door.openAudio(); }, "onOpenAudio"},
      {[&] { emit door.showReportWidget(); }, "onShowReportWidget"},
      {[&] { emit door.reportHost(kAlice, "/e.jpg", 2, 1); }, "onReportHost 10001 /e.jpg 2 1"},
      {[&] { emit door.recordMP4(true, "/r.mp4"); }, "onRecordMP4 true /r.mp4"},
      {[&] { emit door.roomSrvBreaks(); }, "onRoomSrvBreaks"},
      {[&] { emit door.mediaNetbroken(); }, "onMediaNetbroken"},
      {[&] { emit door.manualReOpenMedia(); }, "onManualReOpenMedia"},
      {[&] { emit door.saveMicStateInfo(state); }, "onSaveMicStateInfo 2"},
      {[&] { door.slot_closeRoom(kRoom); }, "closeRoomCloseMedia 20001"},
      {[&] { emit door.logoutCloseMedia(kRoom); }, "onLogoutCloseMedia 20001"},
      {[&] { emit door.resetCurUserRole(); }, "onResetCurUserRole"},
      {[&] { emit door.updateMicUserInfo(kBob, "Bob", 1); }, "onUpdateMicUserInfo 10002 Bob 1"},
      {[&] { emit door.sig_onConnectHandler(-1, "lost", "127.0.0.1:9000"); },
       "onConnectHandler -1 lost 127.0.0.1:9000"},
  };
  for (const auto& row : rows) {
    // Clearing before each row and comparing the whole list proves two things at once: the signal
    // reached its operation, and it reached no other one, nor the same one twice.
    log.clear();
    row.emitIt();
    EXPECT_EQ(log, QStringList{QLatin1String(row.operation)});
  }
  // Twice is twice.
  log.clear();
  emit door.mediaNetbroken();
  emit door.mediaNetbroken();
  EXPECT_EQ(log.size(), 2);
  // A replaced agent hears no more of the hub.
  door.disconnectHub();
  log.clear();
  // The hub's push has to leave no trace while the door's own signal still works, so the single
  // line expected covers both.
  emit hub.sig_OnNotifyControlMic(none, 0, ok);
  emit door.clickPreview(true);
  EXPECT_EQ(log, QStringList{"onClickPreview true"});
}

// --- The agent ----------------------------------------------------------------------------------

GetMicUserListResponse_s listRecord(quint64 channel, int count) {
  GetMicUserListResponse_s r{};
  r.channel_id = channel;
  r.count = count;
  return r;
}

// A count below zero means the number of users given. Any other value is put in the record as it
// is, so a test can claim 50 entries while carrying two.
QVariant queueAnswer(QList<QueueMicUser_s> users, int count = -1) {
  carried::GetMicUserListResponse_s answer;
  answer.record = listRecord(kRoom, count < 0 ? users.size() : count);
  answer.entries = users;
  return QVariant::fromValue(answer);
}

// As the tests use it, type 0 is video, 1 audio, 3 the queue, 4 the hold and 5 the ban. For type
// 3, action 0 grabs, 1 leaves and 2 goes on the microphone; queueControl(kBob, 3, 1) is Bob
// leaving.
QVariant queueControl(quint64 user, int type, int action) {
  ControlMicQueueResponse_s r{};
  r.uid = user;
  r.channel_id = kRoom;
  r.type = type;
  r.action = static_cast<uint64_t>(action);
  return QVariant::fromValue(r);
}

class MicAgentTest : public MicRig {
 protected:
  // The usual scene: Bob is the user and Alice has the first microphone with media 3, which is
  // video (1) and audio (2) together.
  MicAgentTest() {
    userIs(kBob);
    stateIs(kAlice, 3);
  }
  // Runs before the rig's members are destroyed, so the agent goes while the hub, engine and
  // settings it was given still exist.
  ~MicAgentTest() override { delete agent_; }

  // Built on first use, so a test can set the user's level, the queue or an engine failure
  // beforehand and have the agent start from them. Whoever deletes the agent must also null
  // agent_, or the next call returns a dangling pointer.
  MicModeAgent& agent() {
    if (agent_ == nullptr) agent_ = new MicModeAgent(agentParts(), QThread::currentThread());
    return *agent_;
  }
  // A state as the room agent hands it (not stored).
  static MicStateInfo handed(quint64 first, int firstMedia) {
    // The link fields keep their defaults, so a test that needs a link or other values sets them
    // on the returned copy.
    MicStateInfo state;
    state.channelId = kRoom;
    state.currentMicMode = 2;
    state.currentFirstUpMicId = first;
    state.firstIdMediaState = firstMedia;
    return state;
  }
  // Takes down what an earlier connect left: the speaker first, then the group chat room, then the
  // chat itself. Clearing the in-room mark puts the agent outside the room again, so a count of
  // Vy_enterRoom starts from there.
  void freshGroupChat() {
    speaker_.destroySpeaker();
    speaker_.leaveRoom();
    speaker_.destroy();
    media_.setInRoom(kRoom, false);
  }

  MicModeAgent* agent_ = nullptr;
};

TEST_F(MicAgentTest, EachConnectResultLeadsOnItsOwnWay) {
  const struct {
    const char* what;
    std::function<void()> arrange;
    // Names the expected outcome: 0 connected, 1 no group chat, 2 a group chat without a speaker,
    // 3 the server refused. In the first three the room is still entered and its queue asked.
    int result;
    QStringList room;
    bool entered;
  } rows[] = {
      {"connected", [] {}, 0, {"room connected 1", "room get-queue"}, true},
      {"no group chat window: the room plays without free voice",
       [this] { settings_.setGroupChatWnd(nullptr); },
       1,
       {"room connected 1", "room get-queue"},
       true},
      {"the group chat is refused",
       [this] { engine_.setResult("Vy_groupChatCreate", -1); },
       1,
       {"room connected 1", "room get-queue"},
       true},
      {"no microphone for the speaker",
       [this] { engine_.setDevices(RecordingEngine::Devices::Capture, {}); },
       2,
       {"room connected 1", "room get-queue"},
       true},
      {"the server refuses: the room shows its state and queue, and the failure",
       [this] { engine_.setResult("Vy_serverConnect", -1); },
       3,
       {"room connected 0", "room get-queue"},
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Has to come before arrange(), because it resets the engine and would wipe out the failure
    // that the row sets up.
    MicRig::engine_.startOver();
    row.arrange();
    delete agent_;
    agent_ = nullptr;
    freshGroupChat();
    // With an empty state stored, the channel id checked further down can have come just from the
    // state handed in the signal.
    status_.setMicStateInfo(MicStateInfo());
    take();
    emit agent().connAVSrv(QStringLiteral("ignored"), 1, handed(kAlice, 3));
    const QStringList room = take("room");
    EXPECT_EQ(room, row.room);
    const std::vector<std::string> all = calls();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Vy_enterRoom 20001 0"), row.entered ? 1 : 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Vy_serverConnect 10002 127.0.0.1 9100"), 1)
        << "the saved address, not the one in the signal";
    const QStringList ui = take("ui");
    EXPECT_EQ(status_.getMicStateInfo().channelId, kRoom);
    if (row.result == 3) {
      // The failure has to be the last thing shown; a later stack line would cover it with another
      // page.
      EXPECT_EQ(ui.last(), "ui stack 4 0");
    } else {
      EXPECT_TRUE(ui.contains("ui stack 1 0"));
      EXPECT_EQ(status_.getMicStateInfo().channelId, kRoom);
    }
    // The two rows with result 1 part here. Without a window no group chat is tried and the agent
    // counts as connected, while a refused group chat leaves it reporting false, although the room
    // was entered.
    EXPECT_EQ(agent().isMediaServerConnected(),
              row.result == 0 || row.result == 2 || QLatin1String(row.what).startsWith(QLatin1String("no group chat")));
    // Puts back the window and the microphone that two of the rows take away. Without the window,
    // the row for a refused group chat would take the way of the missing one.
    settings_.setGroupChatWnd(kGroupWindow);
    engine_.setDevices(RecordingEngine::Devices::Capture, {"vy:mic:tone:440"});
  }
  EXPECT_TRUE(logged("MicModeAgent::connectMediaServ()-->GroupChatWnd isnull."));
  EXPECT_TRUE(logged("MicModeAgent::connectMediaServ()-->CreateGroupSpeaker error"));
  EXPECT_TRUE(logged("MicModeAgent::connectMediaServ()-->Connect MediaServer error"));
}

// A refused first connect is tried again as the network check does after a reopen: once the
// host resolves and signalling is up, the server is connected, the room entered and the role
// builds its players.
TEST_F(MicAgentTest, ARefusedFirstConnectIsTriedAgainByTheNetworkCheck) {
  // Set before the agent connects, so the first attempt fails; the result is put right below, and
  // what follows is the network check's own retry.
  engine_.setResult("Vy_serverConnect", -1);
  freshGroupChat();
  agent();
  take();
  emit agent().connAVSrv(QStringLiteral("ignored"), 1, handed(kAlice, 3));
  EXPECT_EQ(take("room"), (QStringList{"room connected 0", "room get-queue"}));
  // After a refusal the role is told nothing, because there is no connection yet on which it could
  // build players.
  EXPECT_EQ(take("role"), QStringList());
  engine_.setResult("Vy_serverConnect", 0);
  // One second is one tick of the check, which starts a look-up; the answer then lets the rebuild
  // go ahead.
  clock_.advance(1000);
  resolver_.answer(true);
  // The queue was already asked for after the refusal, so the retry reports the connection and
  // does not ask again.
  EXPECT_EQ(take("room"), (QStringList{"room connected 1"}));
  EXPECT_TRUE(take("role").contains("role 2 manualReOpenMedia"));
  const std::vector<std::string> all = calls();
  // Two connects, the refused one and the retry, but a single entry: the room is entered after a
  // connect that succeeded.
  EXPECT_EQ(std::count(all.begin(), all.end(), "Vy_serverConnect 10002 127.0.0.1 9100"), 2);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Vy_enterRoom 20001 0"), 1);
  EXPECT_TRUE(agent().isMediaServerConnected());
}

// While the device lists are still scanned ahead, the group chat's speaker waits for the scan
// (the room does not). One agent's room is closed and another agent retired meanwhile: their
// speakers are dropped, so that none is made for a room that is gone or after the engine ended.
// The speakers of a first connect and of a reopen are refused once the lists are known, and
// each way tells it as it tells a refusal found at once.
TEST_F(MicAgentTest, SpeakersLeftForTheDeviceScanGoWithTheirRoomAndARefusalFoundThenIsTold) {
  // Holds the scan inside the engine's microphone list. Waiting for that call makes sure that the
  // scan has begun, so the agents below meet it running and not finished.
  engine_.hold("Vy_getAudioMicDeviceList");
  DeviceScanAhead::afterEngineLoad(QThread::currentThread());
  ASSERT_TRUE(engine_.waitForCalls("Vy_getAudioMicDeviceList", 1));
  ASSERT_TRUE(DeviceScanAhead::instance()->running());
  freshGroupChat();
  std::vector<std::unique_ptr<MicModeAgent>> agents;
  // The three connect at once and each leaves a speaker waiting. The first will have its room
  // closed, the second will be retired and the third is left alone.
  for (int i = 0; i < 3; ++i) {
    agents.push_back(std::make_unique<MicModeAgent>(agentParts(), QThread::currentThread()));
    emit agents.back()->connAVSrv(QStringLiteral("ignored"), 1, handed(kAlice, 3));
  }
  // The fourth comes by the other way, a manual reopen that goes through the network check, so its
  // refusal is logged by different code.
  auto reopened = std::make_unique<MicModeAgent>(agentParts(), QThread::currentThread());
  emit reopened->manualReOpenMedia();
  clock_.advance(MicModeAgent::kCheckIntervalMs);
  resolver_.answer(true);
  EXPECT_EQ(engine_.count("Vy_groupChatCreateSpeaker"), 0) << "not before the scan ends";

  agents[0]->slot_closeRoom(kRoom);
  agents[1]->retire();
  // Set while the scan is still held, so that the speakers made after it meet the refusal. Letting
  // the scan go first would leave it to chance which result they get.
  engine_.setResult("Vy_groupChatCreateSpeaker", -1);
  engine_.letGo("Vy_getAudioMicDeviceList");
  // Waits until the scan reports its end, by which time the speakers left waiting have been tried.
  ASSERT_TRUE(waitUntil([] { return !DeviceScanAhead::instance()->running(); }));
  // Four were waiting and two were dropped with their agents, which leaves two attempts; a third
  // would be a speaker for a closed room or a retired agent.
  EXPECT_EQ(engine_.count("Vy_groupChatCreateSpeaker"), 2) << "the first connect's and the reopen's";
  EXPECT_TRUE(logged("MicModeAgent::onConnAVSrv():no group chat speaker; the room plays without free voice."));
  EXPECT_TRUE(logged("重连媒体服务器,createSpeaker失败！"));
}

TEST_F(MicAgentTest, AStateIsStoredShownEnteredThenTheQueueAsked) {
  // Every value differs from the default, so each line shown to the views can be told from one
  // drawn from an empty state. Media 2 is audio alone, which brings up stack 3 instead of the
  // video's stack 1.
  MicStateInfo s = handed(kAlice, 2);
  s.anchorRemainMicTime = 90;
  s.controlMicState = true;
  s.forbidMicState = true;
  s.currentLinkMicMode = false;
  status_.setMicStateInfo(MicStateInfo());
  agent();
  take();
  // Reading the calls also empties the record, so the exact comparison at the end sees what saving
  // the state did and nothing from building the agent.
  calls();
  emit agent().saveMicStateInfo(s);
  EXPECT_EQ(status_.getMicStateInfo().anchorRemainMicTime, 90);
  // The whole list is compared, order included: the views have the state before the queue is asked
  // for, so the answer finds them already showing it.
  EXPECT_EQ(take(), (QStringList{"ui time-label 1 1 90", "ui grab 1 抢麦 0 1", "ui forbid 0 开麦 0 1", "ui mode 2",
                                 "ui linker 0", "ui stack 3 0", "room get-queue"}));
  const std::vector<std::string> entered = {"Vy_enterRoom 20001 0"};
  EXPECT_EQ(calls(), entered) << "no group chat yet: its room is not entered";
}

TEST_F(MicAgentTest, TheRoleFollowsLevelsTheFirstMicrophoneAndTheLink) {
  // Goes through agent(), so after agent_ is deleted and nulled the next question builds a new
  // agent that picks its role from the level and state of that moment.
  const auto roleNow = [this] { return agent().getRoleKind(); };
  userIs(kBob, 3);
  // Level 3 is still audience and level 4 is already a manager, so the two checks here stand on
  // both sides of the border.
  EXPECT_EQ(roleNow(), AudienceRole);
  EXPECT_EQ(take(), (QStringList{"make 2", "ui role 2", "ui control-before 0", "ui forbid-before 0"}));
  delete agent_;
  agent_ = nullptr;
  userIs(kBob, 4);
  queueIs({{kAlice, 2}});  // a first microphone whose time he may hold
  take();
  EXPECT_EQ(roleNow(), ManagerRole);
  EXPECT_EQ(take("ui"), (QStringList{"ui role 3", "ui control-before 1", "ui forbid-before 1"}));

  // Grabbing an empty queue puts him on the first microphone, which makes him the anchor; his
  // video answer goes to that anchor.
  userIs(kBob, 0);
  // With no queue and no first microphone, the grab leaves him alone in the queue, and that is
  // what makes him first.
  queueIs({});
  stateIs(0, 0);
  emit hub_.sig_OnControlMicQueue(queueControl(kBob, 3, 0), 1, 0, "200");
  EXPECT_EQ(status_.getMicStateInfo().currentFirstUpMicId, kBob);
  EXPECT_EQ(roleNow(), AnchorRole);
  // Drops the lines of the change of role, so the check below sees just who got the video answer.
  take();
  emit hub_.sig_OnControlMicQueue(queueControl(kBob, 0, 0), 1, 0, "200");
  EXPECT_EQ(roleNow(), AnchorRole);
  EXPECT_EQ(take("role"), QStringList{"role 0 onControlMicQueue"}) << "the anchor gets the answer";
  // Leaving the microphone makes him audience again.
  queueIs({{kBob, 2}});
  emit hub_.sig_OnControlMicQueue(queueControl(kBob, 3, 1), 1, 0, "200");
  EXPECT_EQ(roleNow(), AudienceRole);
  EXPECT_TRUE(take("ui").contains("ui voice 0 当前模式不能说话"));

  // A grab with others queued leaves the first microphone as it was.
  stateIs(kAlice, 3);
  // With Alice already queued, Bob's grab puts him second; the first microphone stays hers and his
  // role does not change to the anchor's.
  queueIs({{kAlice, 2}});
  emit hub_.sig_OnControlMicQueue(queueControl(kBob, 3, 0), 1, 0, "200");
  EXPECT_EQ(status_.getMicStateInfo().currentFirstUpMicId, kAlice);

  // The link user: a preview makes him the partner; accepting too; refusing makes him audience.
  stateIs(kAlice, 3, kBob, 0);
  // Being named in the state as the link user is not enough to make him the partner; his preview
  // or his acceptance is.
  emit agent().clickPreview(true);
  EXPECT_EQ(roleNow(), LinkMicPartnerRole);
  // The agent passes the refusal on without choosing a role again. What ends the partner's role
  // further down is the room's unlink push.
  emit agent().acceptLinkMic(false);
  EXPECT_EQ(roleNow(), LinkMicPartnerRole) << "a refusal only goes to the role";
  emit agent().acceptLinkMic(true);
  EXPECT_EQ(roleNow(), LinkMicPartnerRole);
  EXPECT_TRUE(take("role").contains("role 1 acceptLinkMic 1"));
  // An unlink aimed at him ends it.
  carried::MicControlMenuNotify_s unlink;
  // The target matters: action 1 is the unlink, and it ends his role because it names him in this
  // room.
  unlink.record.to_uid = kBob;
  unlink.record.channel_id = kRoom;
  unlink.record.action_ = 1;
  emit hub_.sig_OnNotifyMicControlMenu(QVariant::fromValue(unlink), 0, "200");
  EXPECT_EQ(roleNow(), AudienceRole);
  // A new level for him picks the role again.
  emit agent().sig_onSetChannelManageUserInfo(kBob, 5);
  EXPECT_EQ(roleNow(), ManagerRole);
  // Carol's level 0 would make an audience member of Bob if the agent took it for his own, so his
  // staying a manager shows that the id is compared.
  emit agent().sig_onNotifySetChannelManager(kCarol, 0);
  EXPECT_EQ(roleNow(), ManagerRole) << "another user's level";
  // His role reset (the queue he held ended under him) is his level's again, and his voice
  // button says what that role may do.
  queueIs({});
  take();
  emit agent().resetCurUserRole();
  EXPECT_EQ(roleNow(), AudienceRole);
  EXPECT_TRUE(take("ui").contains("ui voice 0 当前模式不能说话"));
}

// Fields not set are zero, the rose total among them, which is where the "room flowers 0" expected
// later comes from.
AnchorMicStartedNotify_s anchorStarted(quint64 anchor) {
  AnchorMicStartedNotify_s push{};
  push.user_id = anchor;
  return push;
}

// The first microphone that becomes his is the anchor's at once, whichever of the room's
// answers and notices tells it: what he does next acts in the anchor's role (his show started
// without a preview sends his audio at once, which his level's role would ask as free voice).
// His level's role is still told first (a grab's it follows: it queues him and sends him on),
// and a microphone that is not his leaves him that role.
TEST_F(MicAgentTest, TheFirstMicrophoneThatBecomesHisIsTheAnchorsAtOnce) {
  // Returns a function instead of emitting at once, because the table is built before any row has
  // its agent, queue and state.
  const auto answer = [this](int action) {
    return [this, action] { emit hub_.sig_OnControlMicQueue(queueControl(kAlice, 3, action), 1, 0, "200"); };
  };
  const auto started = [this](quint64 anchor) {
    return [this, anchor] {
      emit hub_.sig_OnNotifyAnchorMicStarted(QVariant::fromValue(anchorStarted(anchor)), 0, "200");
    };
  };
  const struct {
    const char* what;
    std::vector<quint64> queue;  // as it stands before
    // The first microphone stored before the row is told, 0 for nobody. It can differ from the
    // head of the queue: in "his going on alone" he is queued but not yet first.
    quint64 first;
    std::function<void()> tell;
    // The role after the telling. He becomes the anchor where the first microphone ends up his,
    // and stays his level's manager where it is Bob's.
    int role;
  } rows[] = {
      {"his grab of the empty queue", {}, 0, answer(0), AnchorRole},
      {"his grab, its push first", {kAlice}, kAlice, answer(0), AnchorRole},
      {"his going on alone", {kAlice}, 0, answer(2), AnchorRole},
      {"the room's notice that he is first now", {kAlice, kBob}, kAlice, started(kAlice), AnchorRole},
      {"his grab behind another's first microphone", {kBob}, kBob, answer(0), ManagerRole},
      {"the room's notice of another's start", {kBob}, kBob, started(kBob), ManagerRole},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    delete agent_;
    agent_ = nullptr;
    // Level 6 makes him a manager, so each row starts in role 3 and a change to role 0 can come
    // just from what the row tells.
    userIs(kAlice, 6);
    MicUserList queue;
    queue.channelId = kRoom;
    for (const quint64 id : row.queue) {
      MicUserInfo user;
      user.uid = id;
      queue.users << user;
    }
    status_.setMicUserList(queue);
    stateIs(row.first, 0);
    // Builds the agent before anything is told, so that a manager's role exists to hear it; the
    // take() then drops the lines of its making.
    agent();
    take();
    row.tell();
    const QStringList told = take("role");
    // The pattern matches handlers whose names begin with "on", so a retire or an openAudio line
    // does not count. Exactly one means that the old role heard the answer or notice once, before
    // it was replaced.
    EXPECT_EQ(told.filter(QRegularExpression("^role 3 on")).size(), 1) << "his level's role is told: it queues him";
    EXPECT_EQ(agent().getRoleKind(), row.role);
    take();
    // Opening the audio goes to whichever role is in place now. "role 0 openAudio" after his grab
    // shows that the change was complete before his next click, with nothing left waiting.
    emit agent().openAudio();
    EXPECT_EQ(take("role"), QStringList{QStringLiteral("role %1 openAudio").arg(row.role)});
  }
  // The anchor's role is kept, with what it runs, when the room tells it again and when he goes
  // on.
  stateIs(kAlice, 3);
  // The last row left him a manager, so this first notice is what makes him the anchor; the take()
  // after it clears the lines of that change.
  emit hub_.sig_OnNotifyAnchorMicStarted(QVariant::fromValue(anchorStarted(kAlice)), 0, "200");
  ASSERT_EQ(agent().getRoleKind(), AnchorRole);
  take();
  emit hub_.sig_OnNotifyAnchorMicStarted(QVariant::fromValue(anchorStarted(kAlice)), 0, "200");
  emit hub_.sig_OnControlMicQueue(queueControl(kAlice, 3, 2), 1, 0, "200");
  // No line for making or retiring a role appears, so the second notice and the answer went to the
  // same object. A replacement here would end the media that role is running.
  EXPECT_EQ(take(), (QStringList{"room flowers 0", "role 0 onNotifyAnchorMicStarted", "role 0 onControlMicQueue"}));
}

// Alice, a manager of her own room, grabs its empty queue and starts her show at once, without a
// preview: her audio is asked as the anchor's, and the server's answers host her video and audio.
TEST_F(MicAgentTest, AManagerWhoGrabsTheEmptyQueueStartsHerShowAsItsAnchor) {
  userIs(kAlice, 6);
  queueIs({});
  stateIs(0, 0);
  MicAgentParts parts = agentParts();
  // With no factory given, the agent makes its real roles instead of the recording ones. The test
  // therefore reads the room's requests, the engine's calls and the views, not "role" lines.
  parts.makeRole = nullptr;  // the roles themselves
  // Stored in agent_ so that agent() returns this one and the fixture deletes it.
  agent_ = new MicModeAgent(parts, QThread::currentThread());
  take();
  emit hub_.sig_OnControlMicQueue(queueControl(kAlice, 3, 0), 1, 0, "200");
  EXPECT_EQ(take("room"), QStringList{"room queue 3 2"}) << "queued, she goes on";
  // The room's two pushes follow in turn: the queue with her in it, then the notice that she has
  // started. After the second the views offer her the control of her time.
  emit hub_.sig_OnNotifyControlMic(QVariant::fromValue(queueNotice(kAlice, 3, 0, {queued(kAlice, "Alice", 6)})), 0,
                                   "200");
  emit hub_.sig_OnNotifyAnchorMicStarted(QVariant::fromValue(anchorStarted(kAlice)), 0, "200");
  EXPECT_TRUE(take("ui").contains("ui control 1 控麦 1 1")) << "the time of her microphone is hers to hold";
  take();

  // 开始直播: the window asks for her video itself, and for her audio through her role.
  emit agent().openAudio();
  // Type 1 with action 0 is a request for audio through the queue, the anchor's way; a manager's
  // role would have asked for free voice instead.
  EXPECT_EQ(take("room"), QStringList{"room queue 1 0"});
  calls();
  emit hub_.sig_OnControlMicQueue(queueControl(kAlice, 0, 0), 1, 0, "200");
  emit hub_.sig_OnControlMicQueue(queueControl(kAlice, 1, 0), 1, 0, "200");
  const std::vector<std::string> all = calls();
  // Matches by prefix, so the arguments do not matter, and counts, so a host started twice fails
  // as surely as one not started.
  for (const char* step : {"Vy_hostStartVideo", "Vy_hostStartAudio"})
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [step](const std::string& c) { return c.rfind(step, 0) == 0; }), 1)
        << step;
  // Video adds 1 and audio adds 2, so 3 means that both answers were taken in and the second did
  // not overwrite the first.
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 3);
  EXPECT_TRUE(take("ui").contains("ui voice 1 自由发言"));
  // The real roles started a real host in the players, which is ended here while the engine and
  // the agent are still there.
  players_.destroyHost();
}

// A role replaced from inside one of its own operations lives until that operation returns.
TEST_F(MicAgentTest, ARoleReplacedInsideItsOwnOperationFinishesIt) {
  agent();
  // A QPointer turns null by itself when its object is deleted, so it can be asked afterwards
  // whether the first role is gone without touching freed memory.
  QPointer<IMicModeAgentImpl> first = agent().role();
  // Runs in the middle of the role's operation and replaces the role, while the call that led
  // there is still on the stack.
  inside_ = [this] { emit agent().resetCurUserRole(); };
  emit hub_.sig_OnGetMicUserList(queueAnswer({queued(kAlice)}), 1, 0, "200");
  // Cleared at once, or a later operation of the new role would reset the role again.
  inside_ = nullptr;
  const QStringList roles = take("role");
  EXPECT_TRUE(roles.contains("role 2 retire"));
  // "retire" shows that the role was replaced during the call and "done" that the call still ran
  // to its end on the old object. Deleting it straight away would have left the operation running
  // on freed memory.
  EXPECT_TRUE(roles.contains("role 2 createPlayerMedia done"));
  EXPECT_NE(agent().role(), first.data());
  // No event loop runs here, so the deferred deletions are delivered by hand; until then the old
  // role is still alive.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull()) << "deleted once it returned";
}

TEST_F(MicAgentTest, TheQueueAnswerBuildsEntriesAndStartsThePlayers) {
  const struct {
    const char* what;
    bool link;
    // Media counts video as 1 and audio as 2, for the first microphone here and for the link user
    // in the next field.
    int firstMedia;
    int linkMedia;
    // Each entry is the user and his media state. Alone, audio gives 2 and video without audio
    // gives 0. In a link, both give 8, video alone gives 9, and anything else gives 0, the same
    // for both partners.
    const char* queue;
  } rows[] = {
      {"alone, both", false, 3, 0, "queue 20001 10001:2,10002:0,10003:0"},
      {"alone, audio", false, 2, 0, "queue 20001 10001:2,10002:0,10003:0"},
      {"alone, video", false, 1, 0, "queue 20001 10001:0,10002:0,10003:0"},
      {"alone, nothing", false, 0, 0, "queue 20001 10001:0,10002:0,10003:0"},
      {"linked, both", true, 3, 3, "queue 20001 10001:8,10002:0,10003:8:link"},
      {"linked, video", true, 1, 1, "queue 20001 10001:9,10002:0,10003:9:link"},
      {"linked, audio", true, 2, 2, "queue 20001 10001:0,10002:0,10003:0:link"},
      {"linked, nothing", true, 0, 0, "queue 20001 10001:0,10002:0,10003:0:link"},
  };
  agent();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    stateIs(kAlice, row.firstMedia, row.link ? kCarol : 0, row.linkMedia);
    take();
    // The same three users every time, so the differences between the rows come from the stored
    // state, not from the answer.
    emit hub_.sig_OnGetMicUserList(queueAnswer({queued(kAlice, " Alice "), queued(kBob), queued(kCarol)}), 1, 0, "200");
    EXPECT_EQ(queueNow(), QLatin1String(row.queue));
    const QStringList lines = take();
    // Tests for the video part, set in 1 and 3. Players are made for audio alone too, but the
    // video page, stack 1, is shown just when there is video.
    const bool video = row.firstMedia == 1 || row.firstMedia == 3;
    EXPECT_EQ(lines.contains("role 2 createPlayerMedia"), row.firstMedia != 0) << "her video or her voice alone";
    EXPECT_EQ(lines.contains("ui stack 1 0"), video);
    // Free voice is asked for last, once the queue is stored and the players have been started.
    EXPECT_EQ(lines.last(), "room get-free-voice");
  }
  MicUserList queue;
  status_.getMicUserList(queue);
  EXPECT_EQ(queue.users.first().calias, QStringLiteral("Alice")) << "trimmed";

  // One user: no link can stand.
  stateIs(kAlice, 3, kCarol, 3);
  emit hub_.sig_OnGetMicUserList(queueAnswer({queued(kAlice)}), 1, 0, "200");
  EXPECT_FALSE(status_.getMicStateInfo().currentLinkMicMode);
  EXPECT_EQ(status_.getMicStateInfo().currentLinkMicId, 0u);
  // A count field above the entries carried: the entries count.
  emit hub_.sig_OnGetMicUserList(queueAnswer({queued(kAlice), queued(kBob)}, 50), 1, 0, "200");
  EXPECT_EQ(queueNow(), "queue 20001 10001:2,10002:0");

  // An empty queue empties the views and asks nothing more.
  take();
  emit hub_.sig_OnGetMicUserList(queueAnswer({}), 1, 0, "200");
  // The comparison is exact, so it also shows that no free voice list is asked for and no player
  // is started.
  EXPECT_EQ(take(), (QStringList{"ui time-label 0 0 0", "ui control 1 控麦 0 1", "ui queue 20001 ", "ui stack 0 0"}));
}

// The device lists go to the views once a process: at the first queue answer, failed or not.
TEST_F(MicAgentTest, TheDeviceListsAreShownOnceEvenAfterAFailedAnswer) {
  agent();
  take();
  // The worst answer, with neither a record nor success. The lists come from the engine and not
  // from the answer, so the failure must not hold them back.
  emit hub_.sig_OnGetMicUserList(QVariant(), 1, -1, "408");
  EXPECT_EQ(take(), (QStringList{"ui cameras vy:cam:yuy2:480x360@30:id=10001", "ui mics vy:mic:tone:440",
                                 "ui speakers vy:speaker:0|vy:speaker:1"}));
  EXPECT_TRUE(logged("MicModeAgent::onGetMicUserList--> err_no=-1,err_msg=408"));
  emit hub_.sig_OnGetMicUserList(queueAnswer({}), 1, 0, "200");
  // Joined into one text so that the word is found wherever it stands in a line; this answer does
  // reach the views, but without the lists.
  EXPECT_FALSE(take("ui").join(' ').contains("cameras"));
}

// A refused queue request lets its button be pressed again, except video and audio.
TEST_F(MicAgentTest, ARefusedQueueRequestReenablesItsButton) {
  queueIs({{kAlice, 2}});
  agent();
  take();
  // Types 0 and 1, video and audio, expect no line at all; 3, 4 and 5 each give back their own
  // button.
  const struct {
    int type;
    QStringList ui;
  } rows[] = {{0, {}}, {1, {}}, {3, {"ui grab-before 1"}}, {4, {"ui control-before 1"}}, {5, {"ui forbid-before 1"}}};
  for (const auto& row : rows) {
    emit hub_.sig_OnControlMicQueue(queueControl(kBob, row.type, 0), 1, -1, "403");
    EXPECT_EQ(take(), row.ui) << row.type;
  }
  // The pair in brackets is the type and action of the refused request, read from the record that
  // came with the error.
  EXPECT_TRUE(logged("MicModeAgent::onControlMicQueue()-->error,err_no=-1,err_msg:403（3，0）"));
  // Empties the log so that the check below covers the answer without a record and not the rows
  // before it.
  lines_.clear();
  emit hub_.sig_OnControlMicQueue(QVariant(), 1, -1, "403");
  EXPECT_TRUE(lines_.all().isEmpty()) << "no record, no line";
}

// The network check: a tick each second, one look-up at a time, and the rebuild once the host
// resolves and the signalling connection is back.
TEST_F(MicAgentTest, TheNetworkCheckWaitsForTheHostAndTheSignallingConnection) {
  agent();
  take();
  emit agent().mediaNetbroken();
  // Stops one millisecond short of the tick: a look-up at 999 would mean that the check asks at
  // once or too early.
  clock_.advance(999);
  EXPECT_EQ(resolver_.asked, 0);
  clock_.advance(1);
  EXPECT_EQ(resolver_.asked, 1);
  // Three more ticks pass with the first look-up unanswered. A slow name server must not pile up
  // requests.
  clock_.advance(3000);
  EXPECT_EQ(resolver_.asked, 1) << "one look-up at a time";
  resolver_.answer(false);
  EXPECT_TRUE(logged("检测网络连接--未连接！"));
  // Marks signalling as down, so the next look-up succeeds and still leads nowhere; the check has
  // to go on ticking instead of giving up.
  emit agent().sig_onConnectHandler(-1, "down", "");
  clock_.advance(1000);
  resolver_.answer(true);
  EXPECT_EQ(take("role"), QStringList()) << "the signalling connection is still down";
  emit agent().sig_onConnectHandler(0, "up", "");
  clock_.advance(1000);
  resolver_.answer(true);
  EXPECT_EQ(take("role"), (QStringList{"role 2 mediaNetbroken"}));
  clock_.advance(5000);
  // The three are the failed look-up, the one answered while signalling was down and the one that
  // led to the rebuild. Five more seconds add none, so the check ends with its success.
  EXPECT_EQ(resolver_.asked, 3) << "the check stopped";
}

TEST_F(MicAgentTest, AManualReopenReconnectsEntersAndHandsOnOrShowsTheFailure) {
  const struct {
    const char* what;
    // The engine function to refuse, or an empty text for none, which is what the test on its
    // first character below tells apart.
    const char* failing;
    QStringList ui;
    // Whether the role gets the reopen and the room is entered. Losing the group chat still allows
    // both, with stack 0 shown, while a refused server stops them and shows stack 4.
    bool handedOn;
  } rows[] = {
      {"reconnected", "", {}, true},
      {"without a group chat", "Vy_groupChatCreate", {"ui stack 0 0"}, true},
      {"the server refuses", "Vy_serverConnect", {"ui stack 4 0"}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    engine_.startOver();
    if (*row.failing) engine_.setResult(row.failing, -1);
    // The same agent serves all three rows, so the group chat and the in-room mark left by the row
    // before have to be cleared for the reopen to start afresh.
    freshGroupChat();
    agent();
    take();
    emit agent().manualReOpenMedia();
    clock_.advance(1000);
    resolver_.answer(true);
    EXPECT_EQ(take("ui"), row.ui);
    EXPECT_EQ(take("role").contains("role 2 manualReOpenMedia"), row.handedOn);
    const std::vector<std::string> all = calls();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Vy_enterRoom 20001 0"), row.handedOn ? 1 : 0);
  }
}

// Leaving the room stops the check and empties the views' queue before the role closes.
TEST_F(MicAgentTest, ClosingEmptiesTheQueueBeforeTheRoleCloses) {
  agent();
  queueIs({{kAlice, 2}});
  // Starts the check on purpose, so that closing has something to stop.
  emit agent().mediaNetbroken();
  take();
  agent().slot_closeRoom(kRoom);
  // The order counts: the views let go of the queue first, and then the role closes its media.
  EXPECT_EQ(take(), (QStringList{"ui queue 0 ", "role 2 closeRoomCloseMedia"}));
  // Five ticks' worth of time; a check still running would have asked the resolver and could
  // reopen media for a room already left.
  clock_.advance(5000);
  EXPECT_EQ(resolver_.asked, 0) << "no check after closing";
}

TEST_F(MicAgentTest, AnchorPushesUserChangesAndSettingsReachWhereTheyBelong) {
  agent();
  take();
  AnchorMicStartedNotify_s started{};
  // Larger than 2^32 = 4294967296, so a total passed through 32 bits would arrive as 705032704.
  started.anchor_rose_total = 5000000000ull;
  emit hub_.sig_OnNotifyAnchorMicStarted(QVariant::fromValue(started), 0, "200");
  EXPECT_EQ(take(), (QStringList{"room flowers 5000000000", "role 2 onNotifyAnchorMicStarted"}))
      << "the whole 64-bit total";

  queueIs({{kAlice, 2}, {kBob, 0}});
  emit agent().updateMicUserInfo(kBob, "Robert", 1);
  MicUserList queue;
  status_.getMicUserList(queue);
  EXPECT_EQ(queue.users[1].calias, QStringLiteral("Robert"));
  take();
  emit agent().updateMicUserInfo(kCarol, "Carol", 1);
  // An empty list also means that the views are not refreshed for a user who is not in the queue.
  EXPECT_EQ(take(), QStringList()) << "not queued: nothing stored";

  emit agent().saveAVSrvIPPORT("10.0.0.9", 9200);
  EXPECT_EQ(settings_.getAVSrvIP(), QStringLiteral("10.0.0.9"));
  EXPECT_EQ(settings_.getAVSrvPort(), 9200);
  AUDIO_INFO audio;
  audio.sMicType = QStringLiteral("vy:mic:tone:660");
  // Called directly, since the door's test already covers the way from signal to operation; what
  // matters here is that the record reaches the settings and reads back the same.
  agent().onSaveAduioInfo(audio);
  AUDIO_INFO read;
  settings_.readAudioInfo(read);
  EXPECT_EQ(read.sMicType, QStringLiteral("vy:mic:tone:660"));
}

}  // namespace
