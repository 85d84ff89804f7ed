// Web requests and resumable picture downloads against the HTTP stand-in, byte-compared,
// with the Range headers the stand-in saw.
#include "harbel/http_download.h"
#include "harbel/http_mgr.h"
#include "harbel/http_req_res.h"

#include <http_stand_in.h>
#include <qt_test_support.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>

namespace harbel {
namespace {

using devserver::HallDocument;
using devserver::ImageSwitches;

constexpr long long kStamp = 1700000000;
// 307200 bytes: an even number, so half is exactly 153600, and well below the default cap of
// download().
constexpr long long kSize = 300 * 1024;

// A fixed seed gives the same bytes on every run. Different seeds (7, 9 and 11 below) make the
// served picture, its changed version and a foreign file differ, so data mixed from two of them
// fails the comparison.
std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A file that is missing or cannot be opened reads as empty, so comparing it with non-empty
// content fails without a separate check.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class Downloads : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    ASSERT_GT(stand_.start(), 0);
    ASSERT_TRUE(root_.isValid());
    hall_ = root_.filePath(QStringLiteral("vy/hall/1001/"));
    sentinel_ = root_.filePath(QStringLiteral("vy/hall/sentinel"));
    paths_.init(QStringLiteral("1001"), root_.filePath(QStringLiteral("vy/hall")));
    // getHallPath also makes the folder. Tests that delete the hall folder between rounds call it
    // again for that effect and ignore the result.
    ASSERT_EQ(paths_.getHallPath(), hall_);
    ASSERT_TRUE(QDir().mkpath(sentinel_));
    settings_.liveApiBase = QString::fromStdString(stand_.baseUrl()) + QStringLiteral("/live");
    settings_.imageBase = QString::fromStdString(stand_.baseUrl()) + QStringLiteral("/image");
    settings_.roomPageBase = QString::fromStdString(stand_.baseUrl());
    content_ = randomBytes(kSize, 7);
    stand_.putImage("a.bin", content_, kStamp);
  }

  QString image(const std::string& name) const { return QString::fromStdString(stand_.baseUrl() + "/image/" + name); }

  // Runs one download to its end; its result, or -1 when it was refused at once.
  int download(const QString& address, HttpDownLoad::Limits limits = {4 << 20, 10000, 5}) {
    // The limits are the largest size in bytes, the timeout in milliseconds and the number of
    // redirects: by default 4194304 bytes, 10 seconds and 5.
    HttpDownLoad loader(&manager_, limits);
    loader.setUrl(QUrl(address, QUrl::TolerantMode));
    loader.setSaveDir(hall_);
    bool finished = false;
    // Connected before the start so that an early signal is not missed, as when a complete ".tmp"
    // needs no request.
    QObject::connect(&loader, &HttpDownLoad::signal_downFinished, [&finished] { finished = true; });
    if (loader.startDownload() != 0) return -1;
    EXPECT_TRUE(waitUntil([&finished] { return finished; }, 20000));
    return loader.result();
  }

  QString target(const char* name) const { return hall_ + QLatin1String(name); }
  QString tmp(const char* name) const { return target(name) + QStringLiteral(".tmp"); }
  QString cfg(const char* name) const { return target(name) + QStringLiteral(".cfg"); }

  // Writes the record by hand with the keys the downloader uses. QSettings saves when it is
  // destroyed, so the file is on disk when this returns.
  void writeCfg(const char* name, long long size, long long stamp) {
    QSettings settings(cfg(name), QSettings::IniFormat);
    settings.setValue(QStringLiteral("cfg/size"), size);
    settings.setValue(QStringLiteral("cfg/stamp"), stamp);
  }

  // Interrupts a download of a.bin halfway, leaving ".tmp" and ".cfg".
  void interruptHalfway(ImageSwitches switches = ImageSwitches()) {
    // Only the cut is added; switches the caller passed, such as a missing Last-Modified, stay in
    // force. The checks below fix the starting point of the resume tests: a failed result, a
    // record, and exactly 153600 bytes in ".tmp".
    switches.cutAfter = kSize / 2;
    stand_.setImageSwitches("a.bin", switches);
    ASSERT_EQ(download(image("a.bin")), 1);
    ASSERT_TRUE(QFileInfo::exists(cfg("a.bin")));
    ASSERT_EQ(QFileInfo(tmp("a.bin")).size(), kSize / 2);
    ASSERT_FALSE(QFileInfo::exists(target("a.bin")));
  }

  // "(none)" means the picture was never served, while an empty string means it was served without
  // a Range header. Keeping them apart stops a test for "no range" from passing when no request
  // was made.
  std::string lastRange(const std::string& name) const {
    const auto servings = stand_.imageServings(name);
    return servings.empty() ? "(none)" : servings.back().range;
  }

  // Complete means more than the right bytes: both side files must be gone, or the next download
  // would find leftovers.
  bool completed(const char* name, const std::string& bytes) const {
    return fileBytes(target(name)) == QByteArray::fromStdString(bytes) && !QFileInfo::exists(tmp(name)) &&
           !QFileInfo::exists(cfg(name));
  }

  devserver::HttpStandIn stand_;
  QTemporaryDir root_;
  QString hall_;
  QString sentinel_;
  FilePathMgr paths_;
  HallSettings settings_ = HallSettings::defaults();
  QNetworkAccessManager manager_;
  std::string content_;
};

TEST_F(Downloads, FreshDownloadIsComplete) {
  EXPECT_EQ(download(image("a.bin")), 0);
  EXPECT_TRUE(completed("a.bin", content_));
  ASSERT_EQ(stand_.imageServings("a.bin").size(), 1u);
  // Nothing was there to resume, so the one request asks for the whole file.
  EXPECT_EQ(stand_.imageServings("a.bin")[0].range, "");
  EXPECT_EQ(stand_.imageServings("a.bin")[0].bytes, kSize);
}

// The icons, the half-done file and its resume record are the user's alone.
TEST_F(Downloads, CutHalfwayThenResumedFromWhereTheDataEnds) {
  interruptHalfway();
  const auto ownerOnly = [](const QString& path) {
    return QFileInfo::exists(path) && (QFileInfo(path).permissions() & 0x0077) == 0;  // no group or other bit
  };
  EXPECT_TRUE(ownerOnly(tmp("a.bin")));
  EXPECT_TRUE(ownerOnly(cfg("a.bin")));
  const QSettings stored(cfg("a.bin"), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("cfg/size")).toLongLong(), kSize);
  EXPECT_EQ(stored.value(QStringLiteral("cfg/stamp")).toLongLong(), kStamp);

  // Default switches remove the cut; otherwise the second attempt would be interrupted as well.
  stand_.setImageSwitches("a.bin", ImageSwitches());
  EXPECT_EQ(download(image("a.bin")), 0);
  EXPECT_TRUE(completed("a.bin", content_));
  // Qt may resend a cut request on its own; the resumed attempt is the one with a range.
  const auto servings = stand_.imageServings("a.bin");
  // With half the data kept, the range is "bytes=153600-" and the answer carries the other 153600
  // bytes.
  EXPECT_EQ(servings.back().range, "bytes=" + std::to_string(kSize / 2) + "-");
  EXPECT_EQ(servings.back().bytes, kSize - kSize / 2);
  for (std::size_t i = 0; i + 1 < servings.size(); ++i) EXPECT_EQ(servings[i].range, "");
  EXPECT_TRUE(ownerOnly(target("a.bin")));
}

// A server that sends no modification time leaves kNoStamp in the record. The second attempt finds
// no time either, so the equal size is enough to go on from byte 153600.
TEST_F(Downloads, WithoutLastModifiedTheSizeAloneAllowsResuming) {
  ImageSwitches noStamp;
  noStamp.noLastModified = true;
  interruptHalfway(noStamp);
  EXPECT_EQ(QSettings(cfg("a.bin"), QSettings::IniFormat).value(QStringLiteral("cfg/stamp")).toLongLong(),
            HttpDownLoad::kNoStamp);
  stand_.setImageSwitches("a.bin", noStamp);
  EXPECT_EQ(download(image("a.bin")), 0);
  EXPECT_TRUE(completed("a.bin", content_));
  EXPECT_EQ(lastRange("a.bin"), "bytes=" + std::to_string(kSize / 2) + "-");
}

TEST_F(Downloads, AChangedFileStartsOverFromByteZero) {
  struct Case {
    long long size;
    long long stamp;
  };
  // One difference is enough to give up the old half: the same size but 60 seconds newer, or 10
  // bytes longer with the same time.
  for (const Case c : {Case{kSize, kStamp + 60}, Case{kSize + 10, kStamp}}) {
    // The round before left a finished a.bin, and interruptHalfway requires that no target exists.
    QDir(hall_).removeRecursively();
    paths_.getHallPath();
    stand_.putImage("a.bin", content_, kStamp);
    interruptHalfway();
    // Another seed changes every part of the content, so an old first half joined to a new second
    // half could not pass as complete.
    const std::string changed = randomBytes(static_cast<std::size_t>(c.size), 9);
    stand_.putImage("a.bin", changed, c.stamp);
    stand_.setImageSwitches("a.bin", ImageSwitches());
    EXPECT_EQ(download(image("a.bin")), 0);
    EXPECT_TRUE(completed("a.bin", changed)) << c.size << " " << c.stamp;
    EXPECT_EQ(lastRange("a.bin"), "");
  }
}

// The range is asked for, but the server sends all 307200 bytes. Appended to the 153600 already
// there they would make 460800, so the kept half has to be overwritten.
TEST_F(Downloads, ARangeAnsweredWithTheWholeFileIsWrittenFromZero) {
  interruptHalfway();
  ImageSwitches ignoreRange;
  ignoreRange.ignoreRange = true;
  stand_.setImageSwitches("a.bin", ignoreRange);
  EXPECT_EQ(download(image("a.bin")), 0);
  EXPECT_TRUE(completed("a.bin", content_));
  EXPECT_EQ(lastRange("a.bin"), "bytes=" + std::to_string(kSize / 2) + "-");
}

// The two files are only usable together: ".tmp" without a record does not say what it belongs to,
// and a record without ".tmp" has no data to continue. The empty range shows that neither was
// used.
TEST_F(Downloads, ATmpOrCfgFileAloneIsDroppedAndTheDownloadStartsOver) {
  for (const bool keepTmp : {true, false}) {
    QDir(hall_).removeRecursively();
    paths_.getHallPath();
    if (keepTmp) {
      writeFile(tmp("a.bin"), content_.substr(0, 1000));
    } else {
      writeCfg("a.bin", kSize, kStamp);
    }
    EXPECT_EQ(download(image("a.bin")), 0);
    EXPECT_TRUE(completed("a.bin", content_)) << keepTmp;
    EXPECT_EQ(lastRange("a.bin"), "");
  }
}

// When ".tmp" is as long as the recorded size, nothing is left to fetch and it is renamed without
// asking the server. writeFile creates it with the process's default permissions, so the
// owner-only mode of the result has to come from the finishing step.
TEST_F(Downloads, ACompleteTmpFinishesWithoutARequest) {
  writeFile(tmp("a.bin"), content_);
  writeCfg("a.bin", kSize, kStamp);
  EXPECT_EQ(download(image("a.bin")), 0);
  EXPECT_TRUE(completed("a.bin", content_));
  EXPECT_EQ(QFileInfo(target("a.bin")).permissions() & 0x0077, 0);  // no group or other bit
  EXPECT_TRUE(stand_.requests().empty());
}

// A ".tmp" that no download of ours left (a symbolic link to another file of the user's, one of
// two hard links, a FIFO) beside a ".cfg" that agrees with its size or promises more never
// becomes the picture nor is resumed: the download starts over, and the other file stays as it
// was.
TEST_F(Downloads, APlantedTmpNeverBecomesThePictureAndTheDownloadStartsOver) {
  enum class Planted { SymbolicLink, HardLink, Fifo };
  const std::string theirs = randomBytes(kSize, 11);
  const struct {
    const char* name;
    Planted planted;
    long long storedSize;
  } cases[] = {
      {"a link to a file of the stored size", Planted::SymbolicLink, kSize},
      {"a link to a file shorter than the stored size", Planted::SymbolicLink, kSize + 1000},
      {"a hard link to a file of the stored size", Planted::HardLink, kSize},
      {"a FIFO", Planted::Fifo, kSize},
  };
  const QString other = root_.filePath(QStringLiteral("secret.txt"));
  for (const auto& c : cases) {
    QDir(hall_).removeRecursively();
    paths_.getHallPath();
    QFile::remove(other);
    writeFile(other, theirs);
    const QByteArray from = QFile::encodeName(other);
    const QByteArray at = QFile::encodeName(tmp("a.bin"));
    ASSERT_EQ(c.planted == Planted::SymbolicLink ? ::symlink(from.constData(), at.constData())
              : c.planted == Planted::HardLink   ? ::link(from.constData(), at.constData())
                                                 : ::mkfifo(at.constData(), 0600),
              0)
        << c.name;
    writeCfg("a.bin", c.storedSize, kStamp);

    EXPECT_EQ(download(image("a.bin")), 0) << c.name;
    EXPECT_TRUE(completed("a.bin", content_)) << c.name;
    struct stat picture {};
    // lstat looks at the entry itself; stat would follow a link left in the target's place and
    // report the regular file behind it.
    ASSERT_EQ(::lstat(QFile::encodeName(target("a.bin")).constData(), &picture), 0) << c.name;
    EXPECT_TRUE(S_ISREG(picture.st_mode)) << c.name;
    // A count of 2 would mean the picture is still the same file as the other one, under a second
    // name.
    EXPECT_EQ(picture.st_nlink, 1u) << c.name;
    EXPECT_EQ(picture.st_mode & 0777, 0600u) << c.name;
    EXPECT_EQ(fileBytes(other), QByteArray::fromStdString(theirs)) << c.name;
    struct stat kept {};
    ASSERT_EQ(::stat(from.constData(), &kept), 0) << c.name;
    // Back at 1, the count shows that the planted hard link was removed and not merely renamed.
    EXPECT_EQ(kept.st_nlink, 1u) << c.name;
  }
}

// A link planted at the resume record's name while the picture's size is asked (after the
// download dropped what an earlier run left) is replaced by the record, never written through.
TEST_F(Downloads, AResumeRecordLinkPlantedWhileTheSizeIsAskedIsReplacedNotWrittenThrough) {
  // An INI file is used because settings written through the link would add a "cfg" group to it,
  // which the final byte comparison would reveal.
  const QString other = root_.filePath(QStringLiteral("secret.ini"));
  writeFile(other, "[mine]\nkey=1\n");
  ImageSwitches hang;
  hang.hang = true;
  stand_.setImageSwitches("a.bin", hang);
  HttpDownLoad loader(&manager_, {4 << 20, 10000, 5});
  loader.setUrl(QUrl(image("a.bin")));
  loader.setSaveDir(hall_);
  bool finished = false;
  QObject::connect(&loader, &HttpDownLoad::signal_downFinished, [&finished] { finished = true; });
  ASSERT_EQ(loader.startDownload(), 0);
  ASSERT_TRUE(waitUntil([this] { return !stand_.requests().empty(); }));
  ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), QFile::encodeName(cfg("a.bin")).constData()), 0);
  // The switches are reset before the release so that the requests that follow are answered
  // normally.
  stand_.setImageSwitches("a.bin", ImageSwitches());
  stand_.releaseHung();
  ASSERT_TRUE(waitUntil([&finished] { return finished; }, 20000));
  EXPECT_EQ(loader.result(), 0);
  EXPECT_TRUE(completed("a.bin", content_));
  EXPECT_EQ(fileBytes(other), QByteArray("[mine]\nkey=1\n"));
}

TEST_F(Downloads, AnExistingTargetIsReplacedAndAFailedRenameIsAFailure) {
  writeFile(target("a.bin"), "old picture");
  EXPECT_EQ(download(image("a.bin")), 0);
  EXPECT_TRUE(completed("a.bin", content_));

  // A folder in the target's place cannot be replaced: the data and its ".cfg" stay.
  ASSERT_TRUE(QFile::remove(target("a.bin")));
  // The inner folder keeps the target non-empty, so it cannot be cleared away by a plain folder
  // removal either.
  ASSERT_TRUE(QDir().mkpath(target("a.bin") + QStringLiteral("/inside")));
  EXPECT_EQ(download(image("a.bin")), 1);
  // All the data is kept with its record, which is the state that
  // ACompleteTmpFinishesWithoutARequest finishes from without fetching again.
  EXPECT_EQ(fileBytes(tmp("a.bin")), QByteArray::fromStdString(content_));
  EXPECT_TRUE(QFileInfo::exists(cfg("a.bin")));
}

// The second call comes while the first transfer is still running and gets the same loader back.
// Two loaders would write to one ".tmp" at the same time.
TEST_F(Downloads, TheSameTargetTwiceAtOnceIsOneTransfer) {
  HttpMgr mgr(
      settings_, [] { return HallCredentials(); }, &paths_);
  HttpDownLoad* first = mgr.downloadFile(image("a.bin"), hall_);
  HttpDownLoad* second = mgr.downloadFile(image("a.bin"), hall_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  ASSERT_TRUE(waitUntil([this] { return QFileInfo::exists(target("a.bin")); }));
  EXPECT_TRUE(completed("a.bin", content_));
  EXPECT_EQ(stand_.imageServings("a.bin").size(), 1u);
}

TEST_F(Downloads, RedirectsUpToFiveOverHttpOnly) {
  // r<i> redirects to r<i-1>, r0 to the picture: following r<n> takes n + 1 redirects.
  const std::string base = stand_.baseUrl();
  for (int i = 0; i <= 6; ++i) {
    ImageSwitches hop;
    // r0 redirects to a full address and the others to a bare path, so both forms are followed.
    hop.redirectTo = i == 0 ? base + "/image/a.bin" : "/image/r" + std::to_string(i - 1);
    stand_.setImageSwitches("r" + std::to_string(i), hop);
    stand_.putImage("r" + std::to_string(i), "unused", kStamp);
  }
  ImageSwitches loop;
  loop.redirectTo = "/image/loop";
  stand_.putImage("loop", "unused", kStamp);
  stand_.setImageSwitches("loop", loop);
  ImageSwitches toFile;
  toFile.redirectTo = "file:///etc/passwd";
  stand_.putImage("tofile", "unused", kStamp);
  stand_.setImageSwitches("tofile", toFile);

  struct Case {
    const char* name;
    int result;
  };
  // With a limit of 5, r4 needs exactly 5 redirects and succeeds, while r5 needs 6 and fails. The
  // loop ends by the same count, and "tofile" fails because it leaves http.
  for (const Case c : {Case{"r0", 0}, Case{"r4", 0}, Case{"r5", 1}, Case{"loop", 1}, Case{"tofile", 1}}) {
    EXPECT_EQ(download(image(c.name)), c.result) << c.name;
    // The file is named after the address first asked for, not the one reached: r4 holds the bytes
    // of a.bin under the name "r4".
    EXPECT_EQ(QFileInfo::exists(target(c.name)), c.result == 0) << c.name;
    if (c.result == 0) {
      EXPECT_TRUE(completed(c.name, content_)) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(tmp(c.name))) << c.name;
  }
  // A first address with the wrong scheme is refused by startDownload itself, hence -1 and not the
  // 1 of a download that failed on its way.
  EXPECT_EQ(download(QStringLiteral("file:///etc/passwd")), -1);
  EXPECT_EQ(download(QStringLiteral("ftp://127.0.0.1/a.bin")), -1);
}

TEST_F(Downloads, OverTheCapNothingIsKept) {
  ImageSwitches chunked;
  chunked.noContentLength = true;
  // With a Content-Length the excess is known in advance; without one it shows only as the data
  // arrives. Both must end with no target, no ".tmp" and no record.
  for (const bool announced : {true, false}) {
    stand_.setImageSwitches("a.bin", announced ? ImageSwitches() : chunked);
    EXPECT_EQ(download(image("a.bin"), {kSize - 1, 10000, 5}), 1) << announced;
    EXPECT_FALSE(QFileInfo::exists(target("a.bin")));
    EXPECT_FALSE(QFileInfo::exists(tmp("a.bin")));
    EXPECT_FALSE(QFileInfo::exists(cfg("a.bin")));
  }
  // The cap is inclusive: 307200 bytes pass a cap of 307200, although 307199 failed. The switches
  // of the last round still apply, so this size is unannounced.
  EXPECT_EQ(download(image("a.bin"), {kSize, 10000, 5}), 0);
}

TEST_F(Downloads, FailuresLeaveNoFinishedFile) {
  ImageSwitches missing;
  missing.notFound = true;
  stand_.setImageSwitches("a.bin", missing);
  EXPECT_EQ(download(image("a.bin")), 1);
  ImageSwitches hang;
  hang.hang = true;
  stand_.setImageSwitches("a.bin", hang);
  // The server never answers, so the 300 ms timeout has to end the download.
  EXPECT_EQ(download(image("a.bin"), {4 << 20, 300, 5}), 1);
  stand_.releaseHung();
  EXPECT_FALSE(QFileInfo::exists(target("a.bin")));
  ImageSwitches chunked;
  chunked.noContentLength = true;
  stand_.setImageSwitches("a.bin", chunked);
  // A missing Content-Length is no failure in itself: the same picture arrives whole without it.
  EXPECT_EQ(download(image("a.bin")), 0);
  EXPECT_TRUE(completed("a.bin", content_));
}

TEST_F(Downloads, HostileNamesNeverLeaveTheHallFolder) {
  HttpMgr mgr(
      settings_, [] { return HallCredentials(); }, &paths_);
  for (const char* name : {"..%2F..%2Fsentinel%2Fx", "..%2Fsentinel%2Fx", "%2e%2e", "a%5Cb", "", "a%00b", "."}) {
    // The picture is offered under the decoded name, so a request for it could succeed. The null
    // result therefore comes from the name check and not from a missing picture, and the empty
    // request list confirms that nothing was sent.
    stand_.putImage(QByteArray::fromPercentEncoding(name).toStdString(), content_, kStamp);
    EXPECT_EQ(mgr.downloadFile(image(name), hall_), nullptr) << name;
  }
  // Hidden entries are listed too, since a name that begins with a dot would otherwise go
  // unnoticed.
  EXPECT_TRUE(QDir(sentinel_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QDir(hall_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  EXPECT_TRUE(stand_.requests().empty());
}

TEST_F(Downloads, RequestsCarryTheEncodedTokenAndListsArrive) {
  const HallCredentials credentials{QStringLiteral("1001"), QStringLiteral("a&b=c#d e+f")};
  HttpMgr mgr(
      settings_, [credentials] { return credentials; }, &paths_);
  SignalRecorder<const QList<PROGRAM_CLASS_INFO>&> categories(&mgr, &HttpMgr::sig_HallSubClass);
  SignalRecorder<const QList<CHANNEL_INFO>&> recent(&mgr, &HttpMgr::sig_RecentChannel);
  // The two picture addresses differ in one respect: norPicUrl has a plain name and gets a local
  // path, while selPicUrl decodes to "../x" and must leave its path empty without losing the
  // entry.
  stand_.setHallDocument(HallDocument::ChannelLabels, R"({"resultcode":200,"result":[{"name":"Hot","norPicUrl":")" +
                                                          stand_.baseUrl() +
                                                          R"(/image/a.bin","selPicUrl":"/image/..%2Fx"}]})");
  // The picture is given relative to the image base. Only its last segment, decoded, becomes the
  // local name: "2016/p%20q.png" is stored as "p q.png".
  stand_.setHallDocument(HallDocument::ChannelHistory,
                         R"({"resultcode":200,"action":1,"result":[{"roomiD":"801","pic":"2016/p%20q.png"}]})");
  stand_.putImage("2016/p q.png", "picture", kStamp);
  mgr.getHallBtnInfo();
  mgr.getRecentChannel();
  ASSERT_TRUE(categories.waitFor());
  ASSERT_TRUE(recent.waitFor());

  const auto labelQueries = stand_.queries("/live/index/channelLabels");
  ASSERT_EQ(labelQueries.size(), 1u);
  // Whole multimaps are compared, so a missing, extra or doubled parameter fails, as does a token
  // that was cut at "&" or "#".
  const std::multimap<std::string, std::string> expected{
      {"token_userid", "1001"}, {"token", "a&b=c#d e+f"}, {"device", "6"}, {"version", "1"}};
  EXPECT_EQ(labelQueries[0], expected);
  const auto historyQueries = stand_.queries("/live/channel/history");
  ASSERT_EQ(historyQueries.size(), 1u);
  auto expectedHistory = expected;
  expectedHistory.insert({{"userid", "1001"}, {"rows", "10"}, {"action", "1"}});
  EXPECT_EQ(historyQueries[0], expectedHistory);

  const QList<PROGRAM_CLASS_INFO> list = std::get<0>(categories.at(0));
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].norPicPath, target("a.bin"));
  EXPECT_TRUE(list[0].selPicPath.isEmpty());
  const QList<CHANNEL_INFO> channels = std::get<0>(recent.at(0));
  ASSERT_EQ(channels.size(), 1);
  EXPECT_EQ(channels[0].picPath, target("p q.png"));
  // The pictures arrive under the names the lists give; the image host never sees the token.
  ASSERT_TRUE(waitUntil([this] { return QFileInfo::exists(target("a.bin")) && QFileInfo::exists(target("p q.png")); }));
  EXPECT_TRUE(completed("a.bin", content_));
  for (const std::string& request : stand_.requests()) {
    if (request.find("/image/") != std::string::npos) {
      EXPECT_EQ(request.find("token"), std::string::npos) << request;
    }
  }
}

TEST_F(Downloads, AnswersOverTheCapOrNotOkGiveNoList) {
  HttpMgr mgr(
      settings_,
      [] {
        return HallCredentials{QStringLiteral("1"), QStringLiteral("t")};
      },
      &paths_);
  SignalRecorder<const QList<PROGRAM_CLASS_INFO>&> categories(&mgr, &HttpMgr::sig_HallSubClass);
  // 1126400 characters in an otherwise valid answer with result code 200, so its size is the only
  // reason to drop it.
  const std::string big = R"({"resultcode":200,"result":[{"name":")" + std::string(1100 * 1024, 'x') + R"("}]})";
  stand_.setHallDocument(HallDocument::ChannelLabels, big);
  mgr.getHallBtnInfo();
  stand_.setFailure(devserver::Route::UserData, devserver::Failure::ServerError);
  mgr.getHallBtnInfo();
  // No signal may come, so the test has to sit out the 1.5 seconds. The query count afterwards
  // shows that both requests really reached the server and the silence is not due to their never
  // being sent.
  EXPECT_FALSE(categories.waitFor(1, 1500));
  EXPECT_EQ(stand_.queries("/live/index/channelLabels").size(), 2u);
}

}  // namespace
}  // namespace harbel
