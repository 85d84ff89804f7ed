// The room data cache: the car catalogue and red-packet rules read from the room agent's
// documents, where each car picture lands and whether it is fetched, and the room flag. The room
// agent's answers are played by emitting its signals; the cache runs on the first view thread.
#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"
#include "gearbin/file_path_mgr.h"
#include "http_stand_in.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/view_thread_factory.h"
#include "qt_test_support.h"
#include "webmule/webmule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

namespace {

// 4294967373, above the 32-bit range: an id cut to 32 bits would become 77.
constexpr quint64 kUser = (quint64(1) << 32) + 77;
const QString kImageBase = QStringLiteral("http://pictures.test/image/");

struct Download {
  QString url;
  QString folder;
};

// Sets up a user's folder below a temporary root and plays the room agent. The order in the
// constructor counts: initConnect() comes before the agent is fetched, and initFileSys() before
// the car folder is asked for. The tests append file names straight to carFolder_, so it is
// expected to end with a slash.
class RoomCommonData : public ::testing::Test {
 protected:
  RoomCommonData() {
    VyClient::instance()->initConnect();
    rooms_ = VyClient::instance()->getRoomAgent();
    FilePathMgr::instance()->initFileSys(kUser, root_.path());
    carFolder_ = FilePathMgr::instance()->getUserCarPicPath();
  }
  ~RoomCommonData() override {
    // The caches live on the first view thread, so their deletion is posted to that thread instead
    // of being done from the test's.
    for (RoomCommonDataMgr* cache : made_) cache->deleteLater();
  }

  // A cache that records its downloads instead of starting them.
  RoomCommonDataMgr* recordingCache() {
    RoomCommonDataCollaborators with;
    with.imageBase = kImageBase;
    // Called from the cache's thread while the test's thread reads the list, hence the lock here
    // and in takeDownloads().
    with.download = [this](const QString& url, const QString& folder) {
      QMutexLocker lock(&downloadsMutex_);
      downloads_.push_back({url, folder});
    };
    return made(new RoomCommonDataMgr(with));
  }
  // Notes a cache for the destructor and hands it back; each cache a test creates goes through
  // here, or nobody would delete it.
  RoomCommonDataMgr* made(RoomCommonDataMgr* cache) {
    made_ << cache;
    return cache;
  }

  // The answers reach the cache queued; a call queued behind them has run once this returns.
  void settle(RoomCommonDataMgr* cache) {
    // The cache must live on another, running thread: a blocking call to the caller's own thread
    // would never return.
    QMetaObject::invokeMethod(
        cache, [] {}, Qt::BlockingQueuedConnection);
  }
  // Returns only when the cache has dealt with the answer, so a test can read the table and the
  // recorded downloads straight away. A non-zero err_no plays a failed request, even if the
  // document itself is well-formed.
  void answerCars(RoomCommonDataMgr* cache, const QString& document, int err_no = 0) {
    emit rooms_->sig_onGetCarConfig(document, 7, err_no, err_no == 0 ? QString() : QStringLiteral("500"));
    settle(cache);
  }
  void answerRules(RoomCommonDataMgr* cache, const QString& document, int err_no = 0) {
    emit rooms_->sig_onGetSendRedPacketConfig(document, 8, err_no, QString());
    settle(cache);
  }
  static QMap<int, CARCONFIG> cars(RoomCommonDataMgr* cache) {
    // Starts empty, so the result holds only what the cache put into it.
    QMap<int, CARCONFIG> table;
    cache->getCarConfig(table);
    return table;
  }
  // Takes the list away along with its contents, so each call gives the downloads since the call
  // before.
  std::vector<Download> takeDownloads() {
    QMutexLocker lock(&downloadsMutex_);
    std::vector<Download> taken;
    taken.swap(downloads_);
    return taken;
  }

  // Wraps the cars under the key "carconfig", where the cache looks for the array.
  static QString catalogue(const QJsonArray& cars) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"carconfig", cars}}).toJson(QJsonDocument::Compact));
  }

  QTemporaryDir root_;
  QString carFolder_;
  RoomAgent* rooms_ = nullptr;
  QList<RoomCommonDataMgr*> made_;
  QMutex downloadsMutex_;
  std::vector<Download> downloads_;
};

TEST_F(RoomCommonData, ACatalogueBecomesTheCarTableOrLeavesItAsItWas) {
  RoomCommonDataMgr* cache = recordingCache();
  EXPECT_EQ(cache->thread(), ViewThreadFactory::getFirstThread());
  EXPECT_TRUE(ViewThreadFactory::getFirstThread()->isRunning());

  // Numbers and texts are mixed on purpose: vymoney comes as 12.5 and is kept as the text "12.5",
  // while the other car's "5" and "2" are texts read as numbers.
  const QJsonObject three{{"id", 3},
                          {"carname", "Scooter"},
                          {"brandimg", "brand/vespa_logo.png"},
                          {"carimg", "car/scooter.png"},
                          {"description", "small"},
                          {"vymoney", 12.5},
                          {"vyticket", "40"},
                          {"type", 1}};
  const QJsonObject five{{"id", "5"}, {"carname", "Limousine"}, {"carimg", "car/limo.png"}, {"type", "2"}};
  answerCars(cache, catalogue({three, five}));
  QMap<int, CARCONFIG> table = cars(cache);
  ASSERT_EQ(table.keys(), (QList<int>{3, 5}));
  const CARCONFIG scooter = table.value(3);
  EXPECT_EQ(scooter.carName, "Scooter");
  EXPECT_EQ(scooter.brandImg, "brand/vespa_logo.png");
  EXPECT_EQ(scooter.carImg, "car/scooter.png");
  EXPECT_EQ(scooter.description, "small");
  EXPECT_EQ(scooter.vyMoney, "12.5");
  EXPECT_EQ(scooter.vyTicket, "40");
  EXPECT_EQ(scooter.carType, 1);
  // Only the last part of the path names the local file: "brand/vespa_logo.png" lands as
  // "vespa_logo.png" directly in the car folder.
  EXPECT_EQ(scooter.brandLocalPath, carFolder_ + "vespa_logo.png");
  EXPECT_EQ(table.value(5).carType, 2);
  EXPECT_EQ(cache->getCarLocalPath(5), carFolder_ + "limo.png");
  // An id that is not in the table gives an empty path.
  EXPECT_EQ(cache->getCarLocalPath(4), QString());

  struct Case {
    const char* name;
    QString document;
    int err_no;
    QList<int> keys;  // the table afterwards
  };
  const QJsonObject noId{{"carname", "Ghost"}, {"carimg", "car/ghost.png"}};
  const QJsonObject zero{{"id", 0}, {"carimg", "car/zero.png"}};
  const QJsonObject firstSeven{{"id", 7}, {"carname", "first"}};
  // 7.9 is cut to 7, not rounded to 8, so this car has the same id as the one above.
  const QJsonObject secondSeven{{"id", 7.9}, {"carname", "second"}};
  // The rows build on each other, so their order counts. The first four are refused whole and
  // leave cars 3 and 5; the fifth replaces the table, dropping the cars without a usable id; an
  // empty array is a valid answer and clears it.
  const Case cases[] = {
      {"an answer with an error", catalogue({zero, firstSeven}), -1, {3, 5}},
      {"not an object", "[{\"id\":1}]", 0, {3, 5}},
      {"no array", "{\"carconfig\":{\"id\":1}}", 0, {3, 5}},
      {"not JSON", "carconfig", 0, {3, 5}},
      {"id 0, no id, a duplicate", catalogue({zero, noId, firstSeven, secondSeven}), 0, {7}},
      {"an empty array", catalogue({}), 0, {}},
  };
  for (const Case& c : cases) {
    answerCars(cache, c.document, c.err_no);
    EXPECT_EQ(cars(cache).keys(), c.keys) << c.name;
  }
  // Sent again because the last row left the table empty. Of two cars with one id the later wins.
  answerCars(cache, catalogue({firstSeven, secondSeven}));
  EXPECT_EQ(cars(cache).value(7).carName, "second");
}

TEST_F(RoomCommonData, EachPicturePathGivesWhereTheDownloadLandsAndOneDownloadOrNone) {
  RoomCommonDataMgr* cache = recordingCache();
  // Forty characters, used with and without an extension and folder: a long name has to be kept
  // whole.
  const QString forty = QStringLiteral("0123456789012345678901234567890123456789");
  // An empty file is enough for the last row: it is the file's presence that stops the download.
  // Its local path is still given out.
  ASSERT_TRUE(QFile(carFolder_ + "here.png").open(QIODevice::WriteOnly));
  struct Case {
    QString path;
    QString local;  // the file's name in the car folder, or empty for none
    QString url;    // what is fetched, or empty for nothing
  };
  // A ".." segment or a control character refuses the path altogether, with no local name and no
  // download. Percent signs are taken literally, never decoded: "%2e%2e" is an ordinary folder
  // name, and its "%" goes out as "%25". In the same way "?" and "#" become "%3F" and "%23", or
  // they would end the path part of the address.
  const Case cases[] = {
      {"abcdef.png", "abcdef.png", kImageBase + "abcdef.png"},
      {forty, forty, kImageBase + forty},
      {"upload/car/" + forty + ".png", forty + ".png", kImageBase + "upload/car/" + forty + ".png"},
      {"a/b/c.png", "c.png", kImageBase + "a/b/c.png"},
      {"../../x.png", "", ""},
      {"a/../x.png", "", ""},
      {"%2e%2e/x", "x", kImageBase + "%252e%252e/x"},
      {"car/x%2Fy.png", "x%2Fy.png", kImageBase + "car/x%252Fy.png"},
      {"a\u0001b.png", "", ""},
      {"car/a b?c#d.png", "a b?c#d.png", kImageBase + "car/a%20b%3Fc%23d.png"},
      {"", "", ""},
      {"here.png", "here.png", ""},  // already there
  };
  for (const Case& c : cases) {
    // Each row reuses id 1, so its answer replaces the car of the row before.
    answerCars(cache, catalogue({QJsonObject{{"id", 1}, {"carimg", c.path}}}));
    EXPECT_EQ(cache->getCarLocalPath(1), c.local.isEmpty() ? QString() : carFolder_ + c.local) << c.path;
    const std::vector<Download> downloads = takeDownloads();
    // Both directions count: a refused path or a file already there must start nothing, and any
    // other exactly one download.
    ASSERT_EQ(downloads.size(), c.url.isEmpty() ? 0u : 1u) << c.path;
    if (!downloads.empty()) {
      EXPECT_EQ(downloads[0].url, c.url);
      EXPECT_EQ(downloads[0].folder, carFolder_);
    }
  }
  // Two cars with one picture fetch it once.
  answerCars(cache, catalogue({QJsonObject{{"id", 1}, {"carimg", "car/same.png"}},
                               QJsonObject{{"id", 2}, {"carimg", "car/same.png"}}}));
  EXPECT_EQ(takeDownloads().size(), 1u);
}

// The same way as above but with the real download, from the answer to the bytes on disk.
TEST_F(RoomCommonData, PicturesLandFromThePictureServerInTheCarFolder) {
  devserver::HttpStandIn http;
  ASSERT_GT(http.start(), 0);
  const QString base = QString::fromStdString(http.baseUrl());
  Webmule::instance()->setServerBases(
      {base + "/live", base + "/uploadapi", base + "/file", base + "/image/", base + "/balance"});
  // Two different pictures, so that the comparison of bytes also shows which of them landed under
  // which name.
  const QByteArray car = pngOf(4, 3, Qt::red);
  const QByteArray brand = pngOf(2, 2, Qt::blue);
  http.putImage("car/2017/limousine.png", car.toStdString(), 1500000000);
  http.putImage("brand/crest.png", brand.toStdString(), 1500000000);
  // Without collaborators of the test's own the cache uses its normal picture address and
  // download.
  RoomCommonDataMgr* cache = made(new RoomCommonDataMgr(RoomCommonDataCollaborators()));

  answerCars(cache,
             catalogue({QJsonObject{{"id", 9}, {"carimg", "car/2017/limousine.png"}, {"brandimg", "brand/crest.png"}},
                        QJsonObject{{"id", 10}, {"carimg", "../../escape.png"}}}));
  const QString local = cache->getCarLocalPath(9);
  ASSERT_EQ(local, carFolder_ + "limousine.png");
  // Gives nothing for a file that cannot be opened, so the wait below can start before the files
  // exist. Comparing the whole contents keeps it waiting while a file is only partly written.
  const auto contents = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  EXPECT_TRUE(waitUntil([&] { return contents(local) == car && contents(carFolder_ + "crest.png") == brand; }));
  // The refused picture leaves its car without a local path.
  EXPECT_EQ(cache->getCarLocalPath(10), QString());
  EXPECT_FALSE(QFile::exists(QDir(root_.path()).filePath("escape.png")));
  // The full list, sorted by name: besides the two pictures, no temporary or stray file may
  // remain.
  EXPECT_EQ(QDir(carFolder_).entryList(QDir::Files), (QStringList{"crest.png", "limousine.png"}));
  http.stop();
}

TEST_F(RoomCommonData, RedPacketRulesAreReadWithTheirFourteenKeysAndAnnouncedOnce) {
  RoomCommonDataMgr* cache = recordingCache();
  // Set up before the answer, or an early announcement would go unseen.
  QSignalSpy finished(SharedViewSigSender::instance(), &SharedViewSigSender::sig_GetSendRedPacketConfigFinish);
  // Several numbers come as texts: "0", "0.5" and "20" have to be read as 0, 0.5 and 20 just like
  // the plain ones.
  const QJsonObject rule{{"fallcount", 3},     {"id", 2},
                         {"name", "lucky"},    {"pcvalidity", 1},
                         {"imvalidity", "0"},  {"mobilevalidity", 1},
                         {"moneymax", 200.5},  {"moneymin", "0.5"},
                         {"noticemoney", 100}, {"numbermax", "20"},
                         {"numbermin", 1},     {"permoneymax", 50.25},
                         {"type", 4},          {"wishes", "good luck"}};
  answerRules(cache, QString::fromUtf8(QJsonDocument(QJsonObject{{"rules", QJsonArray{rule}}}).toJson()));
  // The announcement may be in already once the answer is settled. wait() would then wait for a
  // second one, so the count is asked first.
  ASSERT_TRUE(finished.count() == 1 || finished.wait(5000));
  QMap<int, SENDREDPACKETCONFIG> rules;
  cache->getSendRedPacketConfig(rules);
  ASSERT_EQ(rules.keys(), QList<int>{2});
  const SENDREDPACKETCONFIG read = rules.value(2);
  EXPECT_EQ(read.fallCount, 3);
  EXPECT_EQ(read.ruleId, 2);
  EXPECT_EQ(read.name, "lucky");
  EXPECT_EQ(read.pcValidity, 1);
  EXPECT_EQ(read.imValidity, 0);
  EXPECT_EQ(read.mobileValidity, 1);
  EXPECT_DOUBLE_EQ(read.moneyMax, 200.5);
  EXPECT_DOUBLE_EQ(read.moneyMin, 0.5);
  EXPECT_DOUBLE_EQ(read.noticeMoney, 100);
  EXPECT_EQ(read.numberMax, 20);
  EXPECT_EQ(read.numberMin, 1);
  EXPECT_DOUBLE_EQ(read.perMoneyMax, 50.25);
  EXPECT_EQ(read.ruleType, 4);
  EXPECT_EQ(read.wishes, "good luck");

  // Failures leave the rules and say nothing.
  answerRules(cache, "{\"rules\":[]}", -1);
  // Well-formed, but "rules" is an object instead of an array. The answer before it fails by its
  // error number, the one after it by not being JSON.
  answerRules(cache, "{\"rules\":{}}");
  answerRules(cache, "not json");
  // Gives an announcement still queued for this thread the chance to arrive; without it the count
  // below could miss a wrong one.
  QCoreApplication::processEvents();
  EXPECT_EQ(finished.count(), 1);
  cache->getSendRedPacketConfig(rules);
  EXPECT_EQ(rules.keys(), QList<int>{2});
}

// The flag has two sources: the room agent tells of entering, the shared hub of leaving. Each is
// settled before the flag is read, as the cache handles them on its own thread.
TEST_F(RoomCommonData, TheRoomFlagFollowsEnteringAndTheEndOfTheRoom) {
  RoomCommonDataMgr* cache = recordingCache();
  EXPECT_FALSE(cache->isInRoom());
  emit rooms_->sig_enterChannelSucced(qint64(kUser));
  settle(cache);
  EXPECT_TRUE(cache->isInRoom());
  emit SharedViewSigSender::instance()->sig_exitChannel();
  settle(cache);
  EXPECT_FALSE(cache->isInRoom());
}

}  // namespace
