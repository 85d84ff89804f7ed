// The end of the library's threads when the application object goes: the agent thread's end
// steps first, then the media thread's, after what the agent thread queued there and within a
// bound: a step that is slow is hurried, one that never ends is given up, with its stage in the
// log, and the process goes on ending. Each test makes and ends its own application object.
#include "agent_thread_mgr.h"

#include "gearbin/client_end.h"
#include "gearbin/logger.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using process_end::Latch;  // what a step waits for, set by the test or by the hurry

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
  // Never destroyed, as `never` below: a step given up still waits on its latch while the process ends.
  static Latch* const hurried = new Latch;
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
        hurriedInTime = hurried->waitUntil(process_end::Clock::now() + std::chrono::seconds(20));
      },
      [] { hurried->set(); });
  endApplication();
  EXPECT_TRUE(queuedFirst) << "what the agent thread's end queued there ran first";
  EXPECT_TRUE(hurriedInTime);
  EXPECT_FALSE(AgentThreadMgr::getMediaThread()->isRunning());
  EXPECT_FALSE(lines().join('\n').contains(QStringLiteral("given up")));
}

TEST_F(AgentThreadsEnd, AMediaStepThatNeverEndsIsGivenUpAndTheEndGoesOn) {
  static Latch* const never = new Latch;
  AgentThreadMgr::getMediaThread()->start();
  AgentThreadMgr::atMediaThreadEnd([](const AgentThreadMgr::MediaEndStage& stage) {
    stage(QStringLiteral("waiting for a device that never returns"));
    never->wait();
  });
  const auto begun = std::chrono::steady_clock::now();
  endApplication();
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10)) << "bounded, not waited out";
  EXPECT_TRUE(lines().join('\n').contains(
      QStringLiteral("given up: the media thread while waiting for a device that never returns")))
      << lines().join('\n').toStdString();
  EXPECT_TRUE(AgentThreadMgr::getMediaThread()->isRunning()) << "left as it is";
}

TEST_F(AgentThreadsEnd, WhatWasQueuedToTheDatabaseThreadRunsOutEvenPastTheDeadline) {
  // Static: the write outlives the test when its end is given up, as it was before.
  static std::atomic<bool> stored{false};
  QObject* onDatabase = new QObject;
  onDatabase->moveToThread(AgentThreadMgr::getDbThread());
  AgentThreadMgr::getDbThread()->start();
  // A disk slow enough that the write ends after every other part was given up at the deadline.
  QMetaObject::invokeMethod(onDatabase, [onDatabase] {
    std::this_thread::sleep_for(client_end::kBudget + std::chrono::milliseconds(500));
    stored = true;
    delete onDatabase;
  });
  endApplication();
  EXPECT_TRUE(stored) << lines().join('\n').toStdString();
  EXPECT_FALSE(AgentThreadMgr::getDbThread()->isRunning());
}

}  // namespace
