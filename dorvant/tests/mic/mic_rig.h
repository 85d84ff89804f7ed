// The rig of the microphone logic's tests, all on the test's thread: the recording media
// engine under real media wrappers, a state store and settings of the test's own, a room that
// records the requests it is asked to send, a clock moved by hand, and the view signals of the
// hub as lines (mic_lines.h). Everything the logic does shows up in three lists: log (the
// room's requests as "room ..." and the view signals as "ui ..."), the engine's calls, and
// the client log's lines.
#pragma once

#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "log_lines.h"
#include "media_device_setting.h"
#include "media_group.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic/mic_clock.h"
#include "mic/mic_mode_agent.h"
#include "mic/mic_mode_agent_impl.h"
#include "mic/mic_model_status.h"
#include "mic/mic_room_port.h"
#include "mic_lines.h"
#include "mixer/element_mixer.h"
#include "mixer/virtual_mixer.h"
#include "qt_test_support.h"
#include "recording_engine.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mic_rig {

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr quint64 kCarol = 10003;
constexpr quint64 kRoom = 20001;
void* const kHostWindow = reinterpret_cast<void*>(0x10);
void* const kLinkerWindow = reinterpret_cast<void*>(0x20);
void* const kGroupWindow = reinterpret_cast<void*>(0x30);

// Timers that fire when the test moves time on; seconds from the same clock.
class FakeClock {
 public:
  MicClock clock() {
    MicClock c;
    c.makeTimer = [this](QObject*, std::function<void()> fired) -> std::unique_ptr<MicTimer> {
      auto timer = std::make_shared<Timer>();
      timer->fired = std::move(fired);
      timers_.push_back(timer);
      return std::make_unique<Handle>(timer, *this);
    };
    c.nowSeconds = [this] { return static_cast<quint64>(nowMs_ / 1000); };
    c.steadyMs = [this] { return nowMs_; };
    return c;
  }
  // Moves time on by ms, firing each timer as often as it falls due, earliest first.
  void advance(qint64 ms) {
    const qint64 until = nowMs_ + ms;
    for (;;) {
      std::shared_ptr<Timer> next;
      for (const auto& timer : timers_)
        if (timer->active && timer->due <= until && (!next || timer->due < next->due)) next = timer;
      if (!next) break;
      nowMs_ = next->due;
      next->due += next->interval;
      next->fired();
    }
    nowMs_ = until;
  }
  quint64 seconds() const { return static_cast<quint64>(nowMs_ / 1000); }
  qint64 now() const { return nowMs_; }
  // How long until the next active timer fires; -1 when none is active.
  qint64 nextDueIn() const {
    qint64 next = -1;
    for (const auto& timer : timers_)
      if (timer->active && (next < 0 || timer->due - nowMs_ < next)) next = timer->due - nowMs_;
    return next;
  }

 private:
  struct Timer {
    bool active = false;
    qint64 due = 0;
    int interval = 0;
    std::function<void()> fired;
  };
  class Handle final : public MicTimer {
   public:
    Handle(std::shared_ptr<Timer> timer, FakeClock& clock) : timer_(std::move(timer)), clock_(clock) {}
    ~Handle() override { timer_->active = false; }
    void start(int intervalMs) override {
      timer_->active = true;
      timer_->interval = intervalMs;
      timer_->due = clock_.nowMs_ + intervalMs;
    }
    void stop() override { timer_->active = false; }
    bool isActive() const override { return timer_->active; }

   private:
    std::shared_ptr<Timer> timer_;
    FakeClock& clock_;
  };

  std::vector<std::shared_ptr<Timer>> timers_;
  qint64 nowMs_ = 1700000000000;
};

// The room as the microphone logic sees it: the current user, channel, anchor and audience the
// test sets, and every request kept as a line of log.
class RecordingRoom final : public MicRoomPort {
 public:
  explicit RecordingRoom(QStringList& log) : log_(log) {}

  SHOW_USER_INFO user;
  CHANNEL_INFO channel;
  ANCHOR_INFO anchor;
  QMap<quint64, SHOW_USER_INFO> audience;
  QByteArray lastEvidence;
  bool connectedFlag = false;

  SHOW_USER_INFO currentUser() const override { return user; }
  CHANNEL_INFO currentChannel() const override { return channel; }
  ANCHOR_INFO currentAnchor() const override { return anchor; }
  bool audienceInfo(quint64 userId, SHOW_USER_INFO& out) const override {
    if (!audience.contains(userId)) return false;
    out = audience.value(userId);
    return true;
  }
  void sendControlMicQueueRequest(int type, int action) override {
    say(QStringLiteral("queue %1 %2").arg(type).arg(action));
  }
  void sendControlMicMenuRequest(int action, quint64 userId) override {
    say(QStringLiteral("menu %1 %2").arg(action).arg(userId));
  }
  void sendFreeVoiceRequest(int action) override { say(QStringLiteral("free-voice %1").arg(action)); }
  void sendGetMicUserListRequest() override { say(QStringLiteral("get-queue")); }
  void sendGetFreeVoiceUserListRequest() override { say(QStringLiteral("get-free-voice")); }
  void sendSetAnchorHeartBeat(quint64 start, quint64 length) override {
    say(QStringLiteral("heartbeat %1 %2").arg(start).arg(length));
  }
  void askMicState(quint64 userId, quint64 channelId) override {
    say(QStringLiteral("mic-state %1 %2").arg(userId).arg(channelId));
  }
  void setConnectFlag(bool connected) override {
    connectedFlag = connected;
    say(QStringLiteral("connected %1").arg(connected ? 1 : 0));
  }
  bool connectFlag() const override { return connectedFlag; }
  void hideAnchor() override { say(QStringLiteral("hide-anchor")); }
  void updateAnchorFlowerTotal(qint64 total) override { say(QStringLiteral("flowers %1").arg(total)); }
  void requestStartLive(quint64 channelId, int type) override {
    say(QStringLiteral("start-live %1 %2").arg(channelId).arg(type));
  }
  void reportAnchor(quint64 channelId, quint64 reporterId, quint64 reportedId, int type, const QByteArray& evidence,
                    int flag) override {
    lastEvidence = evidence;
    say(QStringLiteral("report %1 %2 %3 %4 %5 %6")
            .arg(channelId)
            .arg(reporterId)
            .arg(reportedId)
            .arg(type)
            .arg(evidence.size())
            .arg(flag));
  }

 private:
  void say(const QString& line) { log_ << QStringLiteral("room ") + line; }
  QStringList& log_;
};

// A queue entry of a record, as the server sends it.
inline QueueMicUser_s queued(quint64 uid, const char* nick = "", int level = 0) {
  QueueMicUser_s user{};
  user.uid = uid;
  user.channel_manage_level = static_cast<uint32_t>(level);
  std::snprintf(user.calias, sizeof user.calias, "%s", nick);
  return user;
}

// A queue push of the room: user's action of a type (MicControlType_e), with the queue users.
inline carried::ControlMicNotify_s queueNotice(quint64 user, int type, int action, QList<QueueMicUser_s> users,
                                               quint64 channel = kRoom) {
  carried::ControlMicNotify_s notice;
  notice.record.uid = user;
  notice.record.channnel_id = channel;
  notice.record.type = static_cast<uint32_t>(type);
  notice.record.action = static_cast<uint64_t>(action);
  notice.entries = users;
  return notice;
}

// The answer to the current user's menu request: action on target (refused when flag is not 0).
inline ControlMenuMicResponse_s menuAnswer(int action, quint64 target, quint64 flag = 0) {
  ControlMenuMicResponse_s answer{};
  answer.process_flag = flag;
  answer.to_uid = target;
  answer.channel_id = kRoom;
  answer.action = static_cast<uint32_t>(action);
  return answer;
}
// A menu push of the room: action on target, with the queue users.
inline carried::MicControlMenuNotify_s menuNotice(int action, quint64 target, QList<QueueMicUser_s> users,
                                                  quint64 channel = kRoom) {
  carried::MicControlMenuNotify_s notice;
  notice.record.to_uid = target;
  notice.record.channel_id = channel;
  notice.record.action_ = static_cast<uint32_t>(action);
  notice.entries = users;
  return notice;
}

// A role that records each operation as "role <kind> <operation>" and may act inside one.
class RecordingRole final : public IMicModeAgentImpl {
 public:
  RecordingRole(int kind, const MicRoleParts& parts, QStringList& log, std::function<void()>& inside)
      : IMicModeAgentImpl(parts), kind_(kind), log_(log), inside_(inside) {}

  void onControlMenuMic(const ControlMenuMicResponse_s&) override { say("onControlMenuMic"); }
  void onNotifyMicControlMenu(const carried::MicControlMenuNotify_s&) override { say("onNotifyMicControlMenu"); }
  void onControlMicQueue(const ControlMicQueueResponse_s&) override { say("onControlMicQueue"); }
  void onNotifyControlMic(const carried::ControlMicNotify_s&) override { say("onNotifyControlMic"); }
  void onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s&) override { say("onNotifyAnchorMicStarted"); }
  void onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s&) override {
    say("onGetFreeVoiceUserList");
  }
  void onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s&) override { say("onRequestFreeVoice"); }
  void onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s&) override { say("onNotifyVoiceUserChanged"); }
  void onNotifyForbidChannelMic(const ForbidChannelMicNotify_s&) override { say("onNotifyForbidChannelMic"); }
  void onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s&) override { say("onNotifyForbidAnchorMic"); }
  void onNotifySetChannelInfo() override { say("onNotifySetChannelInfo"); }
  void onSetChannelManageUserInfo(quint64, int) override { say("onSetChannelManageUserInfo"); }
  void onNotifySetChannelManager(quint64, int) override { say("onNotifySetChannelManager"); }
  void acceptLinkMic(bool accept) override { say(accept ? "acceptLinkMic 1" : "acceptLinkMic 0"); }
  void clickPreview(bool) override { say("clickPreview"); }
  void closeAudio() override { say("closeAudio"); }
  void openAudio() override { say("openAudio"); }
  void setVolume(int) override { say("setVolume"); }
  void setMicVolume(int) override { say("setMicVolume"); }
  void showReportWidget() override { say("showReportWidget"); }
  void reportHost(quint64, const QString&, int, int) override { say("reportHost"); }
  void recordMP4(bool, const QString&) override { say("recordMP4"); }
  void roomSrvBreaks() override { say("roomSrvBreaks"); }
  void mediaNetbroken() override { say("mediaNetbroken"); }
  void manualReOpenMedia() override { say("manualReOpenMedia"); }
  void closeRoomCloseMedia(quint64) override { say("closeRoomCloseMedia"); }
  void logoutCloseMedia(quint64) override { say("logoutCloseMedia"); }
  void createPlayerMedia() override {
    say("createPlayerMedia");
    if (inside_) inside_();
    say("createPlayerMedia done");  // the role is still there
  }
  void retire() override { say("retire"); }

 private:
  void say(const char* what) { log_ << QStringLiteral("role %1 %2").arg(kind_).arg(QLatin1String(what)); }
  const int kind_;
  QStringList& log_;
  std::function<void()>& inside_;
};

// A host look-up the test answers by hand.
struct Resolver {
  int asked = 0;
  std::function<void(bool)> pending;
  HostLookup lookUp() {
    return [this](const QString& host, QObject*, std::function<void(bool)> done) {
      EXPECT_EQ(host, QStringLiteral("live.example"));
      ++asked;
      pending = std::move(done);
    };
  }
  void answer(bool resolved) {
    auto done = std::move(pending);
    pending = nullptr;
    ASSERT_TRUE(done);
    done(resolved);
  }
};

class MicRig : public ::testing::Test {
 protected:
  MicRig() {
    room_.user.userId = kBob;
    room_.channel.channelId = kRoom;
    mic_lines::connect(&hub_, &receiver_, [this](const QString& line) { log_ << QStringLiteral("ui ") + line; });
    engine_.setDevices(RecordingEngine::Devices::Playback, {"vy:speaker:0", "vy:speaker:1"});
    engine_.setDevices(RecordingEngine::Devices::Capture, {"vy:mic:tone:440"});
    engine_.setDevices(RecordingEngine::Devices::Cameras, {"vy:cam:yuy2:480x360@30:id=10001"});
    settings_.setHostWnd(kHostWindow);
    settings_.setLinkerWnd(kLinkerWindow);
    settings_.setGroupChatWnd(kGroupWindow);
    settings_.setAVSrvIP(QStringLiteral("127.0.0.1"));
    settings_.setAVSrvPort(9100);
  }

  // Calls held by a test end before the media objects that wait for them.
  ~MicRig() override { engine_.letGo(); }

  MicRoleParts roleParts() {
    MicRoleParts parts;
    parts.status = &status_;
    parts.settings = &settings_;
    parts.media = &media_;
    parts.players = &players_;
    parts.room = &room_;
    parts.clock = clock_.clock();
    return parts;
  }
  // A microphone agent's parts: this rig's, with roles that record, a resolver the test
  // answers and the device lists shown once for this test.
  MicAgentParts agentParts() {
    MicAgentParts parts;
    parts.hub = &hub_;
    parts.role = roleParts();
    parts.liveWebHost = [] { return QStringLiteral("live.example"); };
    parts.lookUpHost = resolver_.lookUp();
    parts.devicesListed = &devicesListed_;
    parts.makeRole = [this](int kind, const MicRoleParts& p) -> IMicModeAgentImpl* {
      log_ << QStringLiteral("make %1").arg(kind);
      return kind >= 0 && kind <= 3 ? new RecordingRole(kind, p, log_, inside_) : nullptr;
    };
    return parts;
  }
  // The current user, with his manage level.
  void userIs(quint64 id, int level = 0) {
    room_.user.userId = id;
    room_.user.manageLevel = level;
  }
  void stateIs(quint64 first, int firstMedia, quint64 link = 0, int linkMedia = 0) {
    MicStateInfo state;
    state.channelId = kRoom;
    state.currentMicMode = 2;
    state.currentFirstUpMicId = first;
    state.firstIdMediaState = firstMedia;
    state.currentLinkMicMode = link != 0;
    state.currentLinkMicId = link;
    state.linkIdMediaState = linkMedia;
    status_.setMicStateInfo(state);
  }
  void queueIs(std::initializer_list<std::pair<quint64, int>> entries) {
    MicUserList queue;
    queue.channelId = kRoom;
    for (const auto& entry : entries) {
      MicUserInfo user;
      user.uid = entry.first;
      user.mediaState = entry.second;
      queue.users << user;
    }
    status_.setMicUserList(queue);
  }
  QString queueNow() {
    MicUserList queue;
    status_.getMicUserList(queue);
    return mic_lines::queueLine(queue);
  }
  // The log's lines that start with prefix, taken out of it.
  QStringList take(const QString& prefix = QString()) {
    QStringList taken, kept;
    for (const QString& line : log_) (line.startsWith(prefix) ? taken : kept) << line;
    log_ = kept;
    return taken;
  }
  std::vector<std::string> calls() {
    const std::vector<std::string> all = engine_.calls();
    engine_.clearCalls();
    return all;
  }
  bool logged(const QString& text) const {
    const QStringList lines = lines_.all();
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); });
  }

  const bool appReady_ = [] {
    testApp();
    return true;
  }();
  RecordingEngine engine_;
  LogLines lines_;
  QTemporaryDir dir_;
  QStringList log_;
  QObject receiver_;
  RoomMicModeSigSender hub_;
  RecordingRoom room_{log_};
  MicModelStatus status_{&hub_, {[this] { return room_.user; }, [this] { return room_.channel; }}};
  VirtualMixer mixer_;
  ElementMixerApi mixerApi_{&mixer_};
  MediaDeviceSetting settings_{dir_.path() + "/", &mixerApi_};
  MediaManager media_{&hub_};
  MediaGroupSpeaker speaker_;
  MediaGroupListener listener_;
  QString reportRoot_ = dir_.path() + "/data";
  MediaPlayerManager players_{
      {&speaker_, &listener_, [this] { return reportRoot_ + "/users/10002/notice/"; }, [this] { return reportRoot_; }}};
  FakeClock clock_;
  std::atomic<bool> devicesListed_{false};
  Resolver resolver_;
  std::function<void()> inside_;  // what a recording role does inside createPlayerMedia
};

}  // namespace mic_rig
