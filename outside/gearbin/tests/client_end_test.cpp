// The client's end: each part's end has the whole budget from the moment the ends start, however
// long the program's own teardown between the quit and them (its windows deleted, the agent
// thread's last steps) took.
#include "gearbin/client_end.h"
#include "gearbin/logger.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

TEST(ClientEnd, ATeardownLongerThanTheBudgetGivesNoEndUpBeforeItRan) {
  std::mutex linesLock;
  QStringList lines;
  Logger::instance()->setSink([&](Logger::Level, const QString& line) {
    std::lock_guard<std::mutex> hold(linesLock);
    lines << line;
  });
  int argc = 1;
  char name[] = "end";
  char* argv[] = {name, nullptr};
  auto* app = new QCoreApplication(argc, argv);
  std::atomic<bool> ended{false};
  bool thenRan = false;
  client_end::atEnd(
      QStringLiteral("the test's part"),
      [&ended](process_end::Progress& progress) {
        progress.stage("ending in 50 ms");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = true;
      },
      [&thenRan] { thenRan = true; });
  QTimer::singleShot(0, app, &QCoreApplication::quit);
  app->exec();
  // The windows' deletion on a loaded machine, say.
  std::this_thread::sleep_for(client_end::kBudget + std::chrono::milliseconds(300));
  delete app;
  Logger::instance()->setSink(nullptr);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(thenRan) << "an end that returned in its time is followed by its step on the main thread";
  EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("given up"))) << lines.join('\n').toStdString();
}

}  // namespace
