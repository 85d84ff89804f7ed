/*
 * Pins down where FilePathMgr puts its folders and who may enter them. The fixture points
 * XDG_DATA_HOME at a fresh temporary folder, then each test initialises the shared instance with a
 * user and a root before asking for paths. That order matters, because the instance keeps its root
 * and user from one test to the next.
 */
#include "gearbin/file_path_mgr.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The group and other bits together: ANDed with a folder's permissions, 0 means that nobody but
// the owner has access.
constexpr QFile::Permissions kOpenToOthers =
    QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther;

class FilePathMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    qputenv("XDG_DATA_HOME", home_.path().toUtf8());
  }
  QTemporaryDir home_;
};

TEST_F(FilePathMgrTest, UserFoldersArePrivateAndEndWithSlash) {
  FilePathMgr* paths = FilePathMgr::instance();
  // 4294967301 is 2^32 + 5, so an id cut to 32 bits would end in users/5/. The empty second
  // argument selects the default root, vy/ under XDG_DATA_HOME.
  paths->initFileSys(4294967301ULL, QString());
  const QString root = home_.path() + "/vy/";
  EXPECT_EQ(paths->getRootPath(), root);
  EXPECT_EQ(paths->getUserPath(), root + "users/4294967301/");
  const QString folders[] = {
      paths->getSystemDBPath(),      paths->getUserDBPath(),         paths->getUserChatPicPath(),
      paths->getUserChatAudioPath(), paths->getUserGrpChatPicPath(), paths->getUserGroupChatAudioPath(),
      paths->getActivityBgPath(),    paths->getUserSettingPath(),    paths->getUserGiftPath(),
      paths->getUserCarPicPath(),    paths->getUserInformHostPath(), paths->getUpdatePath()};
  for (const QString& folder : folders) {
    EXPECT_TRUE(folder.endsWith('/')) << folder.toStdString();
    EXPECT_TRUE(folder.startsWith(root)) << folder.toStdString();
    const QFileInfo info(folder);
    ASSERT_TRUE(info.isDir()) << folder.toStdString();
    EXPECT_EQ(info.permissions() & kOpenToOthers, 0) << folder.toStdString();
  }
}

TEST_F(FilePathMgrTest, OurFoldersLeftOpenAreTightenedWhenOpened) {
  const QString root = home_.path() + "/vy/";
  const QString open[] = {root, root + "users/", root + "users/9/", root + "users/9/db/", root + "system/"};
  for (const QString& folder : open) {
    ASSERT_TRUE(QDir().mkpath(folder));
    // This is mode 0755. The folders exist before the manager sees them, so creating new ones
    // privately is not enough: it has to change those it finds, parents included.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
  }
  FilePathMgr* paths = FilePathMgr::instance();
  paths->initFileSys(9, QString());
  paths->getSystemDBPath();
  for (const QString& folder : open)
    EXPECT_EQ(QFileInfo(folder).permissions() & kOpenToOthers, 0) << folder.toStdString();
}

TEST_F(FilePathMgrTest, UserIdTextCannotLeaveTheRoot) {
  FilePathMgr* paths = FilePathMgr::instance();
  // Of "../../etc/12" only 12 survives, and empty text becomes user 0, so neither leads out of
  // users/.
  paths->init("../../etc/12", QString());
  EXPECT_EQ(paths->getUserPath(), home_.path() + "/vy/users/12/");
  paths->init("", QString());
  EXPECT_EQ(paths->getUserPath(), home_.path() + "/vy/users/0/");
}

TEST_F(FilePathMgrTest, GlobalSettingsLiveInTheConfigFolderWhateverTheRoot) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  // The root given here must have no effect on the settings folder, which comes from
  // XDG_CONFIG_HOME.
  FilePathMgr::instance()->init("7", home_.path() + "/elsewhere");
  const QString folder = FilePathMgr::instance()->getGlobalSettingPath();
  EXPECT_EQ(folder, config.path() + "/vy/");
  EXPECT_EQ(QFileInfo(folder).permissions() & kOpenToOthers, 0);
}

TEST_F(FilePathMgrTest, GivenRootReplacesDefault) {
  QTemporaryDir other;
  // The backslash becomes a slash, and a given root gets no vy/ of its own: sub/users/7/, not
  // sub/vy/users/7/.
  FilePathMgr::instance()->init("7", other.path() + "\\sub");
  EXPECT_EQ(FilePathMgr::instance()->getUserPath(), other.path() + "/sub/users/7/");
}

}  // namespace
