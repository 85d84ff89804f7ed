/*
 * Checks which lines reach the log file, how they are cut and what happens when the file rotates
 * or disappears. Most tests write through a MediaLog in a temporary folder of their own and read
 * the file back with Messages, which splits it at the time stamps. Table-driven tests delete the
 * file between cases, which works because the log makes it again for the next line. The last test
 * alone goes through the process-wide functions, whose folder is fixed at first use.
 */
#include "avgate/media_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace avgate {
namespace {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the real name over the X's, so this has to be an array that can be changed.
    char name[] = "/tmp/vy_media_log_XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A missing file reads as empty text, which is how a case that wrote nothing yields no messages.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The messages of the entries in the file, time stamps checked and taken off.
std::vector<std::string> Messages(const std::string& path) {
  static const std::regex stamp(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )");
  // Must stay a named variable: the regex iterators point into it for the whole loop.
  const std::string text = ReadFile(path);
  std::vector<std::string> messages;
  auto begin = std::sregex_iterator(text.begin(), text.end(), stamp);
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const auto next = std::next(it);
    const size_t from = static_cast<size_t>(it->position() + it->length());
    // A message runs to the next stamp or the end of the file, so its line end is kept and
    // messages without one are still told apart.
    const size_t to = next == std::sregex_iterator() ? text.size() : static_cast<size_t>(next->position());
    messages.push_back(text.substr(from, to - from));
  }
  return messages;
}

// FfmpegLineV takes a va_list, which only a variadic function can make from plain arguments.
void Ffmpeg(MediaLog& log, int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  log.FfmpegLineV(level, format, args);
  va_end(args);
}

void Network(MediaLog& log, int kind, const char* format, ...) {
  va_list args;
  va_start(args, format);
  log.NetworkLineV(kind, format, args);
  va_end(args);
}

class MediaLogTest : public ::testing::Test {
 protected:
  // Declared before log_, which needs its path, and so destroyed after it.
  TempFolder folder_;
  MediaLog log_{folder_.path()};
};

TEST_F(MediaLogTest, OwnLinesFollowTheLevel) {
  struct Case {
    int kind;
    int level;
    std::vector<std::string> written;
  };
  // Level 32 lets info through and 48 debug as well. Trace gives two entries at each level, and
  // the unknown kind 7 is written even at 0.
  const std::vector<Case> cases = {
      {kLogDebug, 0, {}},
      {kLogDebug, 32, {}},
      {kLogDebug, 48, {"m 1\n"}},
      {kLogInfo, 0, {}},
      {kLogInfo, 32, {"m 1\n"}},
      {kLogInfo, 48, {"m 1\n"}},
      {kLogError, 0, {"m 1\n"}},
      {kLogError, 32, {"m 1\n"}},
      {kLogError, 48, {"m 1\n"}},
      {kLogTrace, 0, {"m 1\n", "\r\n"}},
      {kLogTrace, 32, {"m 1\n", "\r\n"}},
      {kLogTrace, 48, {"m 1\n", "\r\n"}},
      {7, 0, {"m 1\n"}},
  };
  for (const Case& c : cases) {
    ::unlink(log_.path().c_str());
    log_.set_level(c.level);
    log_.Print(c.kind, "m %d\n", 1);
    EXPECT_EQ(Messages(log_.path()), c.written) << "kind " << c.kind << " level " << c.level;
  }
}

// The encoder's per-picture lines come as FFmpeg debug lines: at the engine's usual level 32 they
// must not reach the file.
TEST_F(MediaLogTest, FfmpegLinesKeepPanicFatalAndErrorAndDebugAtTheDebugLevelAlone) {
  struct Case {
    int ffmpeg_level;
    bool written_at_32;
    bool written_at_48;
  };
  // Level 56 lies above debug and is dropped even at 48, since the levels are matched one by one.
  const std::vector<Case> cases = {{0, true, true},    {8, true, true},    {16, true, true},  {24, false, false},
                                   {32, false, false}, {40, false, false}, {48, false, true}, {56, false, false}};
  for (int level : {32, 48}) {
    for (const Case& c : cases) {
      ::unlink(log_.path().c_str());
      log_.set_level(level);
      Ffmpeg(log_, c.ffmpeg_level, "frame=%4d QP=%.2f\n", 7, 23.0);
      const bool written = level == 48 ? c.written_at_48 : c.written_at_32;
      EXPECT_EQ(Messages(log_.path()).size(), written ? 1u : 0u)
          << "ffmpeg level " << c.ffmpeg_level << " log level " << level;
    }
  }
}

TEST_F(MediaLogTest, NetworkLinesFollowTheLevelAndDropUnknownKinds) {
  struct Case {
    int kind;
    int level;
    bool written;
  };
  // Kinds 3 and -1 lie just outside the accepted range, so they are dropped even at the highest
  // level tried here.
  const std::vector<Case> cases = {{0, 32, false}, {0, 48, true},  {1, 0, false},  {1, 32, true},
                                   {2, 0, true},   {3, 48, false}, {-1, 48, false}};
  for (const Case& c : cases) {
    ::unlink(log_.path().c_str());
    log_.set_level(c.level);
    Network(log_, c.kind, "link %d\n", 5);
    EXPECT_EQ(Messages(log_.path()).size(), c.written ? 1u : 0u) << "kind " << c.kind << " level " << c.level;
  }
}

TEST_F(MediaLogTest, LongMessagesAreCutAt1023Bytes) {
  // 3000 bytes must be cut, while the 1023 below fit exactly, so the limit is tested from both
  // sides. Neither has a line end, and the stamps alone separate them.
  const std::string long_text(3000, 'x');
  log_.Print(kLogError, "%s", long_text.c_str());
  log_.Print(kLogError, "%s", std::string(1023, 'y').c_str());
  const auto messages = Messages(log_.path());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], std::string(1023, 'x'));
  EXPECT_EQ(messages[1], std::string(1023, 'y'));
}

TEST_F(MediaLogTest, ThreadsLoggingAtOnceGiveWholeLines) {
  constexpr int kLines = 400;
  auto writer = [&](char c) {
    // Each thread repeats one letter, so a line mixed from both would match neither expected text.
    // The order of the lines is left open.
    const std::string body(300, c);
    for (int i = 0; i < kLines; ++i) log_.Print(kLogError, "%s\n", body.c_str());
  };
  std::thread a(writer, 'a');
  std::thread b(writer, 'b');
  a.join();
  b.join();
  const auto messages = Messages(log_.path());
  ASSERT_EQ(messages.size(), 2u * kLines);
  for (const std::string& m : messages) {
    ASSERT_TRUE(m == std::string(300, 'a') + "\n" || m == std::string(300, 'b') + "\n") << m;
  }
}

TEST_F(MediaLogTest, DeletedFileComesBackWithTheNextLine) {
  log_.Print(kLogError, "first\n");
  ASSERT_EQ(::unlink(log_.path().c_str()), 0);
  log_.Print(kLogError, "second\n");
  // The first line went with the deleted file, so only the second is found.
  EXPECT_EQ(Messages(log_.path()), std::vector<std::string>{"second\n"});
}

TEST(MediaLogRotation, FileOverTheLimitMovesAsideAndBeginsAnew) {
  TempFolder folder;
  // Five entries of 48 bytes, a 24-byte stamp and 24 of text, make 240 against a limit of 200, so
  // the file must rotate along the way.
  MediaLog log(folder.path(), 200);
  for (int i = 0; i < 5; ++i) log.Print(kLogError, "line %02d of forty bytes.\n", i);  // 24 + 26
  const auto current = Messages(log.path());
  const auto older = Messages(log.path() + ".1");
  ASSERT_FALSE(older.empty());
  // The sum shows that nothing was lost, and the first and last lines show that the older ones are
  // in the file ending in .1.
  EXPECT_EQ(older.size() + current.size(), 5u) << "a rotation keeps every line";
  EXPECT_EQ(older.front(), "line 00 of forty bytes.\n");
  EXPECT_EQ(current.back(), "line 04 of forty bytes.\n");
  struct stat info {};
  ASSERT_EQ(::stat(log.path().c_str(), &info), 0);
  EXPECT_LE(info.st_size, 200);
}

TEST(ProcessMediaLog, WritesIntoAPrivateFolderUnderTheLogDirOverride) {
  TempFolder root;
  // These folders do not exist yet, so the log has to make them itself, which the mode checks
  // below depend on.
  const std::string folder = root.path() + "/state/vy/log";
  ::setenv("VY_LOG_DIR", folder.c_str(), 1);
  // The first use of the process log in this program, as the tests above make their own; the
  // override is already set by now.
  log_set_level(32);
  log_print(kLogInfo, "engine %s\n", "up");
  log_print(kLogDebug, "hidden\n");
  media_log_network_callback(1, "net %d\n", 7);
  EXPECT_EQ(Messages(folder + "/log.txt"), (std::vector<std::string>{"engine up\n", "net 7\n"}));
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask leaves out the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((folder + "/log.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace avgate
