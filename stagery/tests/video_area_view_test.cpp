// The video area and device list views over the facade's agents: each of the area's twenty
// requests reaches the room agent with its values (window handles unchanged), a show is started
// as the anchor's own only when the signed-in user is the anchor, every start-live answer goes
// to exactly one of the host's and the link partner's signals by the anchor of its arrival, the
// microphone side's look and the role's tool flags reach the window, and a device list is stored
// before it is announced.
#include "stagery/video_area_view.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_state_test.h"
#include "stagery/stagery.h"
#include "stagery/system_config_view.h"
#include "webmule/http_res_sender.h"

#include <QStringList>

#include <functional>
#include <utility>

namespace {

using namespace room_state_test;

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
// Writes the address as a decimal number, so handles can be compared as text; a null pointer gives
// "0".
QString pointer(const void* p) { return QString::number(reinterpret_cast<quintptr>(p)); }

// The room agent's media requests, one line each, as the views emit them.
class MediaRequests {
 public:
  // The connections are direct, so a line is recorded inside the emit itself. That is what lets a
  // test call the view and read take() straight afterwards without waiting.
  explicit MediaRequests(RoomAgent* room) {
    const auto on = [&](auto signal, auto line) {
      QObject::connect(room, signal, &context_, line, Qt::DirectConnection);
    };
    on(&RoomAgent::clickPreview, [this](bool start) { add("preview " + flag(start)); });
    on(&RoomAgent::openAudio, [this] { add("open audio"); });
    on(&RoomAgent::closeAudio, [this] { add("close audio"); });
    on(&RoomAgent::sendControlMicQueueRequest,
       [this](MicControlType_e type, int action) { add(QStringLiteral("queue %1 %2").arg(int(type)).arg(action)); });
    on(&RoomAgent::sendNotifyLiveStartRequest,
       [this](quint64 channel, quint64 anchor) { add(QStringLiteral("live start %1 %2").arg(channel).arg(anchor)); });
    on(&RoomAgent::clickAcceptLinkMic, [this](bool accept) { add("accept link " + flag(accept)); });
    on(&RoomAgent::recordMP4, [this](bool start, QString path) { add("record " + flag(start) + " " + path); });
    on(&RoomAgent::reportHost, [this](quint64 user, QString path, int type, int how) {
      add(QStringLiteral("report %1 %2 %3 %4").arg(user).arg(path).arg(type).arg(how));
    });
    on(&RoomAgent::showReportDlg, [this] { add("report dialog"); });
    on(&RoomAgent::manualReOpenMedia, [this] { add("reopen media"); });
    on(&RoomAgent::setVolume, [this](int value) { add(QStringLiteral("volume %1").arg(value)); });
    on(&RoomAgent::setMicVolume, [this](int value) { add(QStringLiteral("mic volume %1").arg(value)); });
    on(&RoomAgent::saveHostWnd, [this](void* window) { add("host window " + pointer(window)); });
    on(&RoomAgent::saveLinkerWnd, [this](void* window) { add("linker window " + pointer(window)); });
    on(&RoomAgent::saveGroupChatWnd, [this](void* window) { add("group chat window " + pointer(window)); });
    on(&RoomAgent::saveMicVolumeWnd, [this](void* window) { add("mic volume window " + pointer(window)); });
    on(&RoomAgent::mediaNetbroken, [this](bool broken) { add("net broken " + flag(broken)); });
  }
  // Hands over the lines and leaves the list empty, so each call shows just what was sent since
  // the one before.
  QStringList take() { return std::exchange(lines_, {}); }

 private:
  void add(const QString& line) { lines_ << line; }
  // Receiver of all the connections: when the recorder goes, Qt cuts them, and the longer-lived
  // room agent no longer calls lambdas that hold a dead this.
  QObject context_;
  QStringList lines_;
};

class VideoAreaTest : public RoomStateTest {
 protected:
  // Member initialisers run before this body, so the area view already exists when enter() is
  // called.
  VideoAreaTest() { enter(); }

  // Fills in the id alone and leaves the other fields at their defaults; the tests also pass 0 as
  // an id.
  void setAnchor(quint64 anchorId) {
    ANCHOR_INFO anchor;
    anchor.anchorId = anchorId;
    room()->setCurrentAnchorInfo(anchor);
  }

  VideoAreaView* area_ = VideoAreaView::instance();
};

TEST_F(VideoAreaTest, EveryRequestReachesTheRoomAgentWithItsValues) {
  MediaRequests sent(room());
  // Only the addresses matter. Four separate variables give four different numbers, so a handle
  // sent with the wrong request shows up in the text.
  int host = 0, linker = 0, groupChat = 0, micVolume = 0;
  // Pairs a call with the one line it must produce. In the "queue" lines the first number is the
  // control type and the second the action: opening and closing video share type 0 and differ in
  // action, 0 against 1, while leaving the microphone is type 3 with action 1.
  const struct {
    std::function<void()> ask;
    QString line;
  } cases[] = {
      {[&] { area_->startPreview(); }, "preview 1"},
      {[&] { area_->stopPreview(); }, "preview 0"},
      {[&] { area_->sendOpenAudioRequest(); }, "open audio"},
      {[&] { area_->sendCloseAudioRequest(); }, "close audio"},
      {[&] { area_->sendOpenVedioRequest(); }, "queue 0 0"},
      {[&] { area_->sendCloseVedioRequest(); }, "queue 0 1"},
      {[&] { area_->sendNotifyLiveStartRequest(); }, QStringLiteral("live start %1 %2").arg(kRoom).arg(kViewRigUser)},
      {[&] { area_->sendDownMicRequest(); }, "queue 3 1"},
      {[&] { area_->acceptLinkMic(true); }, "accept link 1"},
      {[&] { area_->recordVedio(true, "/tmp/show.mp4"); }, "record 1 /tmp/show.mp4"},
      {[&] { area_->informHost(kAnchor, "/tmp/evidence.png", 3, 1); },
       QStringLiteral("report %1 /tmp/evidence.png 3 1").arg(kAnchor)},
      {[&] { area_->showReportDlg(); }, "report dialog"},
      {[&] { area_->manualReOpenMedia(); }, "reopen media"},
      {[&] { area_->setVolume(70); }, "volume 70"},
      {[&] { area_->setMicVolume(-3); }, "mic volume -3"},
      {[&] { area_->saveHostWnd(&host); }, "host window " + pointer(&host)},
      {[&] { area_->saveLinkerWnd(&linker); }, "linker window " + pointer(&linker)},
      {[&] { area_->saveGroupChatWnd(&groupChat); }, "group chat window " + pointer(&groupChat)},
      {[&] { area_->saveMicVolumeWnd(&micVolume); }, "mic volume window " + pointer(&micVolume)},
      {[&] { area_->TestNetbroken(); }, "net broken 0"},
  };
  // Keeps the table complete: a row removed by mistake fails here and does not just shrink the
  // test.
  ASSERT_EQ(std::size(cases), 20u);
  for (const auto& c : cases) {
    c.ask();
    // Comparing with a list of one line also fails when a call sends nothing, or sends a second
    // request besides the expected one.
    EXPECT_EQ(sent.take(), QStringList{c.line}) << c.line;
  }
  // The windows are not the agent's: handing them over sends nothing to the service.
  area_->saveHostWnd(nullptr);
  area_->saveLinkerWnd(nullptr);
  rig_.settle();
}

TEST_F(VideoAreaTest, AShowIsStartedAsTheAnchorsOwnOnlyWhenTheSignedInUserIsTheAnchor) {
  // The request's type is "1" when the anchor is the signed-in user and "2" otherwise, an id of 0
  // included. The last id adds 2 to the power 40, which leaves the low 32 bits equal to the
  // user's; a comparison cut to 32 bits would wrongly give "1".
  const struct {
    quint64 anchor;
    const char* kind;
  } cases[] = {{kViewRigUser, "1"}, {kAnchor, "2"}, {0, "2"}, {kViewRigUser + (quint64(1) << 40), "2"}};
  SignalRecorder answers(HttpResSender::instance(), &HttpResSender::sig_startlive);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    setAnchor(cases[i].anchor);
    area_->sendRequestOpenVideo();
    // The recorder is not reset between rounds, so round i waits for i + 1 answers in total. The
    // server's query list grows the same way, which makes back() the request of this round.
    ASSERT_TRUE(answers.waitFor(i + 1));
    const auto asked = rig_.http().queries("/live/MobileAnchor/startLive");
    ASSERT_EQ(asked.size(), i + 1);
    EXPECT_EQ(asked.back().find("type")->second, cases[i].kind) << cases[i].anchor;
    EXPECT_EQ(asked.back().find("channelid")->second, std::to_string(kRoom));
  }
}

TEST_F(VideoAreaTest, EveryStartLiveAnswerGoesToOneSignalByTheAnchorOfItsArrival) {
  SignalRecorder host(area_, &VideoAreaView::sig_responseHostStartLive);
  SignalRecorder linker(area_, &VideoAreaView::sig_responseLinkerStartLive);
  // Asked as the anchor; the anchor changes before the service answers.
  setAnchor(kViewRigUser);
  // Holds the answer back, leaving time to change the anchor while the request is still open.
  rig_.http().setFailure(devserver::Route::Show, devserver::Failure::Hang);
  area_->sendRequestOpenVideo();
  // The request must have reached the server before the anchor changes; otherwise it might be sent
  // for the new anchor and the test would prove nothing about arrival.
  ASSERT_TRUE(waitUntil([&] { return rig_.http().queries("/live/MobileAnchor/startLive").size() == 1; }));
  setAnchor(kAnchor);
  rig_.http().releaseHung();
  ASSERT_TRUE(linker.waitFor());
  // The released request is reported as not taken, and it goes to the link partner's signal
  // although it was asked as the anchor.
  EXPECT_FALSE(std::get<0>(linker.last()));

  // Whoever asked: every answer is routed once.
  const struct {
    quint64 anchor;
    bool taken;
    bool toHost;
  } cases[] = {{kViewRigUser, true, true}, {kViewRigUser, false, true}, {kAnchor, true, false}, {0, true, false}};
  // The link partner's count starts at 1 for the released answer above. The four cases then bring
  // the host to 2 and the link partner to 3.
  std::size_t hosts = 0, linkers = 1;
  for (const auto& c : cases) {
    setAnchor(c.anchor);
    // Emitted directly, with no request behind it, so routing is tested apart from the HTTP
    // exchange.
    emit HttpResSender::instance()->sig_startlive(c.taken);
    if (c.toHost) {
      ASSERT_TRUE(host.waitFor(++hosts));
      EXPECT_EQ(std::get<0>(host.last()), c.taken);
    } else {
      ASSERT_TRUE(linker.waitFor(++linkers));
      EXPECT_EQ(std::get<0>(linker.last()), c.taken);
    }
  }
  rig_.settle();
  // The waits above look only at the expected signal; the exact totals also catch an answer that
  // reached the other one as well.
  EXPECT_EQ(host.count(), hosts);
  EXPECT_EQ(linker.count(), linkers);
}

TEST_F(VideoAreaTest, TheMicrophoneSidesLookReachesTheWindowUnchanged) {
  SignalRecorder linkerShown(area_, &VideoAreaView::sig_setUIShowLinderWnd);
  SignalRecorder stack(area_, &VideoAreaView::sig_setUIChangePlayStack);
  SignalRecorder recording(area_, &VideoAreaView::sig_setUIRecord);
  // This signal and sig_goBackToHall carry no values, so for them only the arrival and the count
  // are checked.
  SignalRecorder<> report(area_, &VideoAreaView::sig_setUIShowReport);
  SignalRecorder control(area_, &VideoAreaView::sig_setUIPlayerControl);
  SignalRecorder broken(area_, &VideoAreaView::sig_MediaNetBroken);
  SignalRecorder ask(area_, &VideoAreaView::sig_setUIAskAgreeLinkMic);
  SignalRecorder voice(area_, &VideoAreaView::sig_setUIVoiceBtn);
  SignalRecorder role(area_, &VideoAreaView::sig_setCurUserRole);
  SignalRecorder prompt(area_, &VideoAreaView::sig_showPromptBox);
  SignalRecorder<> hall(area_, &VideoAreaView::sig_goBackToHall);

  // Markup and non-ASCII text must come through character for character: the view neither escapes
  // nor strips it, which leaves that to the code that displays it.
  const QString hostile = QStringLiteral("<a href=http://127.0.0.1:1/>Carol</a> 邀请您连麦");
  emit micSide()->sig_setUIShowLinderWnd(true);
  emit micSide()->sig_setUIChangePlayStack(PlayStackAudioOnly, true);
  emit micSide()->sig_setUIRecord(true);
  emit micSide()->sig_setUIShowReport();
  emit micSide()->sig_setUIPlayerControl(true, false, QStringLiteral("开视频"), true, QStringLiteral("预览"));
  emit micSide()->sig_MediaNetBroken(true);
  emit micSide()->sig_setUIAskAgreeLinkMic(hostile);
  emit micSide()->sig_setUIVoiceBtn(false, QStringLiteral("语音"));
  emit micSide()->sig_setCurUserRole(LinkMicPartnerRole);
  emit micSide()->sig_showPromptBox(hostile);
  // The return to the hall is asked through the Stagery facade, not emitted by the microphone side
  // like the others.
  Stagery().setBackToHall();
  // The waits run one after another, yet the order of arrival does not matter, since all recorders
  // were connected before the first emit.
  ASSERT_TRUE(linkerShown.waitFor() && stack.waitFor() && recording.waitFor() && report.waitFor() &&
              control.waitFor() && broken.waitFor() && ask.waitFor() && voice.waitFor() && role.waitFor() &&
              prompt.waitFor() && hall.waitFor());
  EXPECT_EQ(linkerShown.last(), std::make_tuple(true));
  EXPECT_EQ(stack.last(), std::make_tuple(PlayStackAudioOnly, true));
  EXPECT_EQ(recording.last(), std::make_tuple(true));
  EXPECT_EQ(control.last(), std::make_tuple(true, false, QStringLiteral("开视频"), true, QStringLiteral("预览")));
  EXPECT_EQ(broken.last(), std::make_tuple(true));
  EXPECT_EQ(ask.last(), std::make_tuple(hostile));
  EXPECT_EQ(voice.last(), std::make_tuple(false, QStringLiteral("语音")));
  EXPECT_EQ(role.last(), std::make_tuple(LinkMicPartnerRole));
  EXPECT_EQ(prompt.last(), std::make_tuple(hostile));
  rig_.settle();
  // Each signal was triggered once, so a count of 2 would mean it is connected or forwarded twice.
  for (std::size_t count : {linkerShown.count(), stack.count(), recording.count(), report.count(), control.count(),
                            broken.count(), ask.count(), voice.count(), role.count(), prompt.count(), hall.count()})
    EXPECT_EQ(count, 1u);
  // The name is empty until the user arrives in the room; after that it is returned with its
  // markup intact.
  EXPECT_EQ(area_->getNickNameByUserID(kCarol), QString());
  arrives(kCarol, QStringLiteral("<i>Carol</i>"));
  EXPECT_EQ(area_->getNickNameByUserID(kCarol), QStringLiteral("<i>Carol</i>"));
}

TEST_F(VideoAreaTest, TheRoleSetsTheToolFlagsAndAnotherRoleOnlyTheirVisibility) {
  const auto flags = [&] {
    // Starting from true means that the all-false result expected first can only come from the
    // getter writing all four values.
    bool visible = true, one = true, two = true, three = true;
    area_->getPlaytoolsVisible(visible, one, two, three);
    return std::make_tuple(visible, one, two, three);
  };
  EXPECT_EQ(flags(), std::make_tuple(false, false, false, false));
  // Each tuple holds the visibility, then the three flags. Role 4 changes the visibility alone, so
  // its row expects the true, true, false left by ManagerRole just before it; moving either row
  // changes what is expected.
  const struct {
    int role;
    bool visible;
    std::tuple<bool, bool, bool, bool> flags;
  } cases[] = {
      {AnchorRole, true, {true, false, false, true}},
      {AudienceRole, false, {false, true, true, false}},
      {LinkMicPartnerRole, true, {true, false, false, true}},
      {ManagerRole, true, {true, true, true, false}},
      {4, false, {false, true, true, false}},
  };
  for (const auto& c : cases) {
    emit micSide()->sig_setUIPlayerTools(static_cast<UserRole>(c.role), c.visible);
    // Polling is sound because each row's tuple differs from the one before, and the first from
    // the initial all-false state, so old values cannot satisfy the wait.
    ASSERT_TRUE(waitUntil([&] { return flags() == c.flags; })) << c.role;
  }
}

TEST_F(VideoAreaTest, ADeviceListIsStoredBeforeItIsAnnounced) {
  SystemConfigView* devices = SystemConfigView::instance();
  QStringList readDuring;
  // Declared after readDuring and so destroyed before it, which ends the connection while the list
  // it writes to still exists.
  QObject listener;
  // Being direct, this reads the stored list in the middle of the announcement. Were the signal
  // emitted before the list was stored, readDuring would hold the earlier contents.
  QObject::connect(
      devices, &SystemConfigView::sig_getVideoDClist, &listener, [&] { devices->getVideoDClist(readDuring); },
      Qt::DirectConnection);
  // Connected after the listener. Qt calls slots in the order of connection, so once this recorder
  // has the signal, readDuring has been filled.
  SignalRecorder cameras(devices, &SystemConfigView::sig_getVideoDClist);
  SignalRecorder microphones(devices, &SystemConfigView::sig_getAudioDClist);
  SignalRecorder speakers(devices, &SystemConfigView::sig_getAudioSpeakerDCList);

  const QStringList names{QStringLiteral("<b>Cam</b> 1"), QStringLiteral("摄像头 2")};
  emit micSide()->sig_setVideoDeviceStringList(names);
  emit micSide()->sig_setAudioDeviceStringList({QStringLiteral("Mic")});
  emit micSide()->sig_setAudioSpeakerDeviceStringList({QStringLiteral("Speaker")});
  ASSERT_TRUE(cameras.waitFor() && microphones.waitFor() && speakers.waitFor());
  EXPECT_EQ(std::get<0>(cameras.last()), names);
  EXPECT_EQ(readDuring, names);
  QStringList stored;
  devices->getAudioDClist(stored);
  EXPECT_EQ(stored, QStringList{QStringLiteral("Mic")});
  // Reuses the list that still holds "Mic", so the comparison also shows that the getter replaces
  // the contents and does not append.
  devices->getAudioSpeakerDCList(stored);
  EXPECT_EQ(stored, QStringList{QStringLiteral("Speaker")});

  // Asked of the room agent, which reads the media engine's devices (its virtual ones here).
  qputenv("VY_MEDIA_DEVICES", "virtual");
  Requests asked(room(), &RoomAgent::sig_getVideoDeviceStringList);
  devices->getVideoDeviceList();
  // Checked without a wait: the request has to reach the room agent's signal within the call
  // itself.
  EXPECT_EQ(asked.count(), 1u);
  // The first announcement was the list emitted by hand above; the second is the engine's answer.
  ASSERT_TRUE(cameras.waitFor(2));
  devices->getVideoDClist(stored);
  // The device names are the engine's own, so the test fixes none of them and only requires the
  // stored list to equal the announced one.
  EXPECT_EQ(stored, std::get<0>(cameras.last()));
}

}  // namespace
