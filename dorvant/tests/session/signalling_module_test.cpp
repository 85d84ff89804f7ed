// The signalling library as a module: its client made by the library's own factory or refused
// with the reason, and the process's holder, which loads the library with its first request and
// not before. This program links no signalling library, as the agent library does not.
#include "signalling_module.h"
#include "korvo_common_holder.h"

#include "korvo/IKorvoCommon.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

bool signallingLibraryMapped() {
  void* library = dlopen(VY_SIGNALLING_MODULE, RTLD_LAZY | RTLD_NOLOAD);
  if (library != nullptr) dlclose(library);
  return library != nullptr;
}

TEST(SignallingModule, AClientIsMadeByTheLibrarysFactoryElseRefusedWithTheReason) {
  const struct {
    const char* path;
    bool made;
    const char* reason;
  } cases[] = {
      {VY_TEST_FOLDER "/no-such-library.so", false, "no such file"},
      // A library of ours that is not the signalling library.
      {VY_OTHER_LIBRARY, false, "CreateIKorvoCommon"},
      {VY_SIGNALLING_MODULE, true, ""},
  };
  for (const auto& c : cases) {
    QString error;
    IKorvoCommon* client = signalling_module::clientFrom(QString::fromLocal8Bit(c.path), &error);
    EXPECT_EQ(client != nullptr, c.made) << c.path;
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << c.path << " " << error.toStdString();
    if (client == nullptr) continue;
    EXPECT_EQ(&signalling_module::client(), client) << "the library's one object";
  }
}

TEST(SignallingModule, TheProcesssHolderLoadsTheLibraryWithItsFirstRequestAndNotBefore) {
  KorvoCommonHolder* holder = KorvoCommonHolder::instance();
  holder->callback();
  EXPECT_FALSE(signallingLibraryMapped());
  IKorvoCommon* client = holder->common();
  EXPECT_TRUE(signallingLibraryMapped());
  EXPECT_EQ(holder->common(), client);
  // The library's client (the one that sends nothing answers 0), with nothing connected.
  EXPECT_EQ(client->SetAddress(nullptr, 8000), 1);
}

}  // namespace
