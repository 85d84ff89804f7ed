// The folder that must be ours alone: made when missing, tightened when open to others, and
// refused when something else stands in its place, above all a link, which is never followed.
#include "paths/private_folder.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

void openFolder(const std::string& path) {
  ::mkdir(path.c_str(), 0755);
  ::chmod(path.c_str(), 0755);
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST(OwnPrivateFolder, IsMadeOrTightenedAndNeverALink) {
  const struct {
    const char* name;
    std::function<void(const Scratch&)> arrange;
    const char* asked;  // the name handed over, under the scratch folder
    bool ok;
  } cases[] = {
      {"missing, with a missing parent", [](const Scratch&) {}, "run/vy", true},
      {"missing, asked with a trailing slash", [](const Scratch&) {}, "vy/", true},
      {"there and open to others", [](const Scratch& s) { openFolder(s / "vy"); }, "vy", true},
      {"a link to a folder of ours",
       [](const Scratch& s) {
         openFolder(s / "elsewhere");
         ASSERT_EQ(::symlink((s / "elsewhere").c_str(), (s / "vy").c_str()), 0);
       },
       "vy", false},
      {"the same link asked with a trailing slash",
       [](const Scratch& s) {
         openFolder(s / "elsewhere");
         ASSERT_EQ(::symlink((s / "elsewhere").c_str(), (s / "vy").c_str()), 0);
       },
       "vy/", false},
      {"a link leading nowhere",
       [](const Scratch& s) { ASSERT_EQ(::symlink((s / "nowhere").c_str(), (s / "vy").c_str()), 0); }, "vy", false},
      {"a file", [](const Scratch& s) { std::ofstream(s / "vy") << "x"; }, "vy", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Scratch scratch;
    c.arrange(scratch);
    EXPECT_EQ(vy::MakeOwnPrivateFolder(scratch / c.asked), c.ok);
    std::string folder = scratch / c.asked;
    if (folder.back() == '/') folder.pop_back();
    if (c.ok) {
      EXPECT_TRUE(S_ISDIR(modeOf(folder)));
      EXPECT_EQ(modeOf(folder) & 0777, 0700u);
    }
    // Whatever a link leads to keeps its mode.
    if (S_ISDIR(modeOf(scratch / "elsewhere"))) {
      EXPECT_EQ(modeOf(scratch / "elsewhere") & 0777, 0755u);
    }
  }
}

}  // namespace
