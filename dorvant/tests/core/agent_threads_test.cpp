// The end of the library's threads when the application object goes: the agent thread's end
// steps first, then the media thread's, after what the agent thread queued there and within a
// bound: a step that is slow is hurried, one that never ends is given up, with its stage in the
// log, and the process goes on ending. Each test makes and ends its own application object.
#include "agent_thread_mgr.h"

#include "gearbin/logger.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// What a step waits for: set once, by the test or by the hurry. Never destroyed, for a step
// that is given up still waits on it while the process ends.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  void openIt() {
    {
      std::lock_guard<std::mutex> hold(lock);
      open = true;
    }
    changed.notify_all();
  }
  bool waitOpen(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, limit, [this] { return open; });
  }
};

class AgentThreadsEnd : public ::testing::Test {
 protected:
  AgentThreadsEnd() {
    Logger::instance()->setSink([this](Logger::Level, const QString& line) {
      std::lock_guard<std::mutex> hold(linesLock_);
      lines_ << line;
    });
  }
  ~AgentThreadsEnd() override { Logger::instance()->setSink(nullptr); }

  // Ends the application object, as a program's end does.
  void endApplication() { delete app_; }
  QStringList lines() {
    std::lock_guard<std::mutex> hold(linesLock_);
    return lines_;
  }

  int argc_ = 1;
  char name_[8] = "threads";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication* app_ = new QCoreApplication(argc_, argv_);
  std::mutex linesLock_;
  QStringList lines_;
};

TEST_F(AgentThreadsEnd, TheMediaThreadEndsAfterTheAgentThreadsStepsAndASlowStepIsHurried) {
  AgentThreadMgr::getAgentThread()->start();
  QObject* onMedia = new QObject;
  AgentThreadMgr::moveToMediaThread(onMedia);
  std::atomic<bool> queuedRan{false};
  bool queuedFirst = false;
  bool hurriedInTime = false;
  static Gate* const hurried = new Gate;
  AgentThreadMgr::atAgentThreadEnd([&queuedRan, onMedia] {
    QMetaObject::invokeMethod(onMedia, [&queuedRan, onMedia] {
      queuedRan = true;
      delete onMedia;
    });
  });
  AgentThreadMgr::atMediaThreadEnd(
      [&](const AgentThreadMgr::MediaEndStage& stage) {
        queuedFirst = queuedRan;
        stage(QStringLiteral("waiting to be hurried"));
        hurriedInTime = hurried->waitOpen(std::chrono::seconds(20));
      },
      [] { hurried->openIt(); });
  endApplication();
  EXPECT_TRUE(queuedFirst) << "what the agent thread's end queued there ran first";
  EXPECT_TRUE(hurriedInTime);
  EXPECT_FALSE(AgentThreadMgr::getMediaThread()->isRunning());
  EXPECT_FALSE(lines().join('\n').contains(QStringLiteral("given up")));
}

TEST_F(AgentThreadsEnd, AMediaStepThatNeverEndsIsGivenUpAndTheEndGoesOn) {
  static Gate* const never = new Gate;
  AgentThreadMgr::getMediaThread()->start();
  AgentThreadMgr::atMediaThreadEnd([](const AgentThreadMgr::MediaEndStage& stage) {
    stage(QStringLiteral("waiting for a device that never returns"));
    never->waitOpen(std::chrono::hours(24));
  });
  const auto begun = std::chrono::steady_clock::now();
  endApplication();
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10)) << "bounded, not waited out";
  EXPECT_TRUE(lines().join('\n').contains(
      QStringLiteral("given up: the media thread while waiting for a device that never returns")))
      << lines().join('\n').toStdString();
  EXPECT_TRUE(AgentThreadMgr::getMediaThread()->isRunning()) << "left as it is";
}

}  // namespace
