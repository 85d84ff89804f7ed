// Which program a desktop entry starts: the remover keeps entries of other installations.
#include "menu_entries.h"

#include <gtest/gtest.h>

namespace vy::setup {
namespace {

struct ExecCase {
  const char* name;
  const char* entry;
  const char* program;
};

void PrintTo(const ExecCase& c, std::ostream* out) { *out << c.name; }

class DesktopEntryProgramTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopEntryProgramTest, ReadsTheFirstArgumentOfExec) {
  EXPECT_EQ(desktopEntryProgram(GetParam().entry), GetParam().program);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DesktopEntryProgramTest,
    ::testing::Values(
        ExecCase{"plain", "[Desktop Entry]\nName=Rozu\nExec=/opt/vy/Vy\n", "/opt/vy/Vy"},
        ExecCase{"arguments_follow", "[Desktop Entry]\nExec=/opt/vy/Vy %U --x\n", "/opt/vy/Vy"},
        ExecCase{"quoted_with_space", "[Desktop Entry]\nExec=\"/home/a b/vy/Vy\" %U\n", "/home/a b/vy/Vy"},
        // As the install rules write it: quoted-argument escapes, then the value's backslashes doubled.
        ExecCase{"escaped", "[Desktop Entry]\nExec=\"/x/\\\\$y\\\\\"z\\\\\\\\w/Vy\"\n", "/x/$y\"z\\w/Vy"},
        // An escaped blank is unescaped before the line is split, so it still separates arguments.
        ExecCase{"space_escape_unquoted", "[Desktop Entry]\nExec=/a\\sb/Vy\n", "/a"},
        ExecCase{"blanks_around_key", "[Desktop Entry]\nExec = /opt/vy/Vy\n", "/opt/vy/Vy"},
        ExecCase{"other_group_ignored",
                 "[Desktop Action Remove]\nExec=/opt/vy/Ridmore\n[Desktop Entry]\nExec=/opt/vy/Vy\n", "/opt/vy/Vy"},
        ExecCase{"localised_key_is_not_exec", "[Desktop Entry]\nExecX=/opt/vy/Vy\n", ""},
        ExecCase{"no_exec", "[Desktop Entry]\nName=Rozu\n", ""},
        ExecCase{"unterminated_quote", "[Desktop Entry]\nExec=\"/opt/vy/Vy\n", ""},
        ExecCase{"outside_any_group", "Exec=/opt/vy/Vy\n", ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace vy::setup
