// The update road over loopback: the login agent's version check against the HTTP stand-in,
// the download of the offered archive, its check, the unpacking beside the installed version
// and the launcher file. Hostile offers each end in one failure and change nothing.
#include "api_at_stand_in.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/hubs/login_sig_sender.h"
#include "http_stand_in.h"
#include "korvo_common_holder.h"
#include "qt_test_support.h"
#include "recording_korvo.h"
#include "test_archives.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include <gtest/gtest.h>

#include <optional>

#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The first VersionInfo names the installed version and is the one an update changes; the second
// is there to show that later ones are left alone. Tests also compare the file with this text byte
// for byte, so a mere reformatting counts as a change.
const QByteArray kLauncher =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Launcher>\n    <VersionInfo vyPath=\"1.0.0\" No=\"1.0.0\"/>\n"
    "    <VersionInfo vyPath=\"spare\"/>\n</Launcher>\n";

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

std::string sha256(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// The user's folders and settings in a temporary home, set before anything reads them (Qt
// keeps the settings' folder once it has looked it up).
struct PrivateHome {
  // The folder member is already constructed when this body runs, so its path can be used here.
  PrivateHome() {
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      qputenv(name, QDir(folder.path()).filePath(name).toUtf8());
  }
  QTemporaryDir folder;
};

// Members are built in the order they are declared, and the order matters: the private home comes
// first so that the application and the agent see its environment, and the recorders come after
// the agent whose signals they record. Each test gets a fresh installation folder and server.
class UpdateInstall : public ::testing::Test {
 protected:
  UpdateInstall() {
    // The temporary settings object writes its value out when it is destroyed at the end of the
    // statement, so the installation folder is stored before a test makes its first offer.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "client")
        .setValue("installationFolder", install_.path());
    EXPECT_GT(http_.start(), 0);
    serveApiFrom(http_);
    // The starting state is one installed version and a launcher file naming it, which is what a
    // failed update must leave untouched.
    QDir(install_.path()).mkdir("1.0.0");
    writeFile(install_.filePath("1.0.0/Vy"), "old program");
    writeFile(install_.filePath("Launcher.xml"), kLauncher);
  }

  // Offers the archive under `name` with the digest and size given (the true ones when unset).
  void offer(const std::string& name, const QByteArray& bytes, std::optional<std::string> digest = std::nullopt,
             long long size = -1) {
    http_.putFile(name, bytes.toStdString());
    // Only an unset digest is replaced by the true one. An empty string counts as set and is
    // announced as it is, which is how the missing digest case works. Likewise, a negative size
    // stands for the real one.
    http_.setNeedUpdate(true, http_.baseUrl() + "/file/download/" + name, digest.value_or(sha256(bytes)),
                        size < 0 ? bytes.size() : size);
    // This only starts the check. The download and the unpacking report later through the agent's
    // signals, so a test must wait on a recorder before it looks at any file.
    emit agent_->checkVersion(false);
  }

  // Lists names only, so a changed file content has to be checked separately.
  QStringList installation() const { return filesBelow(install_.path()); }

  PrivateHome home_;
  QGuiApplication* const app_ = testApp();
  QTemporaryDir install_;
  devserver::HttpStandIn http_;
  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  LoginSigSender hub_;
  LoginAgent* agent_ = new LoginAgent(holder_, *Webmule::instance(), *HttpResSender::instance(), hub_, LoginSiblings{},
                                      QThread::currentThread());
  SignalRecorder<QString> installed_{agent_, &LoginAgent::sig_updateInstalled};
  SignalRecorder<QString> failed_{agent_, &LoginAgent::sig_updateFailed};
};

TEST_F(UpdateInstall, AnOfferedUpdateIsUnpackedBesideTheOldOneAndNamedInTheLauncherFile) {
  offer("2.0.1.zip", makeZip({{"Vy", "new program"}, {"skins/a.txt", "skin"}}));
  // Installation is reported last, so the files and the launcher file can be read right after this
  // wait.
  ASSERT_TRUE(installed_.waitFor());
  EXPECT_EQ(std::get<0>(installed_.last()), "2.0.1");
  EXPECT_EQ(readFile(install_.filePath("2.0.1/Vy")), "new program");
  EXPECT_EQ(readFile(install_.filePath("2.0.1/skins/a.txt")), "skin");
  // The old version stays in place; the update only adds a folder and changes which one is named.
  EXPECT_EQ(readFile(install_.filePath("1.0.0/Vy")), "old program");
  QDomDocument launcher;
  ASSERT_TRUE(launcher.setContent(readFile(install_.filePath("Launcher.xml"))));
  const QDomNodeList infos = launcher.documentElement().elementsByTagName("VersionInfo");
  EXPECT_EQ(infos.item(0).toElement().attribute("vyPath"), "2.0.1");
  EXPECT_EQ(infos.item(0).toElement().attribute("No"), "2.0.1");
  EXPECT_EQ(infos.item(1).toElement().attribute("vyPath"), "spare");
  EXPECT_EQ(failed_.count(), 0u);
}

// The archive itself is good, so unpacking succeeds and the failure comes only at the launcher
// file. The new folder therefore stays on disk, but nothing points at it.
TEST_F(UpdateInstall, ALauncherFileWithoutVersionInfoStaysAsItIs) {
  const QByteArray bare = "<Launcher><Other/></Launcher>\n";
  writeFile(install_.filePath("Launcher.xml"), bare);
  offer("2.0.2.zip", makeZip({{"Vy", "new program"}}));
  ASSERT_TRUE(failed_.waitFor());
  EXPECT_EQ(readFile(install_.filePath("Launcher.xml")), bare);
  EXPECT_EQ(readFile(install_.filePath("2.0.2/Vy")), "new program");
}

TEST_F(UpdateInstall, HostileOffersEndInOneFailureEachAndChangeNothing) {
  const QByteArray valid = makeZip({{"Vy", "new program"}});
  // Most cases leave the digest unset, so the true one is announced and a bad archive gets past
  // that check to fail for its own reason. The truncated case loses 10 of the 22 bytes of the end
  // record, so its start is still found and the archive counts as damaged, not as no zip at all.
  // The oversize case declares 4294967280 bytes for a single one.
  struct Case {
    const char* what;
    std::string name;
    QByteArray bytes;
    std::optional<std::string> digest;
    long long size;
    const char* why;
  } cases[] = {
      {"wrong digest", "3.0.1.zip", valid, sha256("other"), -1, "digest differs"},
      {"missing digest", "3.0.2.zip", valid, std::string(), -1, "no digest"},
      {"size mismatch", "3.0.3.zip", valid, std::nullopt, valid.size() + 1, "size differs"},
      {"truncated", "3.0.4.zip", valid.left(valid.size() - 10), std::nullopt, -1, "damaged archive"},
      {"dot dot name", "..zip", valid, std::nullopt, -1, "unusable version name"},
      {"three dots name", "...zip", valid, std::nullopt, -1, "unusable version name"},
      {"parent entry", "3.0.5.zip", makeZip({{"../escaped", "evil"}}), std::nullopt, -1, "unsafe entry name"},
      {"absolute entry", "3.0.6.zip", makeZip({{install_.filePath("escaped"), "evil"}}), std::nullopt, -1,
       "unsafe entry name"},
      {"symbolic link entry", "3.0.7.zip", makeZip({{"link", install_.path().toUtf8(), true}}), std::nullopt, -1,
       "symbolic link"},
      {"not a zip", "3.0.8.zip", "text", std::nullopt, -1, "not a zip"},
      {"declared oversize", "3.0.9.zip", withDeclaredSize(makeZip({{"big.bin", "x"}}), 0xFFFFFFF0u), std::nullopt, -1,
       "declared size over the cap"},
      {"real size over the declared", "3.0.10.zip", withDeclaredSize(valid, 5), std::nullopt, -1, "damaged"},
  };
  // Taken once, before the first offer: each case must return the folder to this state, so
  // leftovers of one case cannot be hidden by the next.
  const QStringList before = installation();
  std::size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    offer(c.name, c.bytes, c.digest, c.size);
    // The recorder keeps counting across cases, so the first case waits for one failure and the
    // twelfth for twelve. A missing report ends the test here, since the later counts would no
    // longer belong to their cases.
    ASSERT_TRUE(failed_.waitFor(++expected));
    EXPECT_TRUE(std::get<0>(failed_.last()).contains(c.why)) << std::get<0>(failed_.last()).toStdString();
    EXPECT_EQ(readFile(install_.filePath("Launcher.xml")), kLauncher);
    // Covers both a version folder created too early and a working folder not removed after the
    // refusal.
    EXPECT_EQ(installation(), before);
    // The data folder is searched by name instead of being compared whole, so that only a file
    // written by the escaping entries counts.
    EXPECT_EQ(filesBelow(QDir(home_.folder.path()).filePath("XDG_DATA_HOME")).filter("escaped"), QStringList());
  }
  // A refused offer must not be followed by a success report either.
  EXPECT_EQ(installed_.count(), 0u);
  // No late second report of any of them.
  EXPECT_FALSE(failed_.waitFor(expected + 1, 300));
}

}  // namespace
