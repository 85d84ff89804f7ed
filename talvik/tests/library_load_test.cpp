// What loading the signalling library does: it sets glog up to write into "./log/", a folder it
// creates below the current directory, under the file base "Talvik_". The library is loaded as a
// host loads it, so its set-up runs exactly as in a host process.

#include <dlfcn.h>
#include <glog/logging.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "korvo/IKorvoCommon.h"

namespace {

namespace fs = std::filesystem;

TEST(LibraryLoad, LogsIntoTheLogFolderItCreates) {
  const fs::path folder = fs::temp_directory_path() / ("talvik_load_" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::current_path(folder);

  void* library = dlopen(VY_TALVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  EXPECT_TRUE(fs::is_directory(folder / "log"));

  using Factory = IKorvoCommon* (*)();
  const auto create = reinterpret_cast<Factory>(dlsym(library, "CreateIKorvoCommon"));
  ASSERT_NE(create, nullptr);
  IKorvoCommon* korvo = create();
  korvo->SetAddress(nullptr, 8000);  // refused with a log line
  google::FlushLogFiles(google::GLOG_INFO);

  std::string text;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder / "log")) {
    if (entry.path().filename().string().rfind("Talvik_", 0) != 0) continue;
    std::ifstream file(entry.path());
    std::stringstream contents;
    contents << file.rdbuf();
    text += contents.str();
  }
  EXPECT_NE(text.find("CKorvoCommonImpl::SetAddress without a host"), std::string::npos) << text;
  korvo->Release();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder);
}

}  // namespace
