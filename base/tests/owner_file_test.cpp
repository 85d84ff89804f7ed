// The user's files are written owner-only whatever the umask, for a new file and for one that
// existed with a wider mode, through a plain file, a save file and the whole-file writer; no
// writer writes through a link planted under the file's name nor waits on a FIFO there; and a
// file written whole is in its folder for good, the folder synced after the rename.
#include "owner_files/owner_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

// Every fsync of this program passes through here, which notes each folder synced with the file
// that the name the test watches held at that moment.
namespace {
struct FolderSync {
  ino_t folder;
  ino_t named;
  bool operator==(const FolderSync& other) const { return folder == other.folder && named == other.named; }
};
std::mutex syncs_lock;
QByteArray watched;
std::vector<FolderSync> folder_syncs;
}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat info {};
  struct stat named {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    const std::lock_guard<std::mutex> hold(syncs_lock);
    if (!watched.isEmpty() && ::lstat(watched.constData(), &named) == 0)
      folder_syncs.push_back({info.st_ino, named.st_ino});
  }
  return real(fd);
}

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

TEST(OwnerFile, NoWriterWaitsOnAFifoUnderTheName) {
  for (const Writer& writer : kWriters) {
    QTemporaryDir home;
    const QString name = home.filePath("name");
    ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    auto written = std::async(std::launch::async, [&] { return writer.write(name); });
    if (written.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      // A reader lets the writer's open return.
      const int reader = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      written.wait();
      ::close(reader);
      ADD_FAILURE() << writer.name << " waited for a reader of the FIFO";
      continue;
    }
    EXPECT_EQ(written.get(), writer.replaces) << writer.name;
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &info), 0);
    EXPECT_EQ(S_ISREG(info.st_mode), writer.replaces) << writer.name;
    if (writer.replaces) {
      EXPECT_EQ(contentsOf(name), "new") << writer.name;
    }
  }
}

TEST(OwnerFile, AFileWrittenWholeHasItsFolderSyncedOnceItHoldsTheName) {
  for (const Writer& writer : kWriters) {
    if (!writer.replaces) continue;
    QTemporaryDir home;
    const QString path = home.filePath("name");
    writeOpenFile(path);
    {
      const std::lock_guard<std::mutex> hold(syncs_lock);
      watched = QFile::encodeName(path);
      folder_syncs.clear();
    }
    ASSERT_TRUE(writer.write(path)) << writer.name;
    struct stat folder {};
    struct stat named {};
    ASSERT_EQ(::stat(QFile::encodeName(home.path()).constData(), &folder), 0);
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &named), 0);
    const std::lock_guard<std::mutex> hold(syncs_lock);
    watched.clear();
    EXPECT_EQ(contentsOf(path), "new");
    const FolderSync wanted{folder.st_ino, named.st_ino};
    EXPECT_NE(std::find(folder_syncs.begin(), folder_syncs.end(), wanted), folder_syncs.end()) << writer.name;
  }
}

// A file written in place and about to take another name is checked again under its own: what
// happened to the name since the open shows.
TEST(OwnerFile, AnOpenFileIsOwnerOnlyAtItsNameUntilTheNameChanges) {
  const struct {
    const char* name;
    std::function<int(const QByteArray& path, const QByteArray& other)> change;
    bool still;
  } cases[] = {
      {"nothing", [](const QByteArray&, const QByteArray&) { return 0; }, true},
      {"another hard link", [](const QByteArray& path, const QByteArray& other) { return ::link(path, other); }, false},
      {"a wider mode", [](const QByteArray& path, const QByteArray&) { return ::chmod(path, 0644); }, false},
      {"the name removed", [](const QByteArray& path, const QByteArray&) { return ::unlink(path); }, false},
      {"a link in its place",
       [](const QByteArray& path, const QByteArray& other) {
         return ::link(path, other) == 0 && ::unlink(path) == 0 ? ::symlink(other, path) : -1;
       },
       false},
      {"another file in its place",
       [](const QByteArray& path, const QByteArray& other) {
         QFile replacement(QFile::decodeName(other));
         return vy::OpenOwnerOnly(replacement, QIODevice::WriteOnly) ? ::rename(other, path) : -1;
       },
       false},
  };
  for (const auto& c : cases) {
    QTemporaryDir home;
    const QString path = home.filePath("name.tmp");
    QFile file(path);
    ASSERT_TRUE(vy::OpenOwnerOnly(file, QIODevice::WriteOnly)) << c.name;
    ASSERT_EQ(c.change(QFile::encodeName(path), QFile::encodeName(home.filePath("other"))), 0) << c.name;
    EXPECT_EQ(vy::IsOwnerOnlyAt(file, path), c.still) << c.name;
  }
  const QTemporaryDir home;
  const QString path = home.filePath("name");
  QFile closed(path);
  ASSERT_TRUE(vy::OpenOwnerOnly(closed, QIODevice::WriteOnly));
  closed.close();
  EXPECT_FALSE(vy::IsOwnerOnlyAt(closed, path));
}

}  // namespace
