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

TEST(OwnerFile, EveryWriterLeavesTheFileOwnerOnly) {
  const mode_t umaskBefore = ::umask(022);
  QTemporaryDir home;
  const struct {
    const char* name;
    bool existedOpen;  // a 0644 file of that name was there first
    std::function<bool(const QString& path)> write;
  } cases[] = {
      {"file", false,
       [](const QString& path) {
         QFile file(path);
         return vy::OpenOwnerOnly(file, QIODevice::WriteOnly) && file.write("x") == 1;
       }},
      {"file over a 0644 one", true,
       [](const QString& path) {
         QFile file(path);
         return vy::OpenOwnerOnly(file, QIODevice::ReadWrite) && file.write("x") == 1;
       }},
      {"save file", false,
       [](const QString& path) {
         vy::OwnerOnlySaveFile file(path);
         return file.open() && file.write("x") == 1 && file.commit();
       }},
      {"save file over a 0644 one", true,
       [](const QString& path) {
         vy::OwnerOnlySaveFile file(path);
         return file.open() && file.write("x") == 1 && file.commit();
       }},
      {"whole file", true,
       [](const QString& path) {
         return vy::WriteOwnerOnly(path, [](QIODevice& out) { return out.write("x") == 1; });
       }},
      {"another writer's file", true, [](const QString& path) { return vy::KeepOwnerOnly(path); }},
  };
  for (const auto& c : cases) {
    const QString path = QDir(home.path()).filePath(QString::fromLatin1(c.name));
    if (c.existedOpen) {
      QFile first(path);
      ASSERT_TRUE(first.open(QIODevice::WriteOnly));
      first.write("old");
      first.close();
      ASSERT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadOther) << c.name;
    }
    EXPECT_TRUE(c.write(path)) << c.name;
    EXPECT_EQ(ownerAndOthers(path), kOwnerOnly) << c.name;
  }
  // A writer that gives up leaves the file that was there as it was.
  const QString kept = QDir(home.path()).filePath("kept");
  ASSERT_TRUE(vy::WriteOwnerOnly(kept, [](QIODevice& out) { return out.write("first") == 5; }));
  EXPECT_FALSE(vy::WriteOwnerOnly(kept, [](QIODevice& out) { return out.write("half") == 4 && false; }));
  QFile read(kept);
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  EXPECT_EQ(read.readAll(), "first");
  ::umask(umaskBefore);
}

// What a writer does with a name: write the file in place (refused for a link) or replace it.
struct Writer {
  const char* name;
  bool replaces;
  std::function<bool(const QString& path)> write;
};

QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

TEST(OwnerFile, NoWriterWritesThroughALinkPlantedUnderTheName) {
  const Writer writers[] = {
      {"file", false,
       [](const QString& path) {
         QFile file(path);
         return vy::OpenOwnerOnly(file, QIODevice::WriteOnly) && file.write("new") == 3;
       }},
      {"file read and written", false,
       [](const QString& path) {
         QFile file(path);
         return vy::OpenOwnerOnly(file, QIODevice::ReadWrite) && file.write("new") == 3;
       }},
      {"file appended to", false,
       [](const QString& path) {
         QFile file(path);
         return vy::OpenOwnerOnly(file, QIODevice::WriteOnly | QIODevice::Append) && file.write("new") == 3;
       }},
      {"save file", true,
       [](const QString& path) {
         vy::OwnerOnlySaveFile file(path);
         return file.open() && file.write("new") == 3 && file.commit();
       }},
      {"whole file", true,
       [](const QString& path) {
         return vy::WriteOwnerOnly(path, [](QIODevice& out) { return out.write("new") == 3; });
       }},
      {"another writer's file", false, [](const QString& path) { return vy::KeepOwnerOnly(path); }},
  };
  enum class Planted { Link, DanglingLink, HardLink };
  for (const Writer& writer : writers) {
    for (const Planted planted : {Planted::Link, Planted::DanglingLink, Planted::HardLink}) {
      QTemporaryDir home;
      const QString outside = home.filePath("outside");
      const QString nowhere = home.filePath("nowhere");
      const QString name = home.filePath("folder/name");
      ASSERT_TRUE(QDir(home.path()).mkdir("folder"));
      QFile first(outside);
      ASSERT_TRUE(first.open(QIODevice::WriteOnly));
      first.write("old");
      first.close();
      ASSERT_TRUE(
          QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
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
