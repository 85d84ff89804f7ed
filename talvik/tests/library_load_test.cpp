// What loading the signalling library does: it sets glog up to write into "Talvik.log" in the
// user's private log folder, which it makes (0700, files 0600) and which VY_LOG_DIR moves for
// tests; nothing lands in the current folder, and glog makes no files of its own. The library is loaded as a host
// loads it, so its set-up runs exactly as in a host process.

#include <dlfcn.h>
#include <glog/logging.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "korvo/IKorvoCommon.h"

namespace {

namespace fs = std::filesystem;

fs::perms PermissionsOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

TEST(LibraryLoad, LogsIntoThePrivateLogFolderItMakes) {
  const fs::path scratch = fs::temp_directory_path() / ("talvik_load_" + std::to_string(getpid()));
  const fs::path folder = scratch / "state" / "vy" / "log";
  fs::create_directories(scratch / "started_here");
  fs::current_path(scratch / "started_here");
  ::setenv("VY_LOG_DIR", folder.c_str(), 1);

  void* library = dlopen(VY_TALVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  ASSERT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(PermissionsOf(folder), fs::perms::owner_all);

  using Factory = IKorvoCommon* (*)();
  const auto create = reinterpret_cast<Factory>(dlsym(library, "CreateIKorvoCommon"));
  ASSERT_NE(create, nullptr);
  IKorvoCommon* korvo = create();
  korvo->SetAddress(nullptr, 8000);  // refused with a log line

  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"Talvik.log"});
  EXPECT_EQ(PermissionsOf(folder / "Talvik.log"), fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream file(folder / "Talvik.log");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("CKorvoCommonImpl::SetAddress without a host"), std::string::npos) << text.str();
  EXPECT_TRUE(fs::is_empty(scratch / "started_here"));
  korvo->Release();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(scratch);
}

// However long a client runs, the library's log takes at most two files of 5 MB.
TEST(LibraryLoad, AFullLogMovesAsideAndTheNextLineBeginsANewOne) {
  const fs::path folder = fs::temp_directory_path() / ("talvik_full_" + std::to_string(getpid()));
  fs::create_directories(folder);
  ::setenv("VY_LOG_DIR", folder.c_str(), 1);
  constexpr uintmax_t kFull = 5u << 20;
  std::ofstream(folder / "Talvik.log").close();
  fs::resize_file(folder / "Talvik.log", kFull);

  void* library = dlopen(VY_TALVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto create = reinterpret_cast<IKorvoCommon* (*)()>(dlsym(library, "CreateIKorvoCommon"));
  ASSERT_NE(create, nullptr);
  IKorvoCommon* korvo = create();
  korvo->SetAddress(nullptr, 8000);  // refused with a log line

  EXPECT_EQ(fs::file_size(folder / "Talvik.log.1"), kFull);
  EXPECT_LT(fs::file_size(folder / "Talvik.log"), 1000u);
  korvo->Release();
  fs::remove_all(folder);
}

}  // namespace
