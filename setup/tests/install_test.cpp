// The install rules, end to end: an installation laid out from this build starts its host
// program through the starter and is removed again by its remover.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "launcher/launcher_file.h"
#include "menu_entries.h"
#include "sandbox.h"

namespace vy::setup::testing {
namespace {

using namespace std::chrono_literals;

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

TEST(InstallLayoutTest, InstallationStartsItsHostAndIsRemovedAgain) {
  Sandbox sandbox;
  const std::string install = sandbox.path("my opt/vy");
  const RunResult installed =
      runProgram(VY_CMAKE_COMMAND, {{"--install", VY_BUILD_DIR, "--prefix", install}, {"PATH=/usr/bin:/bin"}, "/", ""});
  ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;

  EXPECT_TRUE(isExecutableFile(install + "/Vy"));
  EXPECT_TRUE(isExecutableFile(install + "/Ridmore"));
  const LauncherFile launcher = readLauncherFile(install + "/Launcher.xml");
  ASSERT_EQ(launcher.status, LauncherStatus::Ok) << launcher.error;
  EXPECT_EQ(launcher.vyPath, VY_VERSION_FOLDER);
  const std::string entry = readFile(install + "/Rozu.desktop");
  EXPECT_EQ(desktopEntryProgram(entry), install + "/Vy");

  // The host program is not built yet; a stand-in takes its place in the version folder.
  sandbox.copyProgram(VY_FAKE_HOST_BINARY, "my opt/vy/" VY_VERSION_FOLDER "/Vy");
  const std::string markers = sandbox.makeFolder("markers");
  std::vector<std::string> environment = userEnvironment(sandbox);
  const RunResult started =
      runProgram(install + "/Vy", {{}, {"VY_TEST_MARKER=" + markers, "PATH=/usr/bin:/bin"}, "/", ""});
  ASSERT_EQ(started.exitCode, 0) << started.err;
  const std::vector<std::string> records = waitForEntries(markers, 2s);
  ASSERT_EQ(records.size(), 1u);
  const pid_t host = static_cast<pid_t>(std::stoi(readFile(records.front()).substr(4)));
  ASSERT_TRUE(runsInside(host, install));

  // As scripts/install-local does, the entry goes into the user's menu.
  const std::string menuEntry = sandbox.write("home/.local/share/applications/Rozu.desktop", entry);
  const RunResult removed = runProgram(install + "/Ridmore", {{}, environment, sandbox.root(), "y\n"});

  EXPECT_EQ(removed.exitCode, 0) << removed.out << removed.err;
  EXPECT_FALSE(runsInside(host, install));
  EXPECT_FALSE(exists(menuEntry));
  EXPECT_FALSE(exists(install));
  EXPECT_TRUE(exists(sandbox.path("my opt")));
}

}  // namespace
}  // namespace vy::setup::testing
