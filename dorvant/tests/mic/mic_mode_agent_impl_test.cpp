// What the role base gives every role, over the recording engine's device lists and settings
// in a folder of the test's: the lists emitted to the views, the device names a role hosts
// with, and a queued user's manage level.
#include "mic/mic_mode_agent_impl.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "media_device_setting.h"
#include "mic/mic_model_status.h"
#include "mixer/element_mixer.h"
#include "mixer/virtual_mixer.h"
#include "recording_engine.h"

#include "qt_test_support.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using Devices = RecordingEngine::Devices;

// A role that does nothing of its own: only the base is under test.
class BareRole final : public IMicModeAgentImpl {
 public:
  using IMicModeAgentImpl::IMicModeAgentImpl;
  void onControlMenuMic(const ControlMenuMicResponse_s&) override {}
  void onNotifyMicControlMenu(const carried::MicControlMenuNotify_s&) override {}
  void onControlMicQueue(const ControlMicQueueResponse_s&) override {}
  void onNotifyControlMic(const carried::ControlMicNotify_s&) override {}
  void onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s&) override {}
  void onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s&) override {}
  void onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s&) override {}
  void onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s&) override {}
  void onNotifyForbidChannelMic(const ForbidChannelMicNotify_s&) override {}
  void onNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s&) override {}
  void onNotifySetChannelInfo() override {}
  void onSetChannelManageUserInfo(quint64, int) override {}
  void onNotifySetChannelManager(quint64, int) override {}
  void acceptLinkMic(bool) override {}
  void clickPreview(bool) override {}
  void closeAudio() override {}
  void openAudio() override {}
  void setVolume(int) override {}
  void setMicVolume(int) override {}
  void showReportWidget() override {}
  void reportHost(quint64, const QString&, int, int) override {}
  void recordMP4(bool, const QString&) override {}
  void roomSrvBreaks() override {}
  void mediaNetbroken() override {}
  void manualReOpenMedia() override {}
  void closeRoomCloseMedia(quint64) override {}
  void logoutCloseMedia(quint64) override {}
  void createPlayerMedia() override {}
};

// Fills just the status and settings pointers; the rest of the parts stays as MicRoleParts
// constructs it. The tests below therefore call base methods that get by with these two, and a
// test of one that needs another part has to fill it here first.
MicRoleParts parts(MicModelStatus* status, MediaDeviceSetting* settings) {
  MicRoleParts p;
  p.status = status;
  p.settings = settings;
  return p;
}

// Numbers the names from 0, so names(12, "device ") runs from "device 0" to "device 11" and takes
// the lists past one digit.
std::vector<std::string> names(int count, const std::string& stem) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

// Members are built in the order they are declared and destroyed in reverse. The role therefore
// comes last, because it is handed the addresses of the status and settings above it and must be
// gone before them.
class MicRoleBaseTest : public ::testing::Test {
 protected:
  // The two callbacks answer with an empty user and an empty channel, so nothing here depends on
  // who is logged in. The settings get the temporary folder with a trailing slash, which keeps
  // saved devices out of the machine's real settings.
  MicRoleBaseTest()
      : status_(&hub_, {[] { return SHOW_USER_INFO(); }, [] { return CHANNEL_INFO(); }}),
        settings_(dir_.path() + "/", &mixerApi_),
        role_(parts(&status_, &settings_)) {}
  // Adds up the calls to the three list functions, not the scans themselves. A kind that lists
  // devices costs two calls, the count and then the names, while an empty kind costs one, as there
  // are no names to fetch.
  int scans() const {
    int n = 0;
    for (const char* list : {"Vy_getAudioMicDeviceList", "Vy_getAudioSpeakerDeviceList", "Vy_getVideoDeviceList"})
      n += engine_.count(list);
    return n;
  }

  // Declared first so that its initializer runs testApp() before any member below is constructed;
  // the value itself is not read.
  const bool appReady_ = [] {
    testApp();  // the user's record holds pictures
    return true;
  }();
  RecordingEngine engine_;
  QTemporaryDir dir_;
  RoomMicModeSigSender hub_;
  VirtualMixer mixer_;
  ElementMixerApi mixerApi_{&mixer_};
  MicModelStatus status_;
  MediaDeviceSetting settings_;
  BareRole role_;
};

// The written limit is how many names the engine fills in on the second call, whatever it counted
// on the first. INT_MAX sets no limit, and the 200-byte name shows that nothing is cut to a
// shorter buffer.
TEST_F(MicRoleBaseTest, DeviceListsCarryTheNamesTheEngineWroteWhole) {
  const std::string longName(200, 'x');
  const struct {
    const char* what;
    std::vector<std::string> names;
    int written;
  } rows[] = {
      {"none", {}, INT_MAX},
      {"three", {"默认设备", "vy:mic:tone:440", longName}, INT_MAX},
      {"twelve", names(12, "device "), INT_MAX},
      {"one gone between the two calls", {"a", "b", "c"}, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // All three kinds get the same names, so one expectation serves the three lists emitted below.
    for (Devices kind : {Devices::Capture, Devices::Playback, Devices::Cameras})
      engine_.setDevices(kind, row.names, row.written);
    std::vector<QStringList> emitted;
    // Declared after the vector that the lambda fills, so it is destroyed first and takes its
    // connections with it. A receiver living past the row would leave the hub writing into a
    // vector that is gone.
    QObject receiver;
    const auto keep = [&emitted](QStringList list) { emitted.push_back(list); };
    QObject::connect(&hub_, &RoomMicModeSigSender::sig_setAudioDeviceStringList, &receiver, keep);
    QObject::connect(&hub_, &RoomMicModeSigSender::sig_setAudioSpeakerDeviceStringList, &receiver, keep);
    QObject::connect(&hub_, &RoomMicModeSigSender::sig_setVideoDeviceStringList, &receiver, keep);
    role_.emitMicDeviceList();
    role_.emitSpeakerDeviceList();
    role_.emitVideoDeviceList();
    ASSERT_EQ(emitted.size(), 3u);
    // With "a", "b", "c" counted but 2 written, min(3, 2) gives 2: the list ends at "b" and no
    // empty third entry reaches the views.
    const size_t expected = std::min(row.names.size(), static_cast<size_t>(row.written));
    for (const QStringList& list : emitted) {
      // Stops the test on a wrong size, because the loop after it indexes the list up to the
      // expected count.
      ASSERT_EQ(static_cast<size_t>(list.size()), expected);
      for (size_t i = 0; i < expected; ++i) EXPECT_EQ(list[static_cast<int>(i)].toStdString(), row.names[i]);
    }
  }
}

// A saved name wins and is used without a scan, even when no such device is listed; else the
// first device; else the caller's name stays as it was.
TEST_F(MicRoleBaseTest, HostingTakesTheSavedDevicesElseTheFirstOnes) {
  const std::string longName(200, 'c');
  const struct {
    const char* what;
    QString savedCamera;
    QString savedMic;
    std::vector<std::string> cameras;
    std::vector<std::string> mics;
    QByteArray camera;
    QByteArray mic;
    // Engine calls over camera and microphone together: a saved name costs 0, a listed kind 2, an
    // empty kind 1. "camera saved" is 0 + 2 = 2, and "nothing saved or listed" is 1 + 1 = 2.
    int scans;
  } rows[] = {
      {"both saved, neither listed",
       "vy:cam:yuy2:480x360@30:id=10001",
       "vy:mic:tone:440",
       {"other"},
       {"other"},
       "vy:cam:yuy2:480x360@30:id=10001",
       "vy:mic:tone:440",
       0},
      {"none saved", "", "", {"cam 0", "cam 1"}, {"mic 0"}, "cam 0", "mic 0", 4},
      {"camera saved", "saved cam", "", {"cam 0"}, {"mic 0"}, "saved cam", "mic 0", 2},
      {"nothing saved or listed", "", "", {}, {}, "untouched", "untouched", 2},
      {"a 200-byte name listed",
       "",
       "",
       {longName},
       {longName},
       QByteArray(longName.c_str()),
       QByteArray(longName.c_str()),
       4},
      {"a 200-byte name saved",
       QString::fromStdString(longName),
       "",
       {},
       {},
       QByteArray(longName.c_str()),
       "untouched",
       1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    engine_.setDevices(Devices::Cameras, row.cameras);
    engine_.setDevices(Devices::Capture, row.mics);
    MEDIA_INFO media;
    // Both records are written on every row, with empty names too, so that a device saved by an
    // earlier row does not win in a later one.
    media.sMediaName = row.savedCamera;
    settings_.writeMediaInfo(media);
    AUDIO_INFO audio;
    audio.sMicType = row.savedMic;
    settings_.writeAudioInfo(audio);
    // Forgets what the setup asked of the engine, so scans() counts getHostDeviceNames alone.
    engine_.clearCalls();
    // Starting from a known text tells a name left alone apart from one overwritten with an empty
    // string.
    QByteArray camera = "untouched";
    QByteArray mic = "untouched";
    role_.getHostDeviceNames(camera, mic);
    EXPECT_EQ(camera, row.camera);
    EXPECT_EQ(mic, row.mic);
    EXPECT_EQ(scans(), row.scans) << "each scan asks for the count, then the names";
  }
}

TEST_F(MicRoleBaseTest, TheSpeakerIsTheSavedOneElseTheFirstPlaybackDevice) {
  engine_.setDevices(Devices::Playback, {"vy:speaker:0", "vy:speaker:1"});
  QByteArray speaker;
  role_.getSpeakerName(speaker);
  EXPECT_EQ(speaker, "vy:speaker:0");
  AUDIO_INFO audio;
  audio.sSpeakerType = "headset";
  settings_.writeAudioInfo(audio);
  // The first look-up had nothing saved and scanned; dropping those calls lets the zero below
  // speak for the second one. The speaker still holds "vy:speaker:0", so the second look-up also
  // has to replace a name already there.
  engine_.clearCalls();
  role_.getSpeakerName(speaker);
  EXPECT_EQ(speaker, "headset");
  EXPECT_EQ(scans(), 0);
}

TEST_F(MicRoleBaseTest, AQueuedUsersLevelIsStoredAndShownAndAnOtherUserChangesNothing) {
  int emitted = 0;
  QObject receiver;
  QObject::connect(&hub_, &RoomMicModeSigSender::sig_setMiclistDataForUI, &receiver, [&emitted] { ++emitted; });
  MicUserList queue;
  // The second id is 2^32 + 2 = 4294967298, whose low 32 bits are 2. A comparison cut to 32 bits
  // would take user 2 for him.
  for (quint64 uid : {quint64{1}, (quint64{1} << 32) + 2}) {
    MicUserInfo entry;
    entry.uid = uid;
    queue.users << entry;
  }
  status_.setMicUserList(queue);
  // Storing the queue may tell the views as well, so the count starts again just before the level
  // changes.
  emitted = 0;
  role_.updateMicUserLevel(2, 4);
  EXPECT_EQ(emitted, 0) << "2 shares its low bits with a queued user but is not queued";
  role_.updateMicUserLevel((quint64{1} << 32) + 2, 4);
  EXPECT_EQ(emitted, 1);
  status_.getMicUserList(queue);
  EXPECT_EQ(queue.users[0].channelManageLevel, 0);
  EXPECT_EQ(queue.users[1].channelManageLevel, 4);
}

TEST_F(MicRoleBaseTest, WindowsAreTheOnesTheViewsSaved) {
  EXPECT_EQ(role_.getHostWnd(), nullptr);
  EXPECT_EQ(role_.getLinkerWnd(), nullptr);
  // Plain ints stand in for windows: just their addresses are stored and compared, and nothing
  // draws on them.
  int host = 0, linker = 0;
  settings_.setHostWnd(&host);
  settings_.setLinkerWnd(&linker);
  EXPECT_EQ(role_.getHostWnd(), &host);
  EXPECT_EQ(role_.getLinkerWnd(), &linker);
}

}  // namespace
