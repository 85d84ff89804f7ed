// The home a test process lives in: the libraries' start-up code already sees it, and a child the
// test forks (a death test, a writer killed mid-way) that exits through exit() leaves it to the
// process that made it.
#include "test_home.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

std::string startUpConfigFolder();  // start_up_probe.cpp, a library of its own

namespace {

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(TestHome, TheLibrariesStartUpCodeFindsTheConfigurationFolderInTheHome) {
  EXPECT_EQ(startUpConfigFolder(), vytest::privateHome() + "/.config");
}

TEST(TestHome, AChildThatExitsLeavesTheHomeToTheProcessThatMadeIt) {
  const std::string& home = vytest::privateHome();
  ASSERT_FALSE(home.empty()) << "the program was started without a home of its own";
  ASSERT_TRUE(isFolder(home + "/.config"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) std::exit(0);  // runs the exit handlers, as a death test's statement may
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(isFolder(home + "/.config"));
}

}  // namespace
