// Broken launcher files, read by a starter built without the sanitizers and run under valgrind:
// the XML library is Debian's, not built with AddressSanitizer, so a read past the file's buffer
// inside it shows only there. The launcher file is the first thing the starter reads.
#include <gtest/gtest.h>

#include <string>

#include "sandbox.h"

namespace vy::setup::testing {
namespace {

struct LauncherCase {
  const char* name;
  std::string launcher;
  int exitCode;
};

void PrintTo(const LauncherCase& c, std::ostream* out) { *out << c.name; }

class LauncherMemcheckTest : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(LauncherMemcheckTest, TheStarterReadsNothingPastTheFile) {
  const LauncherCase& c = GetParam();
  ASSERT_STRNE(VY_VALGRIND, "") << "valgrind is not installed (scripts/install-deps installs it)";
  Sandbox sandbox;
  const std::string starter = sandbox.copyProgram(VY_PLAIN_STARTER_BINARY, "inst/Vy");
  sandbox.write("inst/Launcher.xml", c.launcher);

  const RunResult run = runProgram(
      VY_VALGRIND, {{"-q", "--error-exitcode=99", "--leak-check=no", starter}, {"PATH=/usr/bin:/bin"}, "/", ""});

  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_EQ(run.err.rfind("Vy: ", 0), 0u) << run.err;  // the starter's one line, nothing of valgrind's
}

INSTANTIATE_TEST_SUITE_P(BrokenFiles, LauncherMemcheckTest,
                         ::testing::Values(
                             // 13 bytes: a byte order mark, then a UTF-8 lead byte as the file's last byte.
                             LauncherCase{"lead_byte_at_the_end", "\xEF\xBB\xBF<root a=\"\xF0", 1},
                             LauncherCase{"lead_byte_in_text", "\xEF\xBB\xBF<r>abcde\xF0", 1},
                             LauncherCase{"cut_in_an_attribute", "<Launcher><VersionInfo vyPath=\"v1", 1},
                             LauncherCase{"cut_in_an_entity", "<Launcher><VersionInfo vyPath=\"&#x3", 1},
                             LauncherCase{"cut_in_a_comment", "<!-- written by", 1},
                             LauncherCase{"byte_order_mark_only", "\xEF\xBB\xBF", 1}, LauncherCase{"empty", "", 1},
                             // Well formed, so the starter goes on to find no host there.
                             LauncherCase{"whole", "<Launcher><VersionInfo vyPath=\"v1\"/></Launcher>", 3}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace vy::setup::testing
