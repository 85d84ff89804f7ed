// Push notices and channel activities end to end over loopback: Bob, signed in through the
// facade's agents, sits in Stella's room, whose anchor id needs the 32nd bit; the stand-in
// pushes personal and group notices and serves the activity documents with their pictures and
// packages. The record fields are the unit tests'; these own what reaches the views and the disk.
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/agents/util_agent.h"
#include "dorvant/hubs/util_sig_sender.h"
#include "gearbin/file_path_mgr.h"
#include "room_road.h"
#include "signalling/features/push_injection.h"
#include "stand_in_json.h"
#include "test_archives.h"
#include "webmule/http_res_sender.h"

#include <QFile>

namespace {

using namespace room_road;

constexpr quint64 kStar = (1ULL << 31) + 5;
constexpr quint64 kStage = 20002;
constexpr uint32_t kPushedText = 3002;  // the group message type of a pushed notice

std::string bytesOf(const QByteArray& bytes) { return std::string(bytes.constData(), std::size_t(bytes.size())); }

QString readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString start(const QString& userIds) {
  return QStringLiteral(R"({"cmd":"activityStatus","content":{"type":"start","userIDs":%1}})").arg(userIds);
}

// An activity that is on, with a background picture and a package on the image host.
devserver::ActivityDocument activityOn(const std::string& package = "events/tag.zip") {
  devserver::ActivityDocument document;
  document.onOff = 1;
  document.backPicture = "events/back.png";
  document.package = package;
  document.version = "3";
  document.rankingUrl = "http://127.0.0.1:1/rank";
  document.rank = 4;
  document.levelName = "Gold";
  document.gifts = {{"5", 3, 10}};
  return document;
}

class NoticeRoad : public RoomRoad {
 protected:
  NoticeRoad()
      : util_(VyClient::instance()->getUtilAgent()),
        groupPushes_(UtilSigSender::instance(), &UtilSigSender::sig_RecvMsg_GroupPushNotify),
        personalPushes_(UtilSigSender::instance(), &UtilSigSender::sig_RecvMsg_PersonalPushNotify),
        replies_(HttpResSender::instance(), &HttpResSender::sig_getChnlActivityInfo) {
    addUser(kStar, "stella", "Stella");
    devserver::AddRoom(service_.directory(), {kStage, kStar, "Stella's stage", 802});
    devserver::SetMicState(service_.directory(), kStage, 2, kStar);
  }

  // Bob signs in and enters Stella's room; she is the current anchor once he is in.
  void bobInStellasRoom() {
    bobSignsIn();
    SignalRecorder anchor(room_, &RoomAgent::sig_updateShowActAnchorInfo);
    bobEnters(kStage);
    ASSERT_TRUE(waitUntil(
        [&] { return anchor.count() > 0 && std::get<0>(anchor.last()).value<ANCHOR_INFO>().anchorId == kStar; }));
    folder_ = FilePathMgr::instance()->getActivityBgPath();
    ASSERT_FALSE(folder_.isEmpty());
    // Learning the anchor, the room agent asks for her activity; its answer is awaited, so each
    // test counts only its own.
    ASSERT_TRUE(waitUntil([&] { return activityRequests() > 0; }));
    settle(0, 0, activityRequests());
  }

  // The notices reach the agent in the order they were pushed.
  void groupNotice(const QString& json) {
    ASSERT_EQ(devserver::InjectGroupMessage(service_.directory(), {kStage, 1, kStar, kPushedText, json.toStdString()}),
              1u);
  }
  void personalNotice(const QString& json) {
    ASSERT_TRUE(devserver::InjectPersonalNotice(service_.tas(), kBob, json.toStdString()));
  }

  // Waits until the agent has worked every notice (and, with `replies`, every activity reply)
  // that far, and until what it emitted meanwhile has reached the test's recorders. The agent
  // hears the hubs before the test does, so a notice the test has seen is queued to the agent.
  void settle(std::size_t groupNotices, std::size_t personalNotices = 0, std::size_t replies = 0) {
    ASSERT_TRUE(groupPushes_.waitFor(groupNotices));
    ASSERT_TRUE(personalPushes_.waitFor(personalNotices));
    ASSERT_TRUE(replies_.waitFor(replies));
    QMetaObject::invokeMethod(
        util_, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::processEvents();
  }

  std::size_t activityRequests() const { return http_.queries("/live/channel/activity").size(); }

  // Files below the test's home named like what the hostile paths and packages would write.
  QStringList strays() const {
    QStringList found;
    for (const QString& path : filesBelow(home_.path())) {
      const QString name = QFileInfo(path).fileName();
      if (QStringList{"escape.png", "escape.zip", "x.zip", "outside.txt", "dots-out.txt"}.contains(name))
        found.append(path);
    }
    return found;
  }

  UtilAgent* util_;
  SignalRecorder<qulonglong, QString> groupPushes_;
  SignalRecorder<qulonglong, QString> personalPushes_;
  SignalRecorder<QString> replies_;
  QString folder_;  // the activity folder, ending in "/"
};

TEST_F(NoticeRoad, APersonalReminderReachesTheViewsAndALevelUpReReadsTheProfile) {
  bobSignsIn();
  SignalRecorder reminders(util_, &UtilAgent::sig_vipRemindInfo);
  personalNotice(R"({"cmd":"vipER","userid":10002,"content":{"nickName":"Bob","endTime":"2027-01-01 00:00"}})");
  ASSERT_TRUE(reminders.waitFor());
  const VIPREMINDINFO reminder = std::get<0>(reminders.last()).value<VIPREMINDINFO>();
  EXPECT_EQ(reminder.cmd, QStringLiteral("vipER"));
  EXPECT_EQ(reminder.endTime, QStringLiteral("2027-01-01 00:00"));

  // The service raised Bob's level and renamed him; the notice makes the client read him again.
  SignalRecorder self(VyClient::instance()->getUserInfoAgent(), &UserInfoAgent::sig_onGetSelfVcard);
  service_.directory().With([](devserver::DirectoryData& data) { data.Find(kBob)->profile.nick_name = "Bobby"; });
  personalNotice(R"({"cmd":"upLevel","userid":10002})");
  ASSERT_TRUE(
      waitUntil([&] { return self.count() > 0 && std::get<0>(self.last()).nickName == QStringLiteral("Bobby"); }));
  settle(0, 2);
  EXPECT_EQ(reminders.count(), 1u);
}

TEST_F(NoticeRoad, ActivityProgressShowsForTheCurrentAnchorOnlyWithItsPicture) {
  bobInStellasRoom();
  http_.putImage("levels/gold.png", "gold level", 1700000000);
  SignalRecorder progress(util_, &UtilAgent::sig_updateShowNotifyTagInfo);
  const QString notice = QStringLiteral(
      R"({"cmd":"activity","content":{"userId":"%1","levelName":"Gold","score":"120","ranking":"2",
          "levelLogoPC":"%2levels/gold.png","Gifts":[{"productID":5,"sum":3,"limitSum":10}]}})");
  const QString imageBase = QString::fromStdString(http_.baseUrl()) + "/image/";
  groupNotice(notice.arg(kAlice).arg(imageBase));  // another anchor's
  groupNotice(notice.arg(kStar).arg(imageBase));
  settle(2);
  ASSERT_EQ(progress.count(), 1u);
  const ChnlActivityInfo info = std::get<0>(progress.last()).value<ChnlActivityInfo>();
  EXPECT_EQ(info.levelName, QStringLiteral("Gold"));
  EXPECT_EQ(info.pictureLocalPath, folder_ + "levels/gold.png");
  EXPECT_TRUE(waitUntil([&] { return readAll(info.pictureLocalPath) == QStringLiteral("gold level"); }));
}

TEST_F(NoticeRoad, AStartedActivityIsFetchedItsPackageUnpackedAndAnnouncedAndAnEndHidesIt) {
  bobInStellasRoom();
  http_.setActivity(activityOn());
  http_.putImage("events/back.png", "background", 1700000000);
  http_.putImage("events/tag.zip", bytesOf(makeZip({{"config.ini", "[tag]\n"}, {"pics/p.png", "png"}})), 1700000000);
  SignalRecorder shown(util_, &UtilAgent::sig_httpTagInfo);
  SignalRecorder unpacked(util_, &UtilAgent::sig_afterDecompressParh);
  SignalRecorder hidden(util_, &UtilAgent::sig_hideTag);

  groupNotice(start(QStringLiteral("[3,%1]").arg(kStar)));
  ASSERT_TRUE(shown.waitFor());
  const ChnlActivityInfo info = std::get<0>(shown.last()).value<ChnlActivityInfo>();
  EXPECT_EQ(info.levelName, QStringLiteral("Gold"));
  EXPECT_EQ(info.gifts.value(5).progressText, QStringLiteral("3/10"));
  EXPECT_EQ(info.unpackFolder, folder_ + "events/tag");
  const auto asked = http_.queries("/live/channel/activity");
  ASSERT_EQ(asked.size(), 2u);  // the room agent's on entering, and the notice's
  EXPECT_EQ(asked.back().find("channelid")->second, std::to_string(kStage));
  EXPECT_EQ(asked.back().find("anchorid")->second, std::to_string(kStar));

  ASSERT_TRUE(unpacked.waitFor());
  EXPECT_EQ(std::get<0>(unpacked.last()), folder_ + "events/tag");
  EXPECT_EQ(filesBelow(folder_ + "events/tag"), (QStringList{"config.ini", "pics", "pics/p.png"}));
  EXPECT_TRUE(waitUntil([&] { return readAll(info.pictureLocalPath) == QStringLiteral("background"); }));

  // Started again: the package is fetched again, its folder is found and not unpacked over,
  // and it is announced once more; the picture is on disk and not fetched again.
  QFile::remove(folder_ + "events/tag/config.ini");
  groupNotice(start(QStringLiteral("[0]")));
  ASSERT_TRUE(unpacked.waitFor(2));
  EXPECT_EQ(filesBelow(folder_ + "events/tag"), (QStringList{"pics", "pics/p.png"}));
  EXPECT_EQ(http_.imageServings("events/tag.zip").size(), 2u);
  EXPECT_EQ(http_.imageServings("events/back.png").size(), 1u);

  groupNotice(QStringLiteral(R"({"cmd":"activityStatus","content":{"type":"end"}})"));
  ASSERT_TRUE(hidden.waitFor());
  settle(3, 0, 3);
  EXPECT_EQ(shown.count(), 2u);
  EXPECT_EQ(unpacked.count(), 2u);
  EXPECT_EQ(hidden.count(), 1u);
}

// Which start notices fetch the activity, and what each answer does to the tag.
TEST_F(NoticeRoad, StartNoticesAndActivityAnswersAsTheServiceSendsThem) {
  bobInStellasRoom();
  SignalRecorder shown(util_, &UtilAgent::sig_httpTagInfo);
  SignalRecorder hidden(util_, &UtilAgent::sig_hideTag);
  struct Case {
    const char* what;
    QString notice;
    int resultCode;
    int onOff;
    bool malformed;
    std::size_t requests, shows, hides;
  };
  const QString mine = start(QStringLiteral("[%1]").arg(kStar));
  const Case cases[] = {
      {"every room", start("[0]"), 200, 1, false, 1, 1, 0},
      {"the current anchor after another", start(QStringLiteral("[%1,%2]").arg(kAlice).arg(kStar)), 200, 1, false, 1, 1,
       0},
      {"other anchors only", start(QStringLiteral("[%1,%2]").arg(kAlice).arg(kStar + 1)), 200, 1, false, 0, 0, 0},
      {"neither start nor end", R"({"cmd":"activityStatus","content":{"type":"pause","userIDs":[0]}})", 200, 1, false,
       0, 0, 0},
      {"switched off", mine, 200, 0, false, 1, 0, 1},
      {"switch 2", mine, 200, 2, false, 1, 0, 0},
      {"result code 500", mine, 500, 1, false, 1, 0, 1},
      {"an answer that is not JSON", mine, 200, 1, true, 1, 0, 1},
  };
  std::size_t notices = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    devserver::ActivityDocument document;
    document.resultCode = c.resultCode;
    document.onOff = c.onOff;
    http_.setActivity(document);
    http_.setFailure(devserver::Route::Activity,
                     c.malformed ? devserver::Failure::Malformed : devserver::Failure::None);
    const std::size_t requests = activityRequests(), shows = shown.count(), hides = hidden.count();
    const std::size_t replies = replies_.count();
    groupNotice(c.notice);
    settle(++notices, 0, replies + c.requests);
    EXPECT_EQ(activityRequests() - requests, c.requests);
    EXPECT_EQ(shown.count() - shows, c.shows);
    EXPECT_EQ(hidden.count() - hides, c.hides);
  }
}

TEST_F(NoticeRoad, HostilePathsPackagesAndNoticesChangeNothingOnDisk) {
  bobInStellasRoom();
  SignalRecorder shown(util_, &UtilAgent::sig_httpTagInfo);
  SignalRecorder progress(util_, &UtilAgent::sig_updateShowNotifyTagInfo);
  SignalRecorder unpacked(util_, &UtilAgent::sig_afterDecompressParh);
  SignalRecorder reminders(util_, &UtilAgent::sig_vipRemindInfo);
  SignalRecorder notices(util_, &UtilAgent::sig_channelNotify);
  ASSERT_EQ(filesBelow(folder_), QStringList());
  const QString outside = QDir(home_.path()).filePath("outside.txt");

  // Paths that leave the activity folder or the image host, in answers and in progress pushes.
  const std::string hostilePaths[] = {"../escape.png", "events/../../escape.zip", outside.toStdString(),
                                      "http://127.0.0.2:1/image/x.zip", "events\\..\\..\\x.zip"};
  std::size_t groupNotices = 0, replies = replies_.count();
  for (const std::string& path : hostilePaths) {
    SCOPED_TRACE(path);
    devserver::ActivityDocument document = activityOn(path);
    document.backPicture = path;
    http_.setActivity(document);
    groupNotice(start("[0]"));
    groupNotice(QStringLiteral(R"({"cmd":"activity","content":{"userId":%1,"levelLogoPC":%2}})")
                    .arg(kStar)
                    .arg(QString::fromStdString(devserver::jsonString(path))));
    groupNotices += 2;
    settle(groupNotices, 0, ++replies);
  }
  EXPECT_EQ(shown.count(), std::size(hostilePaths));
  EXPECT_EQ(progress.count(), std::size(hostilePaths));

  // Notices that are not JSON objects.
  for (const char* text : {"not json", "[1,2]", "{\"cmd\":"}) {
    personalNotice(text);
    groupNotice(text);
  }
  settle(groupNotices += 3, 3, replies);
  EXPECT_EQ(reminders.count(), 0u);
  EXPECT_EQ(notices.count(), 0u);
  EXPECT_EQ(filesBelow(folder_), QStringList());
  EXPECT_EQ(strays(), QStringList());

  // Packages that would write outside their folder, or do not unpack whole; each is downloaded
  // (the service's package is fetched every time) but leaves no folder. A good package after
  // them is unpacked and announced, and alone.
  const QByteArray good = makeZip({{"ok.txt", "ok"}});
  const std::pair<const char*, QByteArray> packages[] = {
      {"dots", makeZip({{"../dots-out.txt", "x"}})},
      {"absolute", makeZip({{outside, "x"}})},
      {"link", makeZip({{"l", outside.toUtf8(), true}})},
      {"declared", withDeclaredSize(makeZip({{"big.bin", "x"}}), 0xFFFFFFF0u)},
      {"truncated", good.left(good.size() / 2)},
      {"good", good},
  };
  for (const auto& [name, bytes] : packages) {
    const std::string package = std::string("events/") + name + ".zip";
    http_.putImage(package, bytesOf(bytes), 1700000000);
    http_.setActivity(activityOn(package));
    groupNotice(start("[0]"));
    settle(++groupNotices, 0, ++replies);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(folder_ + QString::fromStdString(package)); }));
  }
  ASSERT_TRUE(unpacked.waitFor());
  settle(groupNotices, 0, replies);
  EXPECT_EQ(unpacked.count(), 1u);
  EXPECT_EQ(std::get<0>(unpacked.last()), folder_ + "events/good");
  EXPECT_EQ(filesBelow(folder_),
            (QStringList{"events", "events/absolute.zip", "events/declared.zip", "events/dots.zip", "events/good",
                         "events/good.zip", "events/good/ok.txt", "events/link.zip", "events/truncated.zip"}));
  EXPECT_EQ(strays(), QStringList());
}

}  // namespace
