// Folders the remover must never take for an installation, whatever they hold.
#include "install_guard.h"

#include <gtest/gtest.h>

#include "sandbox.h"

namespace vy::setup {
namespace {

// Checks refusalReason by the words in the reason it returns, since the tests care about the
// ground for a refusal as well as the refusal itself. The table passes an empty list of user
// folders, so its cases rest on the path alone or on what lies there; the last test uses real
// sandbox folders and passes the user's folders in.
struct GuardCase {
  const char* folder;
  bool systemFolder;
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.folder; }

class InstallGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(InstallGuardTest, RefusesTheRootAndSystemFolders) {
  const std::string reason = refusalReason(GetParam().folder, {});
  EXPECT_FALSE(reason.empty());
  // Checked both ways: "/usr/local" must be called a system folder, while "/usr/local/vy" must be
  // refused on some other ground. A rule that took in everything below "/usr/local" would fail
  // here.
  EXPECT_EQ(reason.find("system folder") != std::string::npos, GetParam().systemFolder) << reason;
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallGuardTest,
                         ::testing::Values(GuardCase{"/", true}, GuardCase{"/usr", true}, GuardCase{"/home", true},
                                           GuardCase{"/opt", true}, GuardCase{"/usr/lib", true},
                                           GuardCase{"/usr/local", true}, GuardCase{"/usr/local/share", true},
                                           GuardCase{"/etc/vy", true}, GuardCase{"/var/lib", true},
                                           GuardCase{"/usr/local/vy", false}, GuardCase{"/opt/vy", false},
                                           GuardCase{"/home/someone/.local/opt/vy", false}));

// Being one of the user's folders or holding one counts alike; a folder that does not exist
// protects nothing.
TEST(InstallGuardUserFoldersTest, RefusesFoldersThatAreOrHoldTheUsersFolders) {
  testing::Sandbox sandbox;
  const std::string home = sandbox.makeFolder("home");
  const std::string install = sandbox.makeFolder("inst");
  for (const std::string& folder : {home, sandbox.root()})
    EXPECT_NE(refusalReason(folder, {home}).find("user's folder"), std::string::npos) << folder;
  // The missing folder would lie inside `install`, so it would count as held if it existed. Only
  // the phrase is looked for, so a refusal on another ground does not matter here.
  EXPECT_EQ(refusalReason(install, {home, install + "/missing"}).find("user's folder"), std::string::npos);
}

}  // namespace
}  // namespace vy::setup
