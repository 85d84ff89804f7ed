/*
 * Runs file uploads and downloads through Webmule against a local HTTP server and checks the
 * answer, the files on disk and the log. A test typically stores a file or sets a failure on the
 * server, attaches a SignalRecorder, starts the transfer and then waits, so the recorder has to
 * exist before the request goes out. Uploads answer through HttpResSender, downloads through the
 * handler passed to downLoadFile. Downloads land in the fixture's temporary folder, whose listing
 * shows exactly what a transfer left behind.
 */
#include "gearbin/download_handlers.h"
#include "webmule_fixture.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

using devserver::Failure;
using devserver::Route;

// A file that cannot be opened reads as empty, so a missing download shows up as a mismatch with
// the expected bytes.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TransferTest : public WebmuleTest {
 protected:
  // Downloads `url` into the folder and waits for the handler's one answer.
  std::tuple<bool, QString> download(const QString& url) {
    // The handler lives in this stack frame, so the wait must end before the function returns.
    // Declared first, it also outlives the recorder attached to it.
    HttpDownloadFile handler;
    SignalRecorder done(&handler, &HttpDownloadFile::sig_downloadHead);
    Webmule::instance()->downLoadFile(url, dir_.path(), &handler);
    EXPECT_TRUE(done.waitFor());
    // A timed-out wait has already failed the test; the default pair only avoids asking last() for
    // a record that is not there.
    return done.count() ? done.last() : std::tuple<bool, QString>{};
  }

  // Hidden entries are listed too, so a leftover temporary file with a dot name would count.
  QStringList folderEntries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(TransferTest, UploadAnswersWithTheNetNameUnderWhichTheServerKeepsTheFile) {
  const QString path = dir_.filePath("voice 1.amr");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!AMR\nbytes");
  // Closing flushes the bytes; the upload finds the file by its path.
  file.close();

  SignalRecorder answer(HttpResSender::instance(), &HttpResSender::signal_postIMPeerAudioFileResponse);
  Webmule::instance()->postIMPeerAudioFile(path, 11, 22);
  ASSERT_TRUE(answer.waitFor());
  const auto [local, net, peer, code] = answer.last();
  EXPECT_EQ(local, path);
  EXPECT_EQ(peer, 22);
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(net.isEmpty());
  EXPECT_EQ(server_.file(net.toStdString()), std::optional<std::string>("#!AMR\nbytes"));
}

TEST_F(TransferTest, FailedUploadsCarryTheirCodeAndNoNetName) {
  const QString path = dir_.filePath("p.png");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("png");
  file.close();

  server_.setFailure(Route::Upload, Failure::ServerError);
  SignalRecorder answer(HttpResSender::instance(), &HttpResSender::signal_postIMGroupPicFileResponse);
  Webmule::instance()->postIMGroupPicFile(path, 11, 33);
  // This file is never created, so its failure carries no HTTP status and failureCode turns it
  // into -1.
  Webmule::instance()->postIMGroupPicFile(dir_.filePath("missing.png"), 11, 33);
  ASSERT_TRUE(answer.waitFor(2));
  for (std::size_t i = 0; i < 2; ++i) {
    // The group id 33 comes back even on failure, because postFile captures it from its arguments
    // instead of reading it from the reply.
    EXPECT_TRUE(std::get<1>(answer.at(i)).isEmpty());
    EXPECT_EQ(std::get<2>(answer.at(i)), 33);
  }
  // The server's 500 and the unreadable file (no status) in either order.
  const qint64 codes[] = {std::get<3>(answer.at(0)), std::get<3>(answer.at(1))};
  EXPECT_TRUE((codes[0] == 500 && codes[1] == -1) || (codes[0] == -1 && codes[1] == 500));
}

TEST_F(TransferTest, DownloadSavesTheFileUnderItsNameAndTellsTheHandler) {
  server_.putFile("f9_pic.png", "picture bytes");
  const auto [ok, path] = download(downloadUrl("f9_pic.png"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(path, QDir(dir_.path()).filePath("f9_pic.png"));
  EXPECT_EQ(readAll(path), QByteArray("picture bytes"));
  EXPECT_EQ(folderEntries(), QStringList{"f9_pic.png"});  // no temporary file left
}

TEST_F(TransferTest, FailedDownloadsLeaveNothingAndKeepAnEarlierFile) {
  QFile earlier(dir_.filePath("gone.png"));
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier");
  earlier.close();

  const auto [ok, path] = download(downloadUrl("gone.png"));  // 404
  EXPECT_FALSE(ok);
  // A failed download still names the path it would have saved to, while the file already there
  // keeps its contents.
  EXPECT_EQ(path, QDir(dir_.path()).filePath("gone.png"));
  EXPECT_EQ(readAll(path), QByteArray("earlier"));
  EXPECT_EQ(folderEntries(), QStringList{"gone.png"});

  server_.putFile("big.bin", std::string(5000, 'x'));
  // 5000 bytes exceed this limit of 1000, so the download must fail without leaving a partial
  // file.
  NetTransfer::instance()->setMaxDownloadBytes(1000);
  EXPECT_FALSE(std::get<0>(download(downloadUrl("big.bin"))));
  EXPECT_EQ(folderEntries(), QStringList{"gone.png"});
}

TEST_F(TransferTest, DownloadFromAClosedPortFails) {
  // Built before the stop, because downloadUrl asks the running server for its base address.
  const QString url = downloadUrl("a.png");
  server_.stop();
  EXPECT_FALSE(std::get<0>(download(url)));
  EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(TransferTest, DownloadThatStallsFailsAfterTheTransferTimeOut) {
  server_.putFile("slow.png", "bytes");
  server_.setFailure(Route::Download, Failure::Hang);
  // The server holds its reply, so only this time-out can end the download; a value longer than
  // the recorder's wait would fail the test.
  NetTransfer::instance()->setTransferTimeout(300);
  EXPECT_FALSE(std::get<0>(download(downloadUrl("slow.png"))));
  EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(TransferTest, HandlerDestroyedBeforeTheEndIsNeverCalled) {
  server_.putFile("a.png", "bytes");
  server_.setFailure(Route::Download, Failure::Hang);
  // Held by pointer so that it can be destroyed while its download is still running.
  auto doomed = std::make_unique<HttpDownloadFile>();
  SignalRecorder doomedDone(doomed.get(), &HttpDownloadFile::sig_downloadHead);
  HttpDownloadFile survivor;
  SignalRecorder survivorDone(&survivor, &HttpDownloadFile::sig_downloadHead);
  Webmule::instance()->downLoadFile(downloadUrl("a.png"), dir_.path(), doomed.get());
  Webmule::instance()->downLoadFile(downloadUrl("a.png"), dir_.path(), &survivor);
  // The order matters: the handler goes while both replies are held, and only then are they
  // released, so its download ends without it.
  doomed.reset();
  server_.releaseHung();
  ASSERT_TRUE(survivorDone.waitFor());
  EXPECT_EQ(doomedDone.count(), 0u);
}

TEST_F(TransferTest, HostileSaveNamesAreRefusedWithOneFailure) {
  // A parent path, the same idea percent-encoded (%2e%2e%2f reads as ../) and no name at all.
  for (const QString& name : {QString("../x"), QString("%2e%2e%2f"), QString()}) {
    HttpDownloadFile handler;
    SignalRecorder done(&handler, &HttpDownloadFile::sig_downloadHead);
    // The refusal shows both in the returned -1 and in the handler's signal, whose path is empty
    // because no save path was accepted.
    EXPECT_EQ(Webmule::instance()->downLoadFile(downloadUrl(name), dir_.path(), &handler), -1) << name;
    ASSERT_TRUE(done.waitFor()) << name;
    EXPECT_EQ(done.last(), std::make_tuple(false, QString())) << name;
  }
  EXPECT_TRUE(folderEntries().isEmpty());
  // The refusal comes before any network traffic, so the server has seen no download request.
  for (const std::string& request : server_.requests()) EXPECT_EQ(request.find("/download/"), std::string::npos);
}

TEST_F(TransferTest, PictureHandlerEchoesItsId) {
  server_.putFile("42.png", "bytes");
  HttpDownLoadPictureInterface handler;
  // downLoadFile is not given the id, so it must be set on the handler to come back as the third
  // value.
  handler.setDownloadId(42);
  SignalRecorder done(&handler, &HttpDownLoadPictureInterface::sig_downloadHead);
  Webmule::instance()->downLoadFile(downloadUrl("42.png"), dir_.path(), &handler);
  ASSERT_TRUE(done.waitFor());
  EXPECT_EQ(done.last(), std::make_tuple(true, QDir(dir_.path()).filePath("42.png"), quint64(42)));
}

TEST_F(TransferTest, SessionTokenIsSentToTheApiButNeverLogged) {
  const QString secret = "S3cr3tT0k3n";
  Webmule::instance()->setTokenInfo("token_userid=7&token=" + secret + "&device=6&version=1&");
  SignalRecorder card(HttpResSender::instance(), &HttpResSender::sig_onGetUserVcard);
  Webmule::instance()->getUserInfo(7);
  ASSERT_TRUE(card.waitFor());

  server_.setFailure(Route::UserData, Failure::ServerError);
  SignalRecorder loginWindow(HttpResSender::instance(), &HttpResSender::sig_showLoginWindow);
  Webmule::instance()->checkVersion(true);
  ASSERT_TRUE(loginWindow.waitFor());
  HttpDownloadFile handler;
  SignalRecorder done(&handler, &HttpDownloadFile::sig_downloadHead);
  // The file does not exist, so this download fails with the secret in its address, a failure
  // whose log lines must not show it.
  Webmule::instance()->downLoadFile(downloadUrl("none.png") + "?token=" + secret, dir_.path(), &handler);
  ASSERT_TRUE(done.waitFor());

  bool sent = false;
  for (const std::string& request : server_.requests())
    sent = sent || request.find("token=" + secret.toStdString()) != std::string::npos;
  // Without this check the log test would also pass if the token had never been used.
  EXPECT_TRUE(sent);
  const QStringList lines = logLines();
  // Keeps the loop below from passing on an empty log.
  EXPECT_GE(lines.size(), 4);
  for (const QString& line : lines) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

TEST_F(TransferTest, AnEncodedSessionTokenReachesTheApiAsItWasGiven) {
  Webmule::instance()->setTokenInfo("token_userid=7&token=a%2Bb%25c%26d%23e%3D&device=6&version=1&");
  SignalRecorder card(HttpResSender::instance(), &HttpResSender::sig_onGetUserVcard);
  Webmule::instance()->getUserInfo(7);
  ASSERT_TRUE(card.waitFor());
  const auto queries = server_.queries("/live/user/info");
  ASSERT_EQ(queries.size(), 1u);
  const auto token = queries[0].equal_range("token");
  // The token's %26 stands for an ampersand. Decoded too early it would split the item in two;
  // encoded twice it would arrive as literal text.
  ASSERT_EQ(std::distance(token.first, token.second), 1);
  EXPECT_EQ(token.first->second, "a+b%c&d#e=");
  EXPECT_EQ(queries[0].count("device"), 1u);
}

}  // namespace
