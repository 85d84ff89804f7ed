// The shared library loads on its own and exports the KR_* C functions and nothing else.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exported_symbols.h"

TEST(Library, LoadsAndExportsOnlyItsCFunctions) {
  void* lib = dlopen(KESTRAP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  const char* names[] = {
      "KR_init",        "KR_createPlayer", "KR_createRecoder", "KR_createGroupChat", "KR_Resample",
      "KR_createQueue", "KR_queuePush",    "KR_queuePop",      "KR_queueTrypop",     "KR_queuePopTimeout",
      "KR_queueLength", "KR_destroyQueue", "KR_createMutex",   "KR_mutexLock",       "KR_mutexTrylock",
      "KR_mutexUnlock", "KR_destroyMutex", "KR_createThread",  "KR_destroyThread",   "KR_createCond",
      "KR_condSignal",  "KR_condWait",     "KR_destroyCond",   "KR_getEnv",          "KR_putEnv"};
  for (const char* name : names) EXPECT_NE(dlsym(lib, name), nullptr) << name;
  using Init = int (*)(void*, int);
  EXPECT_EQ(reinterpret_cast<Init>(dlsym(lib, "KR_init"))(nullptr, 16), 0);
  // Not closed: what the codec libraries allocate when loaded stays reachable for LSan.

  const std::vector<std::string> exported = ExportedSymbols(KESTRAP_LIBRARY);
  for (const std::string& symbol : exported) EXPECT_EQ(symbol.rfind("KR_", 0), 0u) << symbol;
  EXPECT_EQ(exported.size(), sizeof names / sizeof *names);
}
