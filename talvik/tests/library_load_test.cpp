// What loading the signalling library does: it sets glog up to write under the file base
// "Talvik_" into the user's private log folder, which it makes (0700, files 0600) and which
// VY_LOG_DIR moves for tests; nothing lands in the current folder. The library is loaded as a host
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
  google::FlushLogFiles(google::GLOG_INFO);

  std::string text;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("Talvik_", 0) != 0) continue;
    EXPECT_EQ(PermissionsOf(entry.path()), fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream file(entry.path());
    std::stringstream contents;
    contents << file.rdbuf();
    text += contents.str();
  }
  EXPECT_NE(text.find("CKorvoCommonImpl::SetAddress without a host"), std::string::npos) << text;
  EXPECT_TRUE(fs::is_empty(scratch / "started_here"));
  korvo->Release();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(scratch);
}

}  // namespace
