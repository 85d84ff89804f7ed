// A log file stays under its cap and loses no entry when it moves aside; it is the user's alone
// and never written through a link.
#include "paths/capped_log.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

off_t SizeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

bool Append(const std::string& path, const std::string& entry, uint64_t cap) {
  return vy::AppendToCappedLog(path, entry.data(), entry.size(), cap);
}

TEST(CappedLog, AFullFileMovesAsideWholeEntriesAndReplacesTheOlderOne) {
  const Scratch scratch;
  const std::string log = scratch / "vy.log";
  std::string all;
  for (int i = 0; i < 12; ++i) {
    const std::string entry = "entry " + std::to_string(i) + " of twenty\n";
    ASSERT_TRUE(Append(log, entry, 100));
    all += entry;
    EXPECT_LE(SizeOf(log), 100) << i;
    EXPECT_LE(SizeOf(log + ".1"), 100) << i;
  }
  // Moved aside twice: the first entries went with the first older file; the newest are whole, in
  // order, the last one last.
  const std::string kept = Read(log + ".1") + Read(log);
  ASSERT_LT(kept.size(), all.size());
  EXPECT_EQ(all.substr(all.size() - kept.size()), kept);
  EXPECT_EQ(kept.substr(0, 6), "entry ");
  EXPECT_FALSE(std::ifstream(log + ".2").good());
}

TEST(CappedLog, AnEntryLargerThanTheCapStillLandsAlone) {
  const Scratch scratch;
  const std::string log = scratch / "vy.log";
  ASSERT_TRUE(Append(log, "small\n", 10));
  ASSERT_TRUE(Append(log, std::string(40, 'x') + "\n", 10));
  EXPECT_EQ(Read(log + ".1"), "small\n");
  EXPECT_EQ(Read(log), std::string(40, 'x') + "\n");
}

TEST(CappedLog, TheFileAndItsFoldersAreMadeTheUsersAloneAndALinkIsNotFollowed) {
  const Scratch scratch;
  const std::string log = scratch / "state/vy/log/vy.log";
  ::umask(022);
  ASSERT_TRUE(Append(log, "one\n", 1000));
  struct stat info {};
  ASSERT_EQ(::stat(log.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((scratch / "state/vy/log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  ASSERT_EQ(::unlink(log.c_str()), 0);
  ASSERT_TRUE(Append(log, "back\n", 1000));  // a deleted file comes back
  EXPECT_EQ(Read(log), "back\n");

  const std::string elsewhere = scratch / "elsewhere";
  std::ofstream(elsewhere) << "theirs\n";
  const std::string linked = scratch / "state/vy/log/linked.log";
  ASSERT_EQ(::symlink(elsewhere.c_str(), linked.c_str()), 0);
  EXPECT_FALSE(Append(linked, "ours\n", 1000));
  EXPECT_EQ(Read(elsewhere), "theirs\n");
}

}  // namespace
