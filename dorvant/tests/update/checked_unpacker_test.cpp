// The checked unpacker and the launcher file on archives made here: what is refused before
// anything is written, and what a refusal leaves behind (nothing).
#include "checked_unpacker.h"
#include "download_update.h"
#include "launcher_file.h"
#include "test_archives.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The assertion leaves only this helper: a failed open marks the test as failed, but the caller
// runs on. The bytes are flushed when `file` goes out of scope, so the code under test reads a
// complete file.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A missing file reads as empty, so only a comparison with non-empty content also proves that the
// file exists.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the archive, the target and the place an escaping entry would reach in one temporary
// folder, so a single listing of that folder shows every stray file.
class CheckedUnpackerTest : public ::testing::Test {
 protected:
  // Each call overwrites the same in.zip, which lets a loop over many archives expect exactly one
  // file in the listing.
  QString archive(const QByteArray& bytes) {
    const QString path = home_.filePath("in.zip");
    writeFile(path, bytes);
    return path;
  }
  // A sibling of the target folder: from home/target, the entry "../out/evil.txt" would land here.
  // The folder is never created by the test, so its appearance in a listing means an entry got
  // out.
  QString outside() const { return home_.filePath("out"); }
  QTemporaryDir home_;
};

TEST_F(CheckedUnpackerTest, AValidArchiveLandsWholeInTheTargetAndNothingElseIsLeft) {
  // "bin/" has an entry of its own while "data/skins/" has none, so the unpacker must also create
  // parent folders that the archive does not list.
  const QString zip = archive(makeZip({{"bin/", {}}, {"bin/Vy", "program"}, {"data/skins/a.txt", "skin"}}));
  const QString target = home_.filePath("2.0.0");
  ASSERT_TRUE(CheckedUnpacker::unpack(zip, target).ok);
  EXPECT_EQ(readFile(target + "/bin/Vy"), "program");
  EXPECT_EQ(readFile(target + "/data/skins/a.txt"), "skin");
  // The listing includes folders, so a leftover working folder beside the target would show up
  // too.
  EXPECT_EQ(filesBelow(home_.path()), QStringList({"2.0.0", "2.0.0/bin", "2.0.0/bin/Vy", "2.0.0/data",
                                                   "2.0.0/data/skins", "2.0.0/data/skins/a.txt", "in.zip"}));
  // A second unpack never replaces what is there.
  EXPECT_FALSE(CheckedUnpacker::unpack(zip, target).ok);
}

TEST_F(CheckedUnpackerTest, HostileArchivesWriteNothingAnywhere) {
  const QByteArray big(4096, 'x');
  // Small caps keep the archives small: 4096 bytes exceed the 1000 allowed in total, and four
  // entries exceed the three allowed.
  UnpackLimits small;
  small.maxTotalBytes = 1000;
  small.maxEntries = 3;
  const QByteArray valid = makeZip({{"a.txt", "hello world, hello world"}});
  // Several cases put a harmless entry before the bad one. An unpacker that checked names while
  // writing would leave ok.txt behind, so the whole archive has to be judged first. In the
  // understated case the 24 bytes of content are declared as 5, which passes the size cap and must
  // be caught while the data is read.
  struct Case {
    const char* what;
    QByteArray zip;
    const char* why;
  } cases[] = {
      {"parent entry", makeZip({{"ok.txt", "fine"}, {"../out/evil.txt", "evil"}}), "unsafe entry name"},
      {"deep parent entry", makeZip({{"a/../../out/evil.txt", "evil"}}), "unsafe entry name"},
      {"absolute entry", makeZip({{"ok.txt", "fine"}, {QDir(outside()).filePath("evil.txt"), "evil"}}),
       "unsafe entry name"},
      {"backslash entry", makeZip({{"..\\out\\evil.txt", "evil"}}), "unsafe entry name"},
      {"drive letter entry", makeZip({{"C:evil.txt", "evil"}}), "unsafe entry name"},
      {"symbolic link entry", makeZip({{"link", outside().toUtf8(), true}, {"link/evil.txt", "evil"}}),
       "symbolic link"},
      {"too many entries", makeZip({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}}), "too many entries"},
      {"declared oversize", makeZip({{"big.bin", big}}), "declared size over the cap"},
      {"real size over the declared", withDeclaredSize(valid, 5), "damaged"},
      {"truncated", valid.left(valid.size() / 2), "not a zip"},
      {"not a zip", "plain text", "not a zip"},
      {"empty archive", QByteArray("PK\x05\x06", 4) + QByteArray(18, 0), "not a zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString target = home_.filePath("target");
    const CheckOutcome outcome = CheckedUnpacker::unpack(archive(c.zip), target, small);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(c.why)) << outcome.error.toStdString();
    // Neither the target nor any working folder may remain. The next case reuses the same target
    // path, so it also depends on this.
    EXPECT_EQ(filesBelow(home_.path()), QStringList({"in.zip"}));
  }
}

TEST_F(CheckedUnpackerTest, EntryNames) {
  // Dots are fine inside a longer segment: "c..d" and "...x" are ordinary names, and a trailing
  // slash marks a folder.
  for (const char* name : {"a", "a/b.txt", "dir/", "a.b/c..d", "...x"})
    EXPECT_TRUE(CheckedUnpacker::isSafeEntryName(name)) << name;
  // Refused are empty names and segments, segments that are exactly "." or "..", absolute paths,
  // backslashes and drive letters, even where "a/.." would stay inside the target.
  for (const char* name : {"", "/a", "..", "../a", "a/..", "a//b", "./a", "a\\b", "C:a", "c:/a"})
    EXPECT_FALSE(CheckedUnpacker::isSafeEntryName(name)) << name;
}

TEST_F(CheckedUnpackerTest, TheArchiveMustMatchTheAnnouncedDigestAndSize) {
  const QString zip = archive("archive bytes");
  const QString digest = QCryptographicHash::hash("archive bytes", QCryptographicHash::Sha256).toHex();
  EXPECT_TRUE(CheckedUnpacker::verify(zip, digest, 13).ok);
  // The digest is compared without regard to case, and an announced size of 0 means the size is
  // not compared: the file has 13 bytes and still passes.
  EXPECT_TRUE(CheckedUnpacker::verify(zip, digest.toUpper(), 0).ok);
  // Size and digest must both match; a correct digest does not excuse 12 announced bytes for 13
  // real ones.
  EXPECT_FALSE(CheckedUnpacker::verify(zip, digest, 12).ok);
  EXPECT_FALSE(CheckedUnpacker::verify(zip, QString(64, '0'), 13).ok);
  // An absent digest is a refusal, not a reason to skip the comparison.
  EXPECT_FALSE(CheckedUnpacker::verify(zip, QString(), 13).ok);
  EXPECT_FALSE(CheckedUnpacker::verify(home_.filePath("missing.zip"), digest, 0).ok);
}

TEST(UpdateVersionName, ComesFromTheArchiveNameWithoutZip) {
  struct Case {
    const char* archive;
    const char* version;
    bool usable;
  } cases[] = {{"/u/2.0.1.zip", "2.0.1", true}, {"/u/v3.zip.zip", "v3", true}, {"/u/..zip", ".", false},
               {"/u/...zip", "..", false},      {"/u/.zip", "", false},        {"/u/-x.zip", "-x", false},
               {"/u/a b.zip", "a b", false}};
  for (const Case& c : cases) {
    // Every trailing ".zip" is dropped, so "v3.zip.zip" gives "v3", while "...zip" gives "..". The
    // result becomes a folder name beside the installed version, where "." or ".." would mean an
    // existing folder, so those are not usable.
    EXPECT_EQ(DownLoadUpdate::versionOf(c.archive), c.version);
    EXPECT_EQ(DownLoadUpdate::isVersionName(DownLoadUpdate::versionOf(c.archive)), c.usable) << c.archive;
  }
}

// The one the starter reads: a VersionInfo nested deeper is not it.
TEST(LauncherFileTest, OnlyTheFirstVersionInfoIsPointedAtTheNewVersion) {
  QTemporaryDir home;
  const QString path = home.filePath("Launcher.xml");
  writeFile(path,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Launcher><Old><VersionInfo vyPath=\"nested\"/></Old>"
            "<VersionInfo vyPath=\"1.0\" No=\"1.0\"/><VersionInfo vyPath=\"old\"/></Launcher>\n");
  LauncherFile launcher(path);
  QString error;
  ASSERT_TRUE(launcher.load(&error)) << error.toStdString();
  ASSERT_TRUE(launcher.pointAt("2.0.0", &error));
  QDomDocument written;
  ASSERT_TRUE(written.setContent(readFile(path)));
  // This search walks all descendants in document order: the nested element is item 0, and the
  // root's first direct child, the one to change, is item 1.
  const QDomNodeList infos = written.documentElement().elementsByTagName("VersionInfo");
  ASSERT_EQ(infos.size(), 3);
  EXPECT_EQ(infos.item(0).toElement().attribute("vyPath"), "nested");
  EXPECT_EQ(infos.item(1).toElement().attribute("vyPath"), "2.0.0");
  EXPECT_EQ(infos.item(1).toElement().attribute("No"), "2.0.0");
  EXPECT_EQ(infos.item(2).toElement().attribute("vyPath"), "old");
  // The rewrite must not leave a temporary or backup file beside the launcher file.
  EXPECT_EQ(filesBelow(home.path()), QStringList({"Launcher.xml"}));
}

TEST(LauncherFileTest, MissingOrBrokenFilesDoNotLoad) {
  QTemporaryDir home;
  QString error;
  // The file has not been written yet, so this is the missing case; the next one is cut off inside
  // a tag.
  EXPECT_FALSE(LauncherFile(home.filePath("Launcher.xml")).load(&error));
  writeFile(home.filePath("Launcher.xml"), "<Launcher><VersionInfo");
  EXPECT_FALSE(LauncherFile(home.filePath("Launcher.xml")).load(&error));
  // Names no version the starter would read.
  writeFile(home.filePath("Launcher.xml"), "<Launcher><Old><VersionInfo vyPath=\"1.0\"/></Old></Launcher>");
  LauncherFile nestedOnly(home.filePath("Launcher.xml"));
  // Loading succeeds for any well-formed file here, so a caller has to ask separately whether
  // there is a version element to change.
  ASSERT_TRUE(nestedOnly.load(&error));
  EXPECT_FALSE(nestedOnly.hasVersionInfo());
}

}  // namespace
