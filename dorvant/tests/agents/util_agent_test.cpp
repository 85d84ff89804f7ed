// The notification agent driven through its slots with the notices and replies the hubs carry:
// records filled from the documents, the current anchor's activities, picture and package
// fetches kept below the image server and inside the activity folder, checked unpacking.
#include "dorvant/agents/util_agent.h"
#include "dorvant/hubs/util_sig_sender.h"
#include "qt_test_support.h"
#include "test_archives.h"
#include "webmule/http_res_sender.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Every emission of one signal with its arguments, received directly: the agent lives on the
// test thread and its slots are called here.
class Emissions : public QList<QVariantList> {
 public:
  // Takes the argument types from the signal itself and stores each emission as a list of
  // QVariant, so at(i).at(j) is argument j of emission i.
  template <typename Sender, typename... Args>
  Emissions(Sender* sender, void (Sender::*signal)(Args...)) {
    // The context object ends the connection when the recorder goes. Being direct, the connection
    // appends during the emission, so tests can check the count right after calling a slot.
    QObject::connect(
        sender, signal, &context_, [this](Args... args) { append(QVariantList{QVariant::fromValue(args)...}); },
        Qt::DirectConnection);
  }

 private:
  QObject context_;
};

// Nothing is fetched from this address; it serves as the prefix that full picture and package URLs
// must carry.
const QString kBase = QStringLiteral("http://127.0.0.1:1/image/");
// 2147483655 just exceeds a signed 32-bit integer; the two ids below it do not fit in 32 bits at
// all.
constexpr quint64 kAnchor = (1ULL << 31) + 7;  // ids above 32 bits must survive
// Differs from the anchor id, so a test notices if the agent mixes up the two ids of one anchor.
constexpr quint64 kAnchorUser = (1ULL << 32) + 9;
constexpr quint64 kChannel = (1ULL << 33) + 1;
constexpr quint64 kMe = 5;

struct Fetch {
  QString url;
  QString folder;
};

// Answers the agent's questions with fixed ids and writes down what it asks to have fetched.
// Nothing is downloaded, so a file exists only once a test creates it.
class RecordingLinks : public UtilAgentLinks {
 public:
  explicit RecordingLinks(QString folder) : folder_(std::move(folder)) {}
  ANCHOR_INFO currentAnchor() const override {
    ANCHOR_INFO anchor;
    anchor.anchorId = kAnchor;
    anchor.userId = kAnchorUser;
    return anchor;
  }
  CHANNEL_INFO currentChannel() const override {
    CHANNEL_INFO channel;
    channel.channelId = kChannel;
    return channel;
  }
  quint64 currentUserId() const override { return kMe; }
  // Refreshing and fetching a profile go into separate lists, so a test can tell which of the two
  // the agent chose.
  void refreshProfile(quint64 userId) override { refreshed.append(userId); }
  void fetchProfile(quint64 userId) override { profiles.append(userId); }
  void fetchActivityInfo(quint64 channelId, quint64 anchorId) override { activities.append({channelId, anchorId}); }
  void fetchPicture(const QString& url, const QString& folder) override { pictures.append({url, folder}); }
  // The download handler is ignored, so no completion ever comes from here; tests report finished
  // downloads by calling the slot themselves.
  void fetchPackage(const QString& url, const QString& folder, HttpDownLoadInterface*) override {
    packages.append({url, folder});
  }
  QString activityFolder() const override { return folder_; }
  QString imageServerBase() const override { return kBase; }

  QList<quint64> refreshed, profiles;
  QList<QPair<quint64, quint64>> activities;
  QList<Fetch> pictures, packages;

 private:
  QString folder_;
};

// The temporary folder is declared before the links because they are built from its path. Each
// test makes its agent as a local, which therefore goes before the links and the hub it points to.
class Util : public ::testing::Test {
 protected:
  Util() : links_(dir_.path() + "/activity/") { testApp(); }
  std::unique_ptr<UtilAgent> agent() {
    return std::make_unique<UtilAgent>(UtilAgentCollaborators{&links_, &hub_, HttpResSender::instance()},
                                       QThread::currentThread());
  }
  // Must stay the same text as the one given to the links, slash at the end included, since
  // expected paths are built by appending to it.
  QString folder() const { return dir_.path() + "/activity/"; }

  QTemporaryDir dir_;
  RecordingLinks links_;
  UtilSigSender hub_;
};

TEST_F(Util, PersonalNoticesBecomeRemindersOrRefreshTheProfile) {
  auto util = agent();
  Emissions reminders(util.get(), &UtilAgent::sig_vipRemindInfo);
  // The values mix JSON types on purpose: the numeric user id 4294967301 (2^32 + 5) and account
  // number must come out as texts, and the car id "12" as an integer.
  util->slot_RecvMsg_PersonalPushNotify(
      kMe, R"({"cmd":"vipER","userid":4294967301,"content":{"Vynum":123,"nickName":"Al","endTime":"2027-01-01",
              "goodVynum":"888","carID":"12"}})");
  ASSERT_EQ(reminders.size(), 1);
  const auto r = reminders.at(0).at(0).value<VIPREMINDINFO>();
  EXPECT_EQ(r.cmd, "vipER");
  EXPECT_EQ(r.userId, "4294967301");
  EXPECT_EQ(r.accountNumber, "123");
  EXPECT_EQ(r.nickName, "Al");
  EXPECT_EQ(r.endTime, "2027-01-01");
  EXPECT_EQ(r.goodNumber, "888");
  EXPECT_EQ(r.carId, 12);

  // A level-up announces no reminder; it refreshes the profile of the user id passed to the slot.
  util->slot_RecvMsg_PersonalPushNotify(kAnchorUser, R"({"cmd":"upLevel","content":{}})");
  EXPECT_EQ(reminders.size(), 1);
  EXPECT_EQ(links_.refreshed, QList<quint64>{kAnchorUser});
}

TEST_F(Util, NoticesThatAreNotJsonObjectsAreDropped) {
  auto util = agent();
  Emissions reminders(util.get(), &UtilAgent::sig_vipRemindInfo);
  Emissions notices(util.get(), &UtilAgent::sig_channelNotify);
  // An empty text, plain words, an array, an object cut short and a bare number: two of them are
  // valid JSON but not objects, and both slots must drop them as well.
  for (const char* text : {"", "not json", "[1,2]", "{\"cmd\":", "42"}) {
    util->slot_RecvMsg_PersonalPushNotify(kMe, text);
    util->slot_RecvMsg_GroupPushNotify(kMe, text);
  }
  EXPECT_EQ(reminders.size(), 0);
  EXPECT_EQ(notices.size(), 0);
  EXPECT_TRUE(links_.refreshed.isEmpty());
}

TEST_F(Util, ChannelNoticesKeepSixtyFourBitIds) {
  auto util = agent();
  Emissions notices(util.get(), &UtilAgent::sig_channelNotify);
  // The user id is 2^53 + 1, which a double cannot hold, so it is sent as text and must be parsed
  // as an integer. The channel id, 2^33 + 1, is still exact as a JSON number.
  util->slot_RecvMsg_GroupPushNotify(
      kMe, R"({"cmd":"GetGift","userid":"9007199254740993","channel_id":8589934593,"show_type":2,"notify_type":"3",
              "nick_name":"Bo","time":15,"content":{"nobility":4,"gift_id":"77","count":9,"group":1}})");
  ASSERT_EQ(notices.size(), 1);
  const auto n = notices.at(0).at(0).value<ChannelNotifyInfo>();
  EXPECT_EQ(n.cmd, "GetGift");
  EXPECT_EQ(n.userId, 9007199254740993ULL);
  EXPECT_EQ(n.channelId, kChannel);
  EXPECT_EQ(n.showType, 2);
  EXPECT_EQ(n.notifyType, 3);
  EXPECT_EQ(n.nickName, "Bo");
  EXPECT_EQ(n.time, 15);
  EXPECT_EQ(n.nobility, 4);
  EXPECT_EQ(n.giftId, 77);
  EXPECT_EQ(n.count, 9);
  EXPECT_EQ(n.group, 1);
  // Negative and inexact ids are not ids.
  util->slot_RecvMsg_GroupPushNotify(kMe, R"({"cmd":"x","userid":-3,"channel_id":1e300})");
  // The notice is still announced; only its bad ids become 0.
  ASSERT_EQ(notices.size(), 2);
  EXPECT_EQ(notices.at(1).at(0).value<ChannelNotifyInfo>().userId, 0u);
  EXPECT_EQ(notices.at(1).at(0).value<ChannelNotifyInfo>().channelId, 0u);
}

TEST_F(Util, ActivityProgressOnlyForTheCurrentAnchor) {
  auto util = agent();
  Emissions progress(util.get(), &UtilAgent::sig_updateShowNotifyTagInfo);
  // The markers are the anchor id, the ranking and a prefix for the logo path. The logo has spaces
  // around it, one gift has no product id and product 6 comes twice.
  const QString notice = QStringLiteral(
      R"({"cmd":"activity","content":{"userId":"%1","levelName":"Gold","score":120,"ranking":"%2",
          "levelLogoPC":" %3events/logo.png ","Gifts":[{"productID":5,"sum":3,"limitSum":10},{"sum":1},
          {"productID":"6","sum":1,"limitSum":2},{"productID":"6","sum":2,"limitSum":2}]}})");
  // The id in the notice is compared with the current anchor's id, so one that is off by one
  // announces nothing.
  util->slot_RecvMsg_GroupPushNotify(kMe, notice.arg(kAnchor + 1).arg(4).arg(""));
  EXPECT_EQ(progress.size(), 0);

  struct Case {
    const char* ranking;
    QString logoPrefix;
    int expectedRanking;
  };
  // A ranking of -1 is reported as 51. The logo comes once as a relative path and once as a full
  // URL below the image server, and both must lead to the same relative and local path.
  for (const Case& c : {Case{"-1", QString(), 51}, Case{"4", kBase, 4}}) {
    util->slot_RecvMsg_GroupPushNotify(kMe, notice.arg(kAnchor).arg(c.ranking).arg(c.logoPrefix));
    ASSERT_FALSE(progress.isEmpty());
    // Taking the entry out empties the list, so the next round cannot pass on this one's result.
    const auto info = progress.takeLast().at(0).value<ChnlActivityInfo>();
    EXPECT_EQ(info.ranking, c.expectedRanking);
    EXPECT_EQ(info.levelName, "Gold");
    EXPECT_EQ(info.score, "120");
    EXPECT_EQ(info.picturePath, "events/logo.png");
    EXPECT_EQ(info.pictureLocalPath, folder() + "events/logo.png");
    // Four entries leave two gifts: the one without a product id is skipped, and of the two for
    // product 6 the later one, with count 2, stays.
    ASSERT_EQ(info.gifts.size(), 2);
    EXPECT_EQ(info.gifts.value(5).progressText, "3/10");
    EXPECT_EQ(info.gifts.value(6).count, 2);
  }
  ASSERT_EQ(links_.pictures.size(), 2);  // still missing, so fetched again
  EXPECT_EQ(links_.pictures.at(0).url, kBase + "events/logo.png");
  EXPECT_EQ(links_.pictures.at(0).folder, folder() + "events");
  // In Qt's permission flags 0x0077 covers group and others, so the folder the agent created is
  // open to its owner only.
  EXPECT_EQ(QFile::permissions(folder() + "events") & 0x0077, 0);

  // An empty file is enough: the agent goes by the logo's presence, so the next notice fetches
  // nothing and the count stays at 2.
  QFile logo(folder() + "events/logo.png");
  ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
  logo.close();
  util->slot_RecvMsg_GroupPushNotify(kMe, notice.arg(kAnchor).arg(1).arg(""));
  EXPECT_EQ(links_.pictures.size(), 2);
}

TEST_F(Util, ActivityStatusAndLevelUps) {
  auto util = agent();
  Emissions hide(util.get(), &UtilAgent::sig_hideTag);
  util->slot_RecvMsg_GroupPushNotify(kMe, R"({"cmd":"activityStatus","content":{"type":"end"}})");
  EXPECT_EQ(hide.size(), 1);
  // A start that lists other anchors only, and an unknown type even with id 0, request nothing.
  util->slot_RecvMsg_GroupPushNotify(kMe, R"({"cmd":"activityStatus","content":{"type":"start","userIDs":[3,4]}})");
  util->slot_RecvMsg_GroupPushNotify(kMe, R"({"cmd":"activityStatus","content":{"type":"other","userIDs":[0]}})");
  EXPECT_TRUE(links_.activities.isEmpty());
  // Id 0 in the list addresses whichever anchor is current, so this start counts although the
  // anchor is not named.
  util->slot_RecvMsg_GroupPushNotify(kMe, R"({"cmd":"activityStatus","content":{"type":"start","userIDs":[0]}})");
  util->slot_RecvMsg_GroupPushNotify(
      kMe, QStringLiteral(R"({"cmd":"activityStatus","content":{"type":"start","userIDs":[3,%1]}})").arg(kAnchor));
  // The list is matched by anchor id, but the request carries the anchor's user id along with the
  // channel.
  const QPair<quint64, quint64> request{kChannel, kAnchorUser};
  EXPECT_EQ(links_.activities, (QList<QPair<quint64, quint64>>{request, request}));

  // A "star" level-up fetches the anchor's profile, a "rich" one the profile of the signed-in
  // user.
  util->slot_RecvMsg_GroupPushNotify(kMe, R"({"cmd":"upLevel","content":{"levelType":"star"}})");
  util->slot_RecvMsg_GroupPushNotify(kMe, R"({"cmd":"upLevel","content":{"levelType":"rich"}})");
  EXPECT_EQ(links_.profiles, (QList<quint64>{kAnchorUser, kMe}));
  EXPECT_EQ(hide.size(), 1);
}

TEST_F(Util, ActivityInformationShowsHidesOrIsIgnored) {
  auto util = agent();
  Emissions hide(util.get(), &UtilAgent::sig_hideTag);
  Emissions shown(util.get(), &UtilAgent::sig_httpTagInfo);
  struct Case {
    const char* reply;
    int hides;
    int shows;
  };
  // A result code other than 200, switch 0 and an unreadable reply hide the tag, switch 1 shows
  // it, and switch 2 does neither. The last row sends the code as text, which must count the same
  // as the number.
  const Case cases[] = {
      {R"({"resultcode":500,"switch":1})", 1, 0},   {R"({"resultcode":200,"switch":0})", 1, 0},
      {R"({"resultcode":200,"switch":2})", 0, 0},   {"not json", 1, 0},
      {R"({"resultcode":"200","switch":1})", 0, 1},
  };
  for (const Case& c : cases) {
    // Both recorders are emptied, so the counts belong to this reply alone.
    hide.clear();
    shown.clear();
    util->slot_getChnlActivityInfo(c.reply);
    EXPECT_EQ(hide.size(), c.hides) << c.reply;
    EXPECT_EQ(shown.size(), c.shows) << c.reply;
  }

  // The picture comes as a relative path and the package as a full URL, so both forms pass through
  // one reply. The second gift has no id and must be left out.
  util->slot_getChnlActivityInfo(
      QStringLiteral(
          R"({"resultcode":200,"switch":1,"back_pic":"bg/back.png","activityPackage":"%1events/a.zip","version":"3",
          "ranking_url":"http://x/rank","activity":{"rank":-1,"score":"7","nextlevel":"Pt","level_name":"Au",
          "gift_list":[{"giftid":5,"count":3,"total":10},{"count":1}]}})")
          .arg(kBase));
  const auto info = shown.takeLast().at(0).value<ChnlActivityInfo>();
  EXPECT_EQ(info.ranking, 51);
  EXPECT_EQ(info.score, "7");
  EXPECT_EQ(info.nextLevel, "Pt");
  EXPECT_EQ(info.levelName, "Au");
  EXPECT_EQ(info.rankingUrl, "http://x/rank");
  EXPECT_EQ(info.version, "3");
  EXPECT_EQ(info.pictureLocalPath, folder() + "bg/back.png");
  EXPECT_EQ(info.packagePath, "events/a.zip");
  EXPECT_EQ(info.packageLocalPath, folder() + "events/a.zip");
  // The unpack folder is the package's local path without its ".zip" ending.
  EXPECT_EQ(info.unpackFolder, folder() + "events/a");
  ASSERT_EQ(info.gifts.size(), 1);
  EXPECT_EQ(info.gifts.value(5).progressText, "3/10");
  // The earlier reply that was shown named no package or picture, so one fetch of each is the
  // total.
  ASSERT_EQ(links_.packages.size(), 1);
  EXPECT_EQ(links_.packages.at(0).url, kBase + "events/a.zip");
  EXPECT_EQ(links_.packages.at(0).folder, folder() + "events");
  ASSERT_EQ(links_.pictures.size(), 1);
  EXPECT_EQ(links_.pictures.at(0).url, kBase + "bg/back.png");
}

TEST_F(Util, HostilePathsFetchAndWriteNothing) {
  auto util = agent();
  Emissions shown(util.get(), &UtilAgent::sig_httpTagInfo);
  Emissions progress(util.get(), &UtilAgent::sig_updateShowNotifyTagInfo);
  // Each path breaks a rule for names below the image server: a step to the parent, also in the
  // middle or after the server's own base, a leading slash, a backslash, a drive, another host, a
  // "." or empty segment, a query, a percent escape, or no file name at the end.
  const QString hostile[] = {"../escape.png",    "a/../../escape.png", "/etc/passwd",
                             "a\\..\\b.png",     "C:/x.png",           "http://evil.example/x.zip",
                             kBase + "../x.zip", "a/./b.png",          "a//b.png",
                             "a.png?x=1",        "a%2F..%2Fb.png",     "dir/"};
  for (const QString& path : hostile) {
    // Backslashes are doubled to form valid JSON. Otherwise the whole document would be dropped
    // and its path never looked at.
    const QString json = QStringLiteral(R"({"resultcode":200,"switch":1,"back_pic":"%1","activityPackage":"%1"})")
                             .arg(QString(path).replace("\\", "\\\\"));
    util->slot_getChnlActivityInfo(json);
    // The path is filled in last, so a "%2F" inside it is not taken for a marker.
    const QString notice = QStringLiteral(R"({"cmd":"activity","content":{"userId":%1,"levelLogoPC":"%2"}})")
                               .arg(kAnchor)
                               .arg(QString(path).replace("\\", "\\\\"));
    util->slot_RecvMsg_GroupPushNotify(kMe, notice);
  }
  // Each reply is still announced, only without a local picture path: a refused path does not cost
  // the rest of the information.
  ASSERT_EQ(shown.size(), int(std::size(hostile)));
  for (const auto& args : shown) EXPECT_TRUE(args.at(0).value<ChnlActivityInfo>().pictureLocalPath.isEmpty());
  ASSERT_EQ(progress.size(), int(std::size(hostile)));
  EXPECT_TRUE(links_.pictures.isEmpty());
  EXPECT_TRUE(links_.packages.isEmpty());
  // Not even the activity folder was created.
  EXPECT_TRUE(filesBelow(dir_.path()).isEmpty());
}

class Packages : public Util {
 protected:
  // Writes the bytes where a finished download would lie, creating parent folders as needed, and
  // returns the full path for the slot. The file is closed on return, so the worker reads it
  // complete.
  QString put(const QString& relative, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(folder() + relative).absolutePath());
    QFile file(folder() + relative);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
};

// Unpacking runs on the agent's worker and its result comes back as an event: the test thread
// waits for the announcements. Packages are unpacked in the order they arrived, so once a later
// package is announced every earlier one is done.
bool announced(const Emissions& unpacked, int count) {
  // The wait also ends when there are too many announcements, and the comparison after it then
  // fails.
  return waitUntil([&] { return unpacked.size() >= count; }) && unpacked.size() == count;
}

TEST_F(Packages, UnpackedOnceAndAnnouncedAfterEachDownload) {
  auto util = agent();
  Emissions unpacked(util.get(), &UtilAgent::sig_afterDecompressParh);
  const QString zip = put("events/a.zip", makeZip({{"config.ini", "[tag]\n"}, {"pics/p.png", "png"}}));
  // A failed download must not be unpacked even though the archive is there: only the next call
  // may lead to the single announcement.
  util->slot_downloadZipFinished(false, zip);
  util->slot_downloadZipFinished(true, zip);
  ASSERT_TRUE(announced(unpacked, 1));
  EXPECT_EQ(unpacked.at(0).at(0).toString(), folder() + "events/a");
  EXPECT_EQ(filesBelow(folder() + "events/a"), (QStringList{"config.ini", "pics", "pics/p.png"}));

  // A second download finds the folder there and does not unpack over it.
  QFile::remove(folder() + "events/a/config.ini");
  // The file removed before this call stays missing, which shows that the existing folder was left
  // alone although the package is announced again.
  util->slot_downloadZipFinished(true, zip);
  ASSERT_TRUE(announced(unpacked, 2));
  EXPECT_EQ(filesBelow(folder() + "events/a"), (QStringList{"pics", "pics/p.png"}));

  // Two downloads of one package in a row: the second waits for the first's unpacking and
  // finds its folder, so both are announced and the package is unpacked once.
  const QString next = put("events/b.zip", makeZip({{"config.ini", "[tag]\n"}}));
  util->slot_downloadZipFinished(true, next);
  util->slot_downloadZipFinished(true, next);
  // Two announcements from the first package and two from this one.
  ASSERT_TRUE(announced(unpacked, 4));
  EXPECT_EQ(unpacked.at(3).at(0).toString(), folder() + "events/b");
  EXPECT_EQ(filesBelow(folder() + "events/b"), QStringList{"config.ini"});
}

TEST_F(Packages, HostilePackagesLeaveNothingAndAnnounceNothing) {
  auto util = agent();
  Emissions unpacked(util.get(), &UtilAgent::sig_afterDecompressParh);
  const QByteArray valid = makeZip({{"ok.txt", "x"}});
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // In turn: an entry that climbs out of its folder, one with an absolute path, a link, an archive
  // cut in half, and bytes that are no archive.
  const Case cases[] = {
      {"dots.zip", makeZip({{"../out.txt", "x"}})},
      {"absolute.zip", makeZip({{"/tmp/out.txt", "x"}})},
      {"link.zip", makeZip({{"l", "/etc/passwd", true}})},
      {"truncated.zip", valid.left(valid.size() / 2)},
      {"garbage.zip", "not a zip"},
  };
  for (const Case& c : cases) util->slot_downloadZipFinished(true, put(c.name, c.bytes));
  // Saved outside the activity folder, or named so its folder would be the activity folder.
  util->slot_downloadZipFinished(true, dir_.path() + "/elsewhere.zip");
  util->slot_downloadZipFinished(true, put(".zip", valid));
  util->slot_downloadZipFinished(true, put("last.zip", valid));  // announced after all of them
  ASSERT_TRUE(announced(unpacked, 1));
  EXPECT_EQ(unpacked.at(0).at(0).toString(), folder() + "last");
  // The listing covers the whole temporary folder, so a stray file or a half-filled folder of a
  // refused package would show up. The downloaded archives themselves stay.
  EXPECT_EQ(filesBelow(dir_.path()),
            (QStringList{"activity", "activity/.zip", "activity/absolute.zip", "activity/dots.zip",
                         "activity/garbage.zip", "activity/last", "activity/last.zip", "activity/last/ok.txt",
                         "activity/link.zip", "activity/truncated.zip"}));

  // A failed unpack leaves the folder absent, so the next download tries again.
  util->slot_downloadZipFinished(true, put("dots.zip", valid));
  // The same name now holds a good archive, and it unpacks because the refused one left no "dots"
  // folder behind.
  ASSERT_TRUE(announced(unpacked, 2));
  EXPECT_EQ(filesBelow(folder() + "dots"), QStringList{"ok.txt"});
}

}  // namespace
