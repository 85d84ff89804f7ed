// The remover, run as a copy inside a temporary installation, in terminal mode, with its home
// and XDG folders inside the same temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "sandbox.h"

namespace vy::setup::testing {
namespace {

// Runs the real remover as a separate process against a small installation and judges it by exit
// code, output and what is left on disk. SetUp lays out the installation, each test adds clients,
// links, menu entries or user data before calling runRemover, and TearDown ends the children that
// are still listed. Copies of sleep play the clients, which are told apart by the folder they run
// from. The exit codes expected are 0 for a full removal, 1 for a cancel, 2 for a refused folder
// and 3 when something had to stay.
const std::string kClientsQuestion = "检测到应用程序正在运行，是否继续？";
const std::string kDone = "卸载完成!";

std::string launcherNaming(const std::string& vyPath) {
  return "<Launcher><VersionInfo vyPath=\"" + vyPath + "\"/></Launcher>\n";
}

// The program is quoted because a path such as "other install/Vy" holds a blank, which would
// otherwise end the first argument at "other". Nothing is escaped, so the path must hold no quote,
// backslash or dollar sign.
std::string entryStarting(const std::string& program) {
  return "[Desktop Entry]\nType=Application\nName=Rozu\nExec=\"" + program + "\"\n";
}

class RemoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install = sandbox.makeFolder("inst");
    sandbox.copyProgram(VY_STARTER_BINARY, "inst/Vy");
    remover = sandbox.copyProgram(VY_RIDMORE_BINARY, "inst/Ridmore");
    sandbox.write("inst/Launcher.xml", launcherNaming("v1"));
    sandbox.copyProgram("/bin/sleep", "inst/v1/Vy");
    // Not XML, so a remover that read this launcher file in place of the one beside it would not
    // find "v1".
    sandbox.write("inst/v1/Launcher.xml", "not this one");
    sandbox.write("inst/v1/lib/deep/deeper/libthing.so", "x");
    sandbox.write("inst/v1/lib/deep/notes.txt", "y");
    std::string deepest = "inst/v1/share";
    // Six names of 200 bytes, each with its slash, add 6 * 201 = 1206 bytes to the path, while
    // each name stays under the usual limit of 255 bytes for one name.
    for (int level = 0; level < 6; ++level) deepest += "/" + std::string(200, static_cast<char>('a' + level));
    sandbox.write(deepest + "/far.txt", "z");  // a path of more than 1200 bytes
    home = sandbox.makeFolder("home");
  }

  void TearDown() override {
    // Killing comes first, or waitpid would block until the 60 seconds of sleep are over. Children
    // that endedBy has reaped are no longer listed, so a pid that the system has since given to
    // another process is not hit.
    for (const pid_t pid : children) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  // An empty `program` means the copy in "inst"; the refusal tests pass their own copy. An empty
  // `input` leaves any question without an answer.
  RunResult runRemover(const std::string& input = {}, const std::string& program = {}) {
    return runProgram(program.empty() ? remover : program, {{}, userEnvironment(sandbox), sandbox.root(), input});
  }

  // A running program started from `relative`; the test process stays its parent.
  pid_t startCopyOfSleep(const std::string& relative, bool ignoringTerm = false) {
    // SetUp has already put a copy at "inst/v1/Vy", which is used as it is; "elsewhere/Vy" is not
    // there yet and is copied first.
    const std::string program =
        exists(sandbox.path(relative)) ? sandbox.path(relative) : sandbox.copyProgram("/bin/sleep", relative);
    const pid_t pid = startProgram(program, {"60"}, ignoringTerm);
    children.push_back(pid);
    return pid;
  }

  // The signal that ended a child of this test (reaping it), or 0 while it runs.
  int endedBy(pid_t pid) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 for a child that still runs. It fails for one already reaped,
    // which would also read as 0 here, so ask only once after a child has ended. A child that
    // exited by itself gives -1, which matches no signal.
    if (::waitpid(pid, &status, WNOHANG) != pid) return 0;
    children.erase(std::find(children.begin(), children.end(), pid));
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
  }

  Sandbox sandbox;
  std::string install;
  std::string remover;
  std::string home;
  std::vector<pid_t> children;
};

TEST_F(RemoverTest, RemovesTheWholeInstallationIncludingItself) {
  const RunResult run = runRemover();

  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // The whole output is compared, so a question of any kind would fail the test: with no client
  // running there is nothing to confirm.
  EXPECT_EQ(run.out, kDone + "\n");
  EXPECT_EQ(run.out.find(kClientsQuestion), std::string::npos);
  EXPECT_FALSE(exists(remover));
  EXPECT_FALSE(exists(install));
}

TEST_F(RemoverTest, CancelChangesNothing) {
  const pid_t client = startCopyOfSleep("inst/v1/Vy");
  // Makes sure that the client is seen as part of the installation before the remover looks;
  // otherwise no question would come and the "n" would stop nothing.
  ASSERT_TRUE(runsInside(client, install));
  sandbox.write("home/.local/share/applications/Rozu.desktop", entryStarting(install + "/Vy"));

  const RunResult run = runRemover("n\n");

  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find(kClientsQuestion), std::string::npos);
  EXPECT_TRUE(runsInside(client, install));
  EXPECT_TRUE(exists(remover));
  EXPECT_TRUE(exists(install + "/v1/lib/deep/deeper/libthing.so"));
  EXPECT_TRUE(exists(home + "/.local/share/applications/Rozu.desktop"));
}

TEST_F(RemoverTest, NoAnswerIsCancel) {
  startCopyOfSleep("inst/v1/Vy");

  // The input ends without a line, and that must count as "n" rather than as consent.
  EXPECT_EQ(runRemover().exitCode, 1);
  EXPECT_TRUE(exists(install + "/Vy"));
}

TEST_F(RemoverTest, EndsClientsOfThisInstallationOnly) {
  const pid_t client = startCopyOfSleep("inst/v1/Vy");
  const pid_t other = startCopyOfSleep("elsewhere/Vy");
  ASSERT_TRUE(runsInside(client, install));

  const RunResult run = runRemover("y\n");

  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // SIGTERM rather than SIGKILL shows that a client which ends when asked is not killed. It stays
  // a zombie of this process during the remover's run, since only this call reaps it.
  EXPECT_EQ(endedBy(client), SIGTERM);
  EXPECT_EQ(endedBy(other), 0);
  EXPECT_TRUE(runsInside(other, sandbox.path("elsewhere")));
  EXPECT_FALSE(exists(install));
}

TEST_F(RemoverTest, KillsAClientThatDoesNotEndWhenAsked) {
  // This copy ignores SIGTERM, so the remover has to go on to SIGKILL before it can delete the
  // folder.
  const pid_t stubborn = startCopyOfSleep("inst/v1/Vy", true);
  ASSERT_TRUE(runsInside(stubborn, install));

  const RunResult run = runRemover("y\n");

  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(endedBy(stubborn), SIGKILL);
  EXPECT_FALSE(exists(install));
}

TEST_F(RemoverTest, KeepsLinksLeadingOutsideAndWhatTheyPointTo) {
  sandbox.write("sentinel/precious.txt", "keep me");
  sandbox.write("sentinel/sub/more.txt", "keep me too");
  const std::string outward = sandbox.link("inst/v1/lib/outward", sandbox.path("sentinel"));
  const std::string dangling = sandbox.link("inst/v1/dangling", sandbox.path("nowhere"));
  // A relative target is resolved from the link's own folder, so this leads to "inst/v1/lib/deep",
  // inside the installation, and the link goes with the rest. The dangling link names a place
  // outside and is kept although nothing is there.
  const std::string inward = sandbox.link("inst/v1/inward", "lib/deep");

  const RunResult run = runRemover();

  // The two kept links keep their folders too, so the removal is incomplete, yet everything else
  // goes, the remover included.
  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  EXPECT_NE(run.err.find(outward), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(dangling), std::string::npos) << run.err;
  EXPECT_TRUE(exists(outward));
  EXPECT_EQ(readFile(sandbox.path("sentinel/precious.txt")), "keep me");
  EXPECT_EQ(readFile(sandbox.path("sentinel/sub/more.txt")), "keep me too");
  EXPECT_FALSE(exists(inward));
  EXPECT_FALSE(exists(install + "/v1/lib/deep"));
  EXPECT_FALSE(exists(remover));
}

TEST_F(RemoverTest, RemovesItsMenuEntriesAndKeepsAnotherInstallations) {
  const std::string applications = home + "/.local/share/applications";
  sandbox.write("home/.local/share/applications/Rozu.desktop", entryStarting(install + "/Vy"));
  sandbox.write("home/.local/share/applications/Rozu/Rozu.desktop", entryStarting(install + "/Vy"));
  sandbox.write("home/.local/share/applications/Rozu/Remove Rozu.desktop", entryStarting(install + "/Ridmore"));
  sandbox.write("home/.local/share/applications/Rozu/Other.desktop", entryStarting(sandbox.path("other install/Vy")));
  // Has the same file name as an entry that is removed, so the name alone must not decide; the
  // program in Exec does.
  sandbox.write("home/Desktop/Rozu.desktop", entryStarting(sandbox.path("other install/Vy")));

  const RunResult run = runRemover();

  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_FALSE(exists(applications + "/Rozu.desktop"));
  EXPECT_FALSE(exists(applications + "/Rozu/Rozu.desktop"));
  EXPECT_FALSE(exists(applications + "/Rozu/Remove Rozu.desktop"));
  EXPECT_TRUE(exists(applications + "/Rozu/Other.desktop"));
  EXPECT_TRUE(exists(home + "/Desktop/Rozu.desktop"));
}

TEST_F(RemoverTest, RemovesItsEmptiedSubmenuAndDesktopEntry) {
  // The only entry in the "Rozu" submenu, so removing it leaves the folder empty and the folder
  // must go as well.
  sandbox.write("home/.local/share/applications/Rozu/Rozu.desktop", entryStarting(install + "/Vy"));
  sandbox.write("home/Desktop/Rozu.desktop", entryStarting(install + "/Vy"));

  EXPECT_EQ(runRemover().exitCode, 0);
  EXPECT_FALSE(exists(home + "/.local/share/applications/Rozu"));
  EXPECT_FALSE(exists(home + "/Desktop/Rozu.desktop"));
}

// The user's own data is not the installation's: it stays, and nothing asks about it (a "yes"
// typed for some other question removes nothing more).
TEST_F(RemoverTest, KeepsTheUsersOwnData) {
  const std::vector<std::string> data = {sandbox.write("home/.local/share/vy/123/user.db", "chats"),
                                         sandbox.write("home/.config/vy/vy.ini", "settings"),
                                         sandbox.write("home/.cache/vy/123/a.png", "picture")};

  const RunResult run = runRemover("y\ny\n");

  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, kDone + "\n");
  for (const std::string& file : data) EXPECT_TRUE(exists(file)) << file;
  EXPECT_FALSE(exists(install));
}

TEST_F(RemoverTest, ReportsWhatItCouldNotDelete) {
  if (::geteuid() == 0) GTEST_SKIP() << "root deletes from read-only folders";
  const std::string locked = sandbox.makeFolder("inst/v1/locked");
  // Written while the folder still allows it. Deleting a file needs write permission on its
  // folder, not on the file, so mode 0555 on the folder is enough to keep it there.
  sandbox.write("inst/v1/locked/file", "z");
  ::chmod(locked.c_str(), 0555);

  const RunResult run = runRemover();
  ::chmod(locked.c_str(), 0755);

  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  EXPECT_NE(run.err.find(locked + "/file"), std::string::npos) << run.err;
  EXPECT_TRUE(exists(locked + "/file"));
  EXPECT_FALSE(exists(remover));
}

// Folders the remover must refuse: each is set up by the case, and nothing in it may go.
struct RefusalCase {
  const char* name;
  const char* folder;    // where the remover copy runs, relative to the sandbox
  const char* launcher;  // its Launcher.xml, or nullptr for none
  bool starter;          // whether a starter "Vy" lies beside it
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// Built on RemoverTest, so a complete installation lies in "inst" during each case, and the test
// can also check that a refused run leaves that one alone.
class RemoverRefusalTest : public RemoverTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RemoverRefusalTest, DeletesNothingOutsideAnInstallation) {
  const RefusalCase& c = GetParam();
  const std::string folder = sandbox.makeFolder(c.folder);
  const std::string program = sandbox.copyProgram(VY_RIDMORE_BINARY, std::string(c.folder) + "/Ridmore");
  const std::string precious = sandbox.write(std::string(c.folder) + "/precious.txt", "keep");
  // Made in each case, so a launcher naming "v1" finds its folder and the refusal must come from
  // something else; "v2" is the name that leads nowhere.
  sandbox.makeFolder(std::string(c.folder) + "/v1");
  if (c.launcher) sandbox.write(std::string(c.folder) + "/Launcher.xml", c.launcher);
  if (c.starter) sandbox.copyProgram(VY_STARTER_BINARY, std::string(c.folder) + "/Vy");

  // Both answers are "y", so the run cannot stop as a cancel, which would give 1 instead of the 2
  // expected for a refusal.
  const RunResult run = runRemover("y\ny\n", program);

  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  EXPECT_FALSE(run.err.empty());
  EXPECT_TRUE(exists(program));
  EXPECT_TRUE(exists(precious));
  EXPECT_TRUE(exists(folder + "/v1"));
  EXPECT_TRUE(exists(install + "/v1/lib/deep/notes.txt"));
}

// The first five lack a file or have a vyPath that is ".." or names no folder. The last three have
// all the marks of an installation and are refused for where they lie; "." is the sandbox itself,
// which holds both the home and "inst".
INSTANTIATE_TEST_SUITE_P(
    Folders, RemoverRefusalTest,
    ::testing::Values(
        RefusalCase{"no_markers", "loose", nullptr, false},
        RefusalCase{"no_starter", "loose", "<Launcher><VersionInfo vyPath=\"v1\"/></Launcher>", false},
        RefusalCase{"no_launcher", "loose", nullptr, true},
        RefusalCase{"parent_vy_path", "loose", "<Launcher><VersionInfo vyPath=\"..\"/></Launcher>", true},
        RefusalCase{"missing_version_folder", "loose", "<Launcher><VersionInfo vyPath=\"v2\"/></Launcher>", true},
        RefusalCase{"home_folder", "home", "<Launcher><VersionInfo vyPath=\"v1\"/></Launcher>", true},
        RefusalCase{"data_home", "home/.local/share", "<Launcher><VersionInfo vyPath=\"v1\"/></Launcher>", true},
        RefusalCase{"folder_holding_home", ".", "<Launcher><VersionInfo vyPath=\"v1\"/></Launcher>", true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace vy::setup::testing
