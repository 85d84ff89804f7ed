// A log file stays under its cap and loses no entry when it moves aside, also with writers in
// several processes (two clients of one user share their logs); a writer never waits long for
// another that holds the file; it is the user's alone and never written through a link.
#include "paths/capped_log.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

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

bool Append(vy::CappedLog& log, const std::string& entry) { return log.Append(entry.data(), entry.size()); }

bool Append(const std::string& path, const std::string& entry, uint64_t cap) {
  vy::CappedLog log(path, cap);
  return Append(log, entry);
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

// Entry `index` of writer `writer`: "w<writer> <index> " and x's up to a length of 40 to 119
// bytes with its line end, so that a cut or foreign line shows.
std::string EntryOf(int writer, int index) {
  const std::string head = "w" + std::to_string(writer) + " " + std::to_string(index) + " ";
  const size_t length = 40 + static_cast<size_t>(index * 37 % 80);
  return head + std::string(length - head.size() - 1, 'x') + "\n";
}
constexpr size_t kLongestEntry = 119;

// Why `text` is not a generation moved aside whole (every entry whole, and full: the next entry
// did not fit under `cap`), or empty.
std::string WhyNotAWholeGeneration(const std::string& text, uint64_t cap) {
  if (text.size() > cap) return "over the cap: " + std::to_string(text.size());
  if (text.size() + kLongestEntry <= cap) return "moved aside before it was full: " + std::to_string(text.size());
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = text.find('\n', begin);
    if (end == std::string::npos) return "a cut entry at " + std::to_string(begin);
    const std::string line = text.substr(begin, end + 1 - begin);
    int writer = -1;
    int index = -1;
    if (std::sscanf(line.c_str(), "w%d %d ", &writer, &index) != 2 || line != EntryOf(writer, index))
      return "a broken entry: " + line;
    begin = end + 1;
  }
  return {};
}

// The probe of two clients side by side: writers in three processes fill one small log over and
// over. Every older file that any moment shows is a whole generation, and neither file passes
// the cap.
TEST(CappedLog, WritersInSeveralProcessesMoveAsideOnlyWholeGenerations) {
  const Scratch scratch;
  const std::string log = scratch / "vy.log";
  constexpr uint64_t kCap = 1024;
  constexpr int kWriters = 3;
  constexpr int kEntries = 4000;
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      vy::CappedLog file(log, kCap);
      for (int index = 0; index < kEntries; ++index) Append(file, EntryOf(writer, index));
      ::_exit(0);
    }
    writers.push_back(child);
  }

  // Each older file is read once, held open meanwhile so that no later one reuses its number.
  int older = -1;
  struct stat olderInfo {};
  int generations = 0;
  std::vector<std::string> faults;
  const auto lookAtTheOlderFile = [&] {
    const int fd = ::open((log + ".1").c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || (older >= 0 && info.st_ino == olderInfo.st_ino)) {
      if (fd >= 0) ::close(fd);
      return;
    }
    if (older >= 0) ::close(older);
    older = fd;
    olderInfo = info;
    std::string text(static_cast<size_t>(info.st_size) + 1, '\0');
    const ssize_t size = ::pread(fd, text.data(), text.size(), 0);
    text.resize(size > 0 ? static_cast<size_t>(size) : 0);
    ++generations;
    const std::string why = WhyNotAWholeGeneration(text, kCap);
    if (!why.empty()) faults.push_back(why);
  };
  for (size_t running = writers.size(); running > 0;) {
    lookAtTheOlderFile();
    const off_t current = SizeOf(log);
    if (current > static_cast<off_t>(kCap)) faults.push_back("the file over the cap: " + std::to_string(current));
    int status = 0;
    const pid_t ended = ::waitpid(-1, &status, WNOHANG);
    if (ended > 0) {
      --running;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << ended;
    }
  }
  lookAtTheOlderFile();
  if (older >= 0) ::close(older);
  EXPECT_GT(generations, 20);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults in " << generations << " older files, the first "
                              << (faults.empty() ? std::string() : faults.front());
  EXPECT_LE(SizeOf(log), static_cast<off_t>(kCap));
}

// Another writer holding the file (a client stopped in a debugger while it writes) costs an entry,
// never a wait without end: the entry is dropped rather than written unlocked, and the next one
// goes in once the file is free again.
TEST(CappedLog, AWriterHoldingTheFileCostsAnEntryAndNeverAnEndlessWait) {
  const Scratch scratch;
  const std::string path = scratch / "vy.log";
  vy::CappedLog log(path, 100);
  ASSERT_TRUE(Append(log, "first\n"));
  const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // The second waits a moment, the third not at all.
  for (const char* entry : {"second\n", "third\n"}) {
    auto appended = std::async(std::launch::async, [&] { return Append(log, entry); });
    if (appended.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ::flock(holder, LOCK_UN);
      appended.wait();
      FAIL() << "waited for the lock";
    }
    EXPECT_FALSE(appended.get()) << entry;
  }
  EXPECT_EQ(Read(path), "first\n");
  ::close(holder);
  EXPECT_TRUE(Append(log, "fourth\n"));
  EXPECT_EQ(Read(path), "first\nfourth\n");
}

}  // namespace
