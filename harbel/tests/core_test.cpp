// The link's pure parts (lines, commands, start checks), names for server-chosen files, the
// hall folder and the built-in heads.
#include "harbel/common_fun.h"
#include "harbel/file_path_mgr.h"
#include "harbel/hall_command.h"
#include "harbel/hall_query.h"
#include "harbel/hall_settings.h"
#include "harbel/link_start.h"
#include "harbel/plain_file_name.h"

#include <qt_test_support.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace harbel {
namespace {

// Each row feeds one whole line to parseHallCommand and checks both the kind and the payload. A
// prefix counts only at the very start of the line, and the rest is kept untouched:
// "rebackHall:Room rebackHall: 1" gives "Room rebackHall: 1" with the repeated prefix still
// inside. OpenHall takes no payload and must match the whole line, so one trailing space makes it
// Ignored.
TEST(HallCommands, PrefixAtTheStartAndTheRestAsPayload) {
  struct Case {
    const char* line;
    HallCommandKind kind;
    const char* payload;
  };
  const Case cases[] = {
      {"OpenHall", HallCommandKind::OpenHall, ""},
      {"OpenHall ", HallCommandKind::Ignored, ""},
      {"rebackHall:Room rebackHall: 1", HallCommandKind::RebackHall, "Room rebackHall: 1"},
      {"rebackHallSetAnchor:1", HallCommandKind::RebackHallSetAnchor, "1"},
      {"/token:", HallCommandKind::Token, ""},
      {"/token:a/token:b", HallCommandKind::Token, "a/token:b"},
      {"skinbgpath:/skins/bgcolor:x.png", HallCommandKind::ChangeSkin, "/skins/bgcolor:x.png"},
      {"bgcolor:#102030", HallCommandKind::ChangeSkinColor, "#102030"},
      {"x/token:abc", HallCommandKind::Ignored, ""},
      {"", HallCommandKind::Ignored, ""},
  };
  for (const Case& c : cases) {
    const HallCommand command = parseHallCommand(QString::fromUtf8(c.line));
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_EQ(command.payload, QString::fromUtf8(c.payload)) << c.line;
  }
}

// A start is accepted with exactly one argument, "/tokenuserid:" followed by 1 to 20 digits. A
// "/token:" argument is refused even beside a good user id, which keeps the token off the command
// line. The socket path must be absolute, and the key must be non-empty and without a line break.
TEST(LinkStartTable, OnlyTheUserIdArgumentAndBothVariables) {
  struct Case {
    QStringList arguments;
    const char* socket;
    const char* key;
    bool ok;
  };
  const QString good = QStringLiteral("/tokenuserid:1001");
  // The length limit is tested on both sides: 20 digits pass and 21 fail. The 20-digit id is
  // larger than a signed 64-bit integer can hold, so reading it into one would break the second
  // row.
  const Case cases[] = {
      {{good}, "/run/user/0/vy/hall.sock", "k3y", true},
      {{QStringLiteral("/tokenuserid:12345678901234567890")}, "/s", "k", true},
      {{}, "/s", "k", false},
      {{good, QStringLiteral("/token:abc")}, "/s", "k", false},
      {{QStringLiteral("/token:abc")}, "/s", "k", false},
      {{QStringLiteral("x/tokenuserid:1")}, "/s", "k", false},
      {{QStringLiteral("/tokenuserid:")}, "/s", "k", false},
      {{QStringLiteral("/tokenuserid:123456789012345678901")}, "/s", "k", false},
      {{QStringLiteral("/tokenuserid:12a")}, "/s", "k", false},
      {{QStringLiteral("/tokenuserid:../1")}, "/s", "k", false},
      {{QStringLiteral("/tokenuserid:-1")}, "/s", "k", false},
      {{good}, "", "k", false},
      {{good}, "relative/hall.sock", "k", false},
      {{good}, "/s", "", false},
      {{good}, "/s", "two\nlines", false},
  };
  for (const Case& c : cases) {
    const LinkStart start = readLinkStart(c.arguments, c.socket, c.key);
    EXPECT_EQ(start.ok(), c.ok) << c.arguments.join(QLatin1Char(' ')) << " " << c.socket << " " << start.error;
  }
}

// The two variables are handed over and unset in one call, so a second call would find nothing,
// and programs started afterwards do not inherit the key.
TEST(LinkStartTable, TakingTheVariablesRemovesThem) {
  qputenv("VY_HALL_SOCKET", "/tmp/x.sock");
  qputenv("VY_HALL_KEY", "secret");
  QByteArray socket;
  QByteArray key;
  takeLinkVariables(&socket, &key);
  EXPECT_EQ(socket, QByteArray("/tmp/x.sock"));
  EXPECT_EQ(key, QByteArray("secret"));
  EXPECT_FALSE(qEnvironmentVariableIsSet("VY_HALL_SOCKET"));
  EXPECT_FALSE(qEnvironmentVariableIsSet("VY_HALL_KEY"));
}

// checkSocketFolder returns an empty string when the folder is acceptable and a reason otherwise.
// The socket file itself is never created here: the check is about the folder that would hold it.
TEST(LinkStartTable, SocketFolderMustBeOursAndPrivate) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString socket = dir.filePath(QStringLiteral("hall.sock"));
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
  EXPECT_EQ(checkSocketFolder(socket), QString());
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  EXPECT_NE(checkSocketFolder(socket), QString());
  // 0710 gives the group nothing but the right to pass through the folder, and that single bit is
  // enough for a refusal.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0710), 0);
  EXPECT_NE(checkSocketFolder(socket), QString());
  EXPECT_NE(checkSocketFolder(dir.filePath(QStringLiteral("missing/hall.sock"))), QString());
  // Giving a folder to another user needs root, so this part runs only then. The mode goes back to
  // 0700 first, which leaves the owner as the only possible ground for refusing.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
    EXPECT_NE(checkSocketFolder(socket), QString());
  }
}

TEST(FileNames, OnlyPlainNamesBecomeLocalPaths) {
  struct Case {
    const char* address;
    const char* path;  // "" when refused
  };
  // The local name is the last path segment after percent-decoding, without query or fragment:
  // "2016/a%20b.png" becomes "a b.png". Since decoding comes first, "..%2F..%2Fx" shows its
  // slashes and is refused as a whole, not cut down to "x".
  const Case cases[] = {
      {"http://h/image/2016/a%20b.png", "/hall/a b.png"},
      {"http://h/image/r1.png?x=1#f", "/hall/r1.png"},
      {"http://h/image/..%2F..%2Fx", ""},
      {"http://h/image/%2e%2e", ""},
      {"http://h/image/%2E", ""},
      {"http://h/image/a%5Cb", ""},
      {"http://h/image/", ""},
      {"http://h", ""},
      {"", ""},
      {"http://h/image/a%00b", ""},
      {"http://h/image/a%0Ab", ""},
      {"http://h/image/%E4%B8%AD.png", "/hall/中.png"},
      {"http://h/image/:x.png", ""},
      {"http://h/image/:..x", ""},
      {"http://h/image/a%2F:x.png", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(localPathFor(QStringLiteral("/hall/"), QUrl(QString::fromUtf8(c.address), QUrl::TolerantMode)),
              QString::fromUtf8(c.path))
        << c.address;
  }
}

TEST(Query, EveryValueIsEncodedAndDecodesBack) {
  // The token holds the characters that have a meaning in a query. Left raw, "&" would split it
  // into two parameters and "#" would end the query.
  const HallCredentials credentials{QStringLiteral("1001"), QStringLiteral("a&b=c#d e+f%/?")};
  const QByteArray query = commonParams(credentials, queryPair("rows", QStringLiteral("10"), true));
  EXPECT_FALSE(query.contains('#'));
  EXPECT_FALSE(query.contains(' '));
  const QUrlQuery parsed(QString::fromLatin1(query));
  // FullyDecoded is needed for the comparison: the default form leaves some characters, such as
  // "%", encoded.
  EXPECT_EQ(parsed.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), credentials.token);
  EXPECT_EQ(parsed.queryItemValue(QStringLiteral("token_userid")), QStringLiteral("1001"));
  EXPECT_EQ(parsed.queryItemValue(QStringLiteral("device")), QStringLiteral("6"));
  EXPECT_EQ(parsed.queryItemValue(QStringLiteral("version")), QStringLiteral("1"));
  EXPECT_EQ(parsed.queryItemValue(QStringLiteral("rows")), QStringLiteral("10"));

  // The page address already has a query, so the pairs are joined with "&" and not a second "?".
  // An empty token is still sent, as "token=".
  QString page = QStringLiteral("http://h/room?id=5");
  appendTokenQuery(page, {QStringLiteral("7"), QString()});
  EXPECT_EQ(page, QStringLiteral("http://h/room?id=5&token_userid=7&token=&device=6&version=1"));
}

TEST(Settings, BasesFromTheInstallationsFileWithLoopbackDefaults) {
  QTemporaryDir dir;
  QSettings stored(dir.filePath(QStringLiteral("servers.ini")), QSettings::IniFormat);
  // Three cases in one file: a base with a trailing slash, which is dropped; a base with a scheme
  // other than http or https, which falls back to the default; and roomPageBase, which is absent
  // and falls back too.
  stored.setValue(QStringLiteral("liveApiBase"), QStringLiteral("https://live.example/api/"));
  stored.setValue(QStringLiteral("imageBase"), QStringLiteral("ftp://images.example"));
  stored.setValue(QStringLiteral("hallPictureMaxBytes"), 1234);
  const HallSettings settings = HallSettings::fromSettings(stored);
  EXPECT_EQ(settings.liveApiBase, QStringLiteral("https://live.example/api"));
  EXPECT_EQ(settings.imageBase, HallSettings::defaults().imageBase);
  EXPECT_EQ(settings.roomPageBase, HallSettings::defaults().roomPageBase);
  EXPECT_EQ(settings.maxPictureBytes, 1234);
  // Scheme and host decide, not the path: "/other" is accepted although the base ends in "/api",
  // while the same host over plain http is not.
  EXPECT_TRUE(settings.isServiceAddress(QUrl(QStringLiteral("https://live.example/other?x"))));
  EXPECT_FALSE(settings.isServiceAddress(QUrl(QStringLiteral("http://live.example/api"))));
  EXPECT_FALSE(settings.isServiceAddress(QUrl(QStringLiteral("https://evil.example/api"))));
}

TEST(HallFolder, InTheUsersCacheFolderPrivateAndMadeOnFirstUse) {
  QTemporaryDir home;
  // Both variables must be set before FilePathMgr is constructed or asked, because its default
  // root comes from the user's cache folder.
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
  FilePathMgr paths;
  EXPECT_EQ(paths.rootFolder(), home.filePath(QStringLiteral("cache/vy/hall/")));
  paths.init(QStringLiteral("1001"), QString());
  const QString hall = paths.getHallPath();
  EXPECT_EQ(hall, home.filePath(QStringLiteral("cache/vy/hall/1001/")));
  ASSERT_TRUE(QFileInfo(hall).isDir());
  // Every level made below the cache folder is checked, not just the last one: an open parent
  // would let other users list the user ids.
  for (const char* level : {"cache/vy", "cache/vy/hall", "cache/vy/hall/1001"}) {
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(home.filePath(QLatin1String(level))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << level;
  }
  // Nothing of the hall among the user's own documents.
  EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"cache"});

  paths.init(QStringLiteral("1002"), home.filePath(QStringLiteral("elsewhere")));  // a root given replaces it
  EXPECT_EQ(paths.getHallPath(), home.filePath(QStringLiteral("elsewhere/1002/")));
  paths.init(QStringLiteral("1003"), QString());  // an empty root keeps the one set
  EXPECT_EQ(paths.getHallPath(), home.filePath(QStringLiteral("elsewhere/1003/")));
}

TEST(RoomSysHeads, TwentyFourSquareHeads) {
  // This comes before the first head because QPixmap needs a GUI application to exist.
  testApp();
  // Valid indexes run from 0 to 23. Both ends are loaded here, and the neighbours -1 and 24 must
  // give a null pixmap.
  for (int index : {0, 23}) {
    const QPixmap head = CommonFun::getRoomSysHead(index);
    EXPECT_EQ(head.size(), QSize(60, 60)) << index;
  }
  EXPECT_NE(CommonFun::getRoomSysHead(0).toImage(), CommonFun::getRoomSysHead(1).toImage());
  EXPECT_TRUE(CommonFun::getRoomSysHead(-1).isNull());
  EXPECT_TRUE(CommonFun::getRoomSysHead(24).isNull());
}

}  // namespace
}  // namespace harbel
