// The user's files are written owner-only whatever the umask, for a new file and for one that
// existed with a wider mode, through a plain file, a save file and the whole-file writer; and no
// writer writes through a link planted under the file's name.
#include "owner_files/owner_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions ownerAndOthers(const QString& path) {
  // ReadUser and the like repeat the owner's bits for the running user: only the mode's bits count.
  return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Every way of writing a file of the user's, each writing "new": in place (refused for a link)
// or by replacing the file, and keeping the mode of another writer's file.
struct Writer {
  const char* name;
  bool replaces;
  bool needsFile;  // it only keeps a file that another writer made
  std::function<bool(const QString& path)> write;
};

const Writer kWriters[] = {
    {"file", false, false,
     [](const QString& path) {
       QFile file(path);
       return vy::OpenOwnerOnly(file, QIODevice::WriteOnly) && file.write("new") == 3;
     }},
    {"file read and written", false, false,
     [](const QString& path) {
       QFile file(path);
       return vy::OpenOwnerOnly(file, QIODevice::ReadWrite) && file.write("new") == 3;
     }},
    {"file appended to", false, false,
     [](const QString& path) {
       QFile file(path);
       return vy::OpenOwnerOnly(file, QIODevice::WriteOnly | QIODevice::Append) && file.write("new") == 3;
     }},
    {"save file", true, false,
     [](const QString& path) {
       vy::OwnerOnlySaveFile file(path);
       return file.open() && file.write("new") == 3 && file.commit();
     }},
    {"whole file", true, false,
     [](const QString& path) {
       return vy::WriteOwnerOnly(path, [](QIODevice& out) { return out.write("new") == 3; });
     }},
    {"another writer's file", false, true, [](const QString& path) { return vy::KeepOwnerOnly(path); }},
};

// A 0644 file with "old" in it.
void writeOpenFile(const QString& path) {
  QFile first(path);
  ASSERT_TRUE(first.open(QIODevice::WriteOnly));
  first.write("old");
  first.close();
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
}

QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

TEST(OwnerFile, EveryWriterLeavesTheFileOwnerOnly) {
  const mode_t umaskBefore = ::umask(022);
  QTemporaryDir home;
  for (const Writer& writer : kWriters) {
    for (const bool existed : {false, true}) {
      if (writer.needsFile && !existed) continue;
      const QString path = home.filePath(QString::fromLatin1(writer.name) + (existed ? " over a 0644 one" : ""));
      if (existed) writeOpenFile(path);
      EXPECT_TRUE(writer.write(path)) << writer.name << existed;
      EXPECT_EQ(ownerAndOthers(path), kOwnerOnly) << writer.name << existed;
    }
  }
  // A writer that gives up leaves the file that was there as it was.
  const QString kept = QDir(home.path()).filePath("kept");
  ASSERT_TRUE(vy::WriteOwnerOnly(kept, [](QIODevice& out) { return out.write("first") == 5; }));
  EXPECT_FALSE(vy::WriteOwnerOnly(kept, [](QIODevice& out) { return out.write("half") == 4 && false; }));
  EXPECT_EQ(contentsOf(kept), "first");
  ::umask(umaskBefore);
}

TEST(OwnerFile, NoWriterWritesThroughALinkPlantedUnderTheName) {
  enum class Planted { Link, DanglingLink, HardLink };
  for (const Writer& writer : kWriters) {
    for (const Planted planted : {Planted::Link, Planted::DanglingLink, Planted::HardLink}) {
      QTemporaryDir home;
      const QString outside = home.filePath("outside");
      const QString nowhere = home.filePath("nowhere");
      const QString name = home.filePath("folder/name");
      ASSERT_TRUE(QDir(home.path()).mkdir("folder"));
      writeOpenFile(outside);
      const QByteArray source = QFile::encodeName(planted == Planted::DanglingLink ? nowhere : outside);
      const QByteArray target = QFile::encodeName(name);
      ASSERT_EQ(planted == Planted::HardLink ? ::link(source, target) : ::symlink(source, target), 0);
      const std::string what = std::string(writer.name) + (planted == Planted::Link           ? " over a link"
                                                           : planted == Planted::DanglingLink ? " over a dangling link"
                                                                                              : " over a hard link");

      EXPECT_EQ(writer.write(name), writer.replaces) << what;
      EXPECT_EQ(contentsOf(outside), "old") << what;
      EXPECT_TRUE(QFileInfo(outside).permissions() & QFileDevice::ReadOther) << what;
      EXPECT_FALSE(QFileInfo::exists(nowhere)) << what;
      if (writer.replaces) {
        EXPECT_FALSE(QFileInfo(name).isSymLink()) << what;
        EXPECT_EQ(contentsOf(name), "new") << what;
        EXPECT_EQ(ownerAndOthers(name), kOwnerOnly) << what;
      }
      EXPECT_EQ(QDir(home.filePath("folder")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                QStringList{"name"})
          << what;
    }
  }
}

}  // namespace
