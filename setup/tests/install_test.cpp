// The install rules, end to end: an installation laid out from this build starts its client
// through the starter, and its remover takes all of it away again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <sstream>

#include "launcher/launcher_file.h"
#include "menu_entries.h"
#include "running_clients.h"
#include "sandbox.h"

namespace vy::setup::testing {
namespace {

using namespace std::chrono_literals;

// Past the client's start under the sanitizers on a loaded machine.
constexpr auto kClientStart = 60s;

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Ends whatever still runs from the installation when the test ends, however it ends: the client
// lives in a session of its own.
class ClientsEnder {
 public:
  explicit ClientsEnder(std::string install) : install_(std::move(install)) {}
  ~ClientsEnder() {
    for (const pid_t client : findRunningClients(install_)) ::kill(client, SIGKILL);
  }

 private:
  std::string install_;
};

RunResult installBuild(const std::string& install) {
  return runProgram(VY_CMAKE_COMMAND,
                    {{"--install", VY_BUILD_DIR, "--prefix", install}, {"PATH=/usr/bin:/bin"}, "/", ""});
}

// A user whose home lies in the sandbox, running the installation's programs.
std::vector<std::string> installedUser(const Sandbox& sandbox) {
  std::vector<std::string> environment = userEnvironment(sandbox);
  environment.push_back("LSAN_OPTIONS=detect_leaks=0");  // the client is ended, not quit
  return environment;
}

// The installed client started through its starter; what it prints (and its errors, when asked)
// goes to `output`.
RunResult startClient(const Sandbox& sandbox, const std::string& install, const std::string& output,
                      bool errorsWithOutput = false) {
  Run client{{}, installedUser(sandbox), sandbox.root(), ""};
  client.errorsWithOutput = errorsWithOutput;
  return runProgram(install + "/Vy", client, output);
}

TEST(InstallLayoutTest, InstalledClientReachesItsLoginWindowAndIsRemovedAgain) {
  Sandbox sandbox;
  const std::string install = sandbox.path("my opt/vy");
  const std::string version = install + "/" VY_VERSION_FOLDER;
  const RunResult installed = installBuild(install);
  ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
  ClientsEnder ender(install);

  EXPECT_TRUE(isExecutableFile(install + "/Vy"));
  EXPECT_TRUE(isExecutableFile(install + "/Ridmore"));
  EXPECT_TRUE(isExecutableFile(version + "/Vy"));
  EXPECT_TRUE(isExecutableFile(version + "/Harbel"));
  // What the client plays and shows from beside its programs.
  for (const char* shipped : {"/wave/message", "/wave/system", "/skin/Skins/Skins.xml"})
    EXPECT_FALSE(readFile(version + shipped).empty()) << shipped;
  const LauncherFile launcher = readLauncherFile(install + "/Launcher.xml");
  ASSERT_EQ(launcher.status, LauncherStatus::Ok) << launcher.error;
  EXPECT_EQ(launcher.vyPath, VY_VERSION_FOLDER);
  const std::string entry = readFile(install + "/Rozu.desktop");
  EXPECT_EQ(desktopEntryProgram(entry), install + "/Vy");

  // The client finds every library of ours in its version folder (its search path is that
  // folder alone), or it never shows its window.
  const std::string output = sandbox.path("client.out");
  const RunResult started = startClient(sandbox, install, output);
  ASSERT_EQ(started.exitCode, 0) << started.err;
  ASSERT_TRUE(waitForLine(output, "login window shown", kClientStart)) << readFile(output) << started.err;
  const std::vector<pid_t> clients = findRunningClients(install);
  ASSERT_EQ(clients.size(), 1u);
  const pid_t client = clients.front();

  // As scripts/install-local does, the entry goes into the user's menu.
  const std::string menuEntry = sandbox.write("home/.local/share/applications/Rozu.desktop", entry);
  const RunResult removed = runProgram(install + "/Ridmore", {{}, installedUser(sandbox), sandbox.root(), "y\n"});

  EXPECT_EQ(removed.exitCode, 0) << removed.out << removed.err;
  EXPECT_FALSE(runsInside(client, install));
  EXPECT_TRUE(findRunningClients(install).empty());
  EXPECT_FALSE(exists(menuEntry));
  EXPECT_FALSE(exists(install));
  EXPECT_TRUE(exists(sandbox.path("my opt")));
}

// Whether the process maps any file that lies in `folder`.
bool mapsFileIn(pid_t pid, const std::string& folder) {
  std::istringstream maps(readFile("/proc/" + std::to_string(pid) + "/maps"));
  for (std::string line; std::getline(maps, line);) {
    const std::size_t path = line.find('/');
    if (path != std::string::npos && line.compare(path, folder.size() + 1, folder + "/") == 0) return true;
  }
  return false;
}

// An installation loads its modules from its version folder alone, never from the build tree it
// was installed from, which may hold another version of them: with the secret store's module taken
// out, the client says that it is missing when the login window asks the store for a remembered
// password, and maps nothing of the build tree, where the module still lies.
TEST(InstallLayoutTest, InstalledClientLoadsModulesFromItsVersionFolderAlone) {
  ASSERT_TRUE(exists(VY_KEYCHAIN_MODULE));
  Sandbox sandbox;
  const std::string install = sandbox.path("vy");
  const std::string version = install + "/" VY_VERSION_FOLDER;
  const RunResult installed = installBuild(install);
  ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
  ClientsEnder ender(install);
  const std::string module = version + "/" VY_KEYCHAIN_MODULE_NAME;
  ASSERT_EQ(::unlink(module.c_str()), 0);

  // A login remembered with its password in the secret store.
  const std::string database = sandbox.makeFolder("home/.local/share/vy/system") + "/vySystem.db";
  const RunResult seeded =
      runProgram(VY_SQLITE_PROGRAM,
                 {{database,
                   "CREATE TABLE loginRecord (loginId nvarchar PRIMARY KEY, password nvarchar, isRemeberPWD char, "
                   "isAutoLogin char, userImage nvarchar, userId int); INSERT INTO loginRecord VALUES ('alice', "
                   "CAST('secret-store' AS BLOB), '1', '0', '', 10001);"},
                  {},
                  "/",
                  ""});
  ASSERT_EQ(seeded.exitCode, 0) << seeded.err;

  const std::string output = sandbox.path("client.out");
  const RunResult started = startClient(sandbox, install, output, true);
  ASSERT_EQ(started.exitCode, 0) << started.err;
  const std::string missing =
      "module " VY_KEYCHAIN_MODULE_NAME " not loaded: vy_make_keychain_secret_store no such file: " + module;
  ASSERT_TRUE(waitForLine(output, missing, kClientStart)) << readFile(output);
  const std::vector<pid_t> clients = findRunningClients(install);
  ASSERT_EQ(clients.size(), 1u);
  EXPECT_FALSE(mapsFileIn(clients.front(), VY_BUILD_DIR))
      << readFile("/proc/" + std::to_string(clients.front()) + "/maps");
}

}  // namespace
}  // namespace vy::setup::testing
