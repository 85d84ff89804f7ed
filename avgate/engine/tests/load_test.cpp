// The shared library loads on its own, exports the Vy_* C functions and nothing else, and maps
// nothing of libavformat, which only the recordings need.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exported_symbols.h"

extern "C" {
#include <libavformat/version_major.h>
}

#define VY_TEXT(x) #x
#define VY_SONAME(major) "libavformat.so." VY_TEXT(major)

TEST(Library, LoadsAndExportsOnlyItsFiftyNineFunctions) {
  void* lib = dlopen(AVGATE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : {"Vy_init", "Vy_playerCreate", "Vy_hostCreate", "Vy_groupChatCreate", "Vy_hosterSetVolume",
                           "Vy_getVideoDeviceList", "Vy_AccompanyPipeStart", "Vy_getPlayerStream",
                           "Vy_getAudioSpeakerDefault", "Vy_soundStart", "Vy_voiceCaptureStop", "Vy_playerSoundState"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  using NoArgs = int (*)();
  EXPECT_EQ(reinterpret_cast<NoArgs>(dlsym(lib, "Vy_AccompanyPipeStart"))(), 0);
  EXPECT_EQ(reinterpret_cast<NoArgs>(dlsym(lib, "Vy_isConnected"))(), 0) << "no client yet";

  const std::vector<std::string> exported = ExportedSymbols(AVGATE_LIBRARY);
  for (const std::string& symbol : exported) EXPECT_EQ(symbol.rfind("Vy_", 0), 0u) << symbol;
  EXPECT_EQ(exported.size(), 59u);
}

// A third of the engine's load, on the way into the first room, was libavformat and the
// libraries under it.
TEST(Library, MapsNothingOfLibavformatBeforeARecording) {
  ASSERT_NE(dlopen(AVGATE_LIBRARY, RTLD_NOW | RTLD_LOCAL), nullptr) << dlerror();
  EXPECT_EQ(dlopen(VY_SONAME(LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_NOLOAD), nullptr);
}
