// The shared library loads on its own and exports the Vy_* C functions and nothing else.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(Library, LoadsAndExportsOnlyItsFiftyTwoFunctions) {
  void* lib = dlopen(AVGATE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : {"Vy_init", "Vy_playerCreate", "Vy_hostCreate", "Vy_groupChatCreate",
                           "Vy_hosterSetVolume", "Vy_getVideoDeviceList", "Vy_AccompanyPipeStart"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  using NoArgs = int (*)();
  EXPECT_EQ(reinterpret_cast<NoArgs>(dlsym(lib, "Vy_AccompanyPipeStart"))(), 0);
  EXPECT_EQ(reinterpret_cast<NoArgs>(dlsym(lib, "Vy_isConnected"))(), 0) << "no client yet";

  std::string command = std::string("nm -D --defined-only ") + AVGATE_LIBRARY;
  FILE* nm = popen(command.c_str(), "r");
  ASSERT_NE(nm, nullptr);
  char line[512];
  int exported = 0;
  while (fgets(line, sizeof line, nm)) {
    std::string symbol(line);
    symbol = symbol.substr(symbol.rfind(' ') + 1);
    symbol.pop_back();
    EXPECT_EQ(symbol.rfind("Vy_", 0), 0u) << symbol;
    ++exported;
  }
  pclose(nm);
  EXPECT_EQ(exported, 52);
}
