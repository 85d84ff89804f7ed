// The media engine's module: its table made of the module's own functions or refused with the
// reason, and a load ahead that whoever needs the engine meanwhile waits for. This program links
// no engine, as the agent library does not.
#include "engine_module.h"
#include "engine_calls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

TEST(EngineModule, ATableIsMadeOfAModuleWithEveryFunctionElseRefusedWithTheReason) {
  const struct {
    const char* path;
    bool made;
    const char* reason;
  } cases[] = {
      {VY_ENGINE_MODULE, true, ""},
      {VY_TEST_FOLDER "/no-such-module.so", false, "no such file"},
      // A library of ours that is not the engine.
      {VY_OTHER_LIBRARY, false, "lacks Vy_init Vy_destroy"},
  };
  for (const auto& c : cases) {
    QString error;
    const std::unique_ptr<const VyEngineCalls> table(engine_module::tableFrom(QString::fromLocal8Bit(c.path), &error));
    EXPECT_EQ(table != nullptr, c.made) << c.path;
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << c.path << " " << error.toStdString();
    if (table == nullptr) continue;
    EXPECT_NE(table->init, nullptr);
    EXPECT_NE(table->groupChatAction, nullptr);
    EXPECT_NE(table->devices.playbackDefault, nullptr);
    EXPECT_NE(table->chat.voiceCaptureStop, nullptr);
  }
}

TEST(EngineModule, WhoNeedsTheEngineDuringTheLoadAheadWaitsForItAndForWhatRunsOnceItIsLoaded) {
  qputenv("VY_MEDIA_DEVICES", "virtual");
  std::atomic<bool> ranOnLoad{false};
  EXPECT_FALSE(engineLoaded());
  engine_module::loadAhead([&ranOnLoad](const VyEngineCalls& engine) {
    EXPECT_NE(engine.init, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ranOnLoad = true;
  });
  EXPECT_FALSE(engineLoaded());
  const VyEngineCalls& engine = engineCalls();
  EXPECT_TRUE(ranOnLoad);
  EXPECT_TRUE(engineLoaded());
  EXPECT_EQ(&engineCalls(), &engine);
  // The engine answers: the virtual default speaker is found without a scan.
  char name[256] = {};
  EXPECT_EQ(engine.devices.playbackDefault(name, sizeof name), 0);
  EXPECT_STRNE(name, "");
}

}  // namespace
