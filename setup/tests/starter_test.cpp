// The starter, run as a copy inside a temporary installation, against a fake host program.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>

#include "sandbox.h"

namespace vy::setup::testing {
namespace {

using namespace std::chrono_literals;

// Paths far longer than 260 bytes.
#define LONG_NAME                                                                          \
  "a-folder-name-of-one-hundred-and-twenty-bytes-a-folder-name-of-one-hundred-and-twenty-" \
  "bytes-a-folder-name-of-one-hundred-a"

// Fake puts a runnable copy of the fake host in the version folder, None leaves that folder empty,
// and NotExecutable writes the same bytes without execute permission.
enum class Host { Fake, None, NotExecutable };

// One start and the exit code it should give. `versionFolder` is separate from the vyPath in the
// launcher text so that a row can make the two disagree, as version_folder_missing does with v1
// against v2.
struct StarterCase {
  const char* name;
  const char* launcher;       // nullptr: no launcher file at all
  const char* versionFolder;  // where the host program goes, relative to the installation
  Host host;
  int exitCode;
  const char* installFolder = "inst";
};

// GoogleTest finds this by argument lookup and would print the struct's raw bytes without it.
void PrintTo(const StarterCase& c, std::ostream* out) { *out << c.name; }

// `vyPath` goes in unescaped, so it must hold no XML special characters.
std::string launcherNaming(const std::string& vyPath) {
  return "<?xml version=\"1.0\"?>\n<Launcher>\n    <VersionInfo vyPath=\"" + vyPath + "\" No=\"" + vyPath +
         "\"/>\n</Launcher>\n";
}

// The test swaps this prefix for the sandbox root, which is known only once a test runs:
// "/ABSOLUTE/outside" becomes root + "/outside", the folder that "../outside" leads to from
// "inst".
const std::string kAbsolute = "/ABSOLUTE/";

// Expected exit codes: 0 started, 1 launcher file missing, malformed or without a vyPath where it
// belongs, 2 a vyPath that is empty, "." or leads out, 3 no runnable host at an accepted path.
// Rows that lead out have a runnable host there, so a wrongly accepted path would start it. In
// climbing_out, a/../../x goes into a, back to inst, then to x beside inst.
const std::vector<StarterCase>& starterCases() {
  static const std::vector<StarterCase> cases = {
      {"valid", "<Launcher><VersionInfo vyPath=\"v1\"/></Launcher>", "v1", Host::Fake, 0},
      {"nested_deeper", "<Launcher><Group><VersionInfo vyPath=\"v1\"/></Group></Launcher>", "v1", Host::Fake, 1},
      {"extra_attributes_and_children",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- written by the installer -->"
       "<Launcher><Other/><VersionInfo No=\"v9\" vyPath=\"v1\" more=\"x\"><Child/></VersionInfo>"
       "<VersionInfo vyPath=\"v2\"/></Launcher>",
       "v1", Host::Fake, 0},
      {"segments_with_slash", "<Launcher><VersionInfo vyPath=\"versions/v1\"/></Launcher>", "versions/v1", Host::Fake,
       0},
      {"segments_with_backslash", "<Launcher><VersionInfo vyPath=\"versions\\v1\"/></Launcher>", "versions/v1",
       Host::Fake, 0},
      {"missing_file", nullptr, "v1", Host::Fake, 1},
      {"malformed", "<Launcher><VersionInfo vyPath=\"v1\">", "v1", Host::Fake, 1},
      {"no_version_info", "<Launcher><Version vyPath=\"v1\"/></Launcher>", "v1", Host::Fake, 1},
      {"no_vy_path", "<Launcher><VersionInfo No=\"v1\"/></Launcher>", "v1", Host::Fake, 1},
      {"empty_vy_path", "<Launcher><VersionInfo vyPath=\"\"/></Launcher>", "v1", Host::Fake, 2},
      {"dot", "<Launcher><VersionInfo vyPath=\".\"/></Launcher>", "v1", Host::Fake, 2},
      {"parent", "<Launcher><VersionInfo vyPath=\"../x\"/></Launcher>", "../x", Host::Fake, 2},
      {"absolute", "<Launcher><VersionInfo vyPath=\"/ABSOLUTE/outside\"/></Launcher>", "../outside", Host::Fake, 2},
      {"climbing_out", "<Launcher><VersionInfo vyPath=\"a/../../x\"/></Launcher>", "../x", Host::Fake, 2},
      {"host_missing", "<Launcher><VersionInfo vyPath=\"v1\"/></Launcher>", "v1", Host::None, 3},
      {"version_folder_missing", "<Launcher><VersionInfo vyPath=\"v2\"/></Launcher>", "v1", Host::Fake, 3},
      {"host_not_executable", "<Launcher><VersionInfo vyPath=\"v1\"/></Launcher>", "v1", Host::NotExecutable, 3},
      {"non_ascii_install_folder", "<Launcher><VersionInfo vyPath=\"v1\"/></Launcher>", "v1", Host::Fake, 0,
       "安装 目录"},
      {"long_paths", "<Launcher><VersionInfo vyPath=\"" LONG_NAME "\\" LONG_NAME "\"/></Launcher>",
       LONG_NAME "/" LONG_NAME, Host::Fake, 0, LONG_NAME "/" LONG_NAME "/" LONG_NAME},
      {"spaces", "<Launcher><VersionInfo vyPath=\"my version 1\"/></Launcher>", "my version 1", Host::Fake, 0},
      {"command_substitution", "<Launcher><VersionInfo vyPath=\"$(touch pwn)\"/></Launcher>", "$(touch pwn)",
       Host::Fake, 0},
      {"semicolon", "<Launcher><VersionInfo vyPath=\"v1;touch pwn\"/></Launcher>", "v1;touch pwn", Host::Fake, 0},
  };
  return cases;
}

// Splits at the first '=', so "cwd=/a=b" gives cwd the value "/a=b". Lines without '=' are
// skipped, and repeated names are joined: "arg=x" and "arg=y" give "xy".
std::map<std::string, std::string> parseRecord(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] += line.substr(equals + 1);
  }
  return fields;
}

// The tests create "markers" and "work" first: listing a missing "markers" throws, in TearDown
// too, and a start in a missing "work" fails. TearDown runs before the sandbox member is
// destroyed, so the records and host programs are still there for it.
class StarterTest : public ::testing::TestWithParam<StarterCase> {
 protected:
  // Hosts outlive the starter by design; end the ones this test started.
  void TearDown() override {
    for (const std::string& record : finishedRecords()) {
      const pid_t pid = std::stoi(parseRecord(readFile(record))["pid"]);
      // The host may have ended and its pid gone to another process, so a kill needs the program
      // to lie in this sandbox.
      if (runsInside(pid, sandbox.root())) ::kill(pid, SIGKILL);
    }
  }

  std::vector<std::string> finishedRecords() const {
    std::vector<std::string> records;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.path("markers")))
      if (entry.path().extension() != ".tmp") records.push_back(entry.path().string());
    return records;
  }

  RunResult runStarter(const std::string& starter) {
    return runProgram(
        starter, {{}, {"VY_TEST_MARKER=" + sandbox.path("markers"), "PATH=/usr/bin:/bin"}, sandbox.path("work"), ""});
  }

  Sandbox sandbox;
};

TEST_P(StarterTest, StartsOnlyTheNamedHostInsideTheInstallation) {
  const StarterCase& c = GetParam();
  sandbox.makeFolder("markers");
  sandbox.makeFolder("work");
  const std::string install = sandbox.makeFolder(c.installFolder);
  const std::string starter = sandbox.copyProgram(VY_STARTER_BINARY, std::string(c.installFolder) + "/Vy");
  if (c.launcher) {
    std::string launcher = c.launcher;
    if (const auto at = launcher.find(kAbsolute); at != std::string::npos)
      launcher.replace(at, kAbsolute.size(), sandbox.root() + "/");
    sandbox.write(std::string(c.installFolder) + "/Launcher.xml", launcher);
  }
  const std::string hostFile = std::string(c.installFolder) + "/" + c.versionFolder + "/Vy";
  // Made even without a host, so host_missing tests an empty folder rather than an absent one.
  sandbox.makeFolder(std::string(c.installFolder) + "/" + c.versionFolder);
  if (c.host == Host::Fake) sandbox.copyProgram(VY_FAKE_HOST_BINARY, hostFile);
  if (c.host == Host::NotExecutable) sandbox.write(hostFile, readFile(VY_FAKE_HOST_BINARY), 0644);

  const RunResult run = runStarter(starter);

  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_EQ(run.err.empty(), c.exitCode == 0) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.exitCode == 0 ? 0 : 1) << run.err;
  if (c.exitCode != 0) {
    EXPECT_TRUE(finishedRecords().empty()) << "a refused start started a program";
    return;
  }
  // The starter has returned; the host it started must be running on its own by now.
  const std::vector<std::string> records = waitForEntries(sandbox.path("markers"), 2s);
  // A second record would mean the host was started twice.
  ASSERT_EQ(records.size(), 1u);
  auto fields = parseRecord(readFile(records.front()));
  // argc 1 is the program name alone; a missing "arg" field also reads as empty text.
  EXPECT_EQ(fields["argc"], "1");
  EXPECT_EQ(fields["arg"], "");
  EXPECT_EQ(fields["cwd"], sandbox.path("work"));
  EXPECT_TRUE(runsInside(std::stoi(fields["pid"]), install)) << "the host ended before the starter";
  // Had a shell run the path, "touch pwn" would have left its file in the working folder or the
  // installation.
  EXPECT_FALSE(exists(sandbox.path("work/pwn")));
  EXPECT_FALSE(exists(install + "/pwn"));
}

// The row names become test names, so they must be unique and use just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(LauncherFiles, StarterTest, ::testing::ValuesIn(starterCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The version folder lies inside by name only; its real place is outside the installation.
TEST_F(StarterTest, RefusesAVersionFolderLinkedToOutside) {
  sandbox.makeFolder("markers");
  sandbox.makeFolder("work");
  const std::string starter = sandbox.copyProgram(VY_STARTER_BINARY, "inst/Vy");
  sandbox.write("inst/Launcher.xml", launcherNaming("v1"));
  // A runnable host waits at the link's target, so a starter that checked names alone would start
  // it.
  sandbox.copyProgram(VY_FAKE_HOST_BINARY, "outside/v1/Vy");
  sandbox.link("inst/v1", sandbox.path("outside/v1"));

  const RunResult run = runStarter(starter);

  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_TRUE(finishedRecords().empty());
}

// A host program that is the starter under another name would start itself over and over.
TEST_F(StarterTest, RefusesAHostThatIsTheStarterItself) {
  sandbox.makeFolder("markers");
  sandbox.makeFolder("work");
  const std::string starter = sandbox.copyProgram(VY_STARTER_BINARY, "inst/Vy");
  sandbox.write("inst/Launcher.xml", launcherNaming("v1"));
  // Counted from inst/v1, "../Vy" is inst/Vy, the starter. The target lies inside the
  // installation, so a check of place alone would accept it.
  sandbox.link("inst/v1/Vy", "../Vy");

  const RunResult run = runStarter(starter);

  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_TRUE(finishedRecords().empty());
}

}  // namespace
}  // namespace vy::setup::testing
