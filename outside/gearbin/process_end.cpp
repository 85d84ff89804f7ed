/*
 * Runs the registered ends of the program's parts when the application object is destroyed,
 * against one shared deadline. atEnd collects an end for each part and an optional follow-up;
 * runEnds has Ending run the ends, logs those given up, then runs the follow-ups of the other
 * parts. If something was given up, endProcess leaves at once instead of returning, so it belongs
 * after the application object is gone.
 */
#include "gearbin/process_end.h"

#include "gearbin/logger.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace process_end {

namespace {

// Never destroyed: the ends' threads, a given-up one too, share its state.
Ending& ending() {
  static Ending* const made = new Ending(kBudget);
  return *made;
}

std::mutex thensLock;
std::vector<std::pair<QString, std::function<void()>>>& thens() {
  static std::vector<std::pair<QString, std::function<void()>>> steps;
  return steps;
}

std::atomic<bool> givenUp{false};

void runEnds() {
  const std::vector<GivenUp> lost = ending().run();
  // The deadline is taken to lie one budget after the quit began.
  const auto begun = ending().deadline() - kBudget;
  const auto sinceBegun = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun).count();
  for (const GivenUp& part : lost) {
    const QString stage = part.stage.empty() ? QStringLiteral("ending") : QString::fromStdString(part.stage);
    Logger::instance()->LogError(QStringLiteral("the end of the process: given up: %1 while %2 (%3 ms into the quit)")
                                     .arg(QString::fromStdString(part.name), stage)
                                     .arg(sinceBegun));
  }
  if (!lost.empty()) givenUp = true;
  std::vector<std::pair<QString, std::function<void()>>> steps;
  {
    // Swapped out under the lock and run without it, so a step can call atEnd without deadlock.
    std::lock_guard<std::mutex> hold(thensLock);
    steps.swap(thens());
  }
  for (const auto& step : steps) {
    const std::string part = step.first.toStdString();
    const bool lostIt =
        std::any_of(lost.begin(), lost.end(), [&part](const GivenUp& given) { return given.name == part; });
    if (!lostIt) step.second();
  }
}

}  // namespace

void atEnd(const QString& part, End end, std::function<void()> then) {
  // Set up once, by the first atEnd call; aboutToQuit is connected only if the application object
  // exists by then.
  static const bool runsAtExit = [] {
    qAddPostRoutine(&runEnds);
    if (QCoreApplication* application = QCoreApplication::instance())
      QObject::connect(application, &QCoreApplication::aboutToQuit, &begin);
    return true;
  }();
  Q_UNUSED(runsAtExit)
  if (then) {
    std::lock_guard<std::mutex> hold(thensLock);
    thens().emplace_back(part, std::move(then));
  }
  ending().add(part.toStdString(), std::move(end));
}

void begin() { ending().begin(); }

Clock::time_point deadline() { return ending().deadline(); }

bool gaveUp() { return givenUp; }

int endProcess(int status) {
  if (!gaveUp()) return status;
  // _Exit skips static destructors, which a given-up thread could still depend on, and need not
  // flush stdio.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace process_end
