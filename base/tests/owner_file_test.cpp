// The user's files are written owner-only whatever the umask, for a new file and for one that
// existed with a wider mode, through a plain file, a save file and the whole-file writer.
#include "owner_files/owner_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sys/stat.h>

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
         QSaveFile file(path);
         return vy::OpenOwnerOnly(file, QIODevice::WriteOnly) && file.write("x") == 1 && file.commit();
       }},
      {"save file over a 0644 one", true,
       [](const QString& path) {
         QSaveFile file(path);
         return vy::OpenOwnerOnly(file, QIODevice::WriteOnly) && file.write("x") == 1 && file.commit();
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

}  // namespace
