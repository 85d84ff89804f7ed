#include "gearbin/client_end.h"

#include "gearbin/logger.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace client_end {

namespace {

using process_end::Ending;
using process_end::GivenUp;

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

void runEnds() {
  const std::vector<GivenUp> lost = ending().run();
  const auto begun = ending().deadline() - kBudget;
  const auto sinceBegun = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun).count();
  for (const GivenUp& part : lost) {
    const QString stage = part.stage.empty() ? QStringLiteral("ending") : QString::fromStdString(part.stage);
    Logger::instance()->LogError(QStringLiteral("the end of the process: given up: %1 while %2 (%3 ms into the end)")
                                     .arg(QString::fromStdString(part.name), stage)
                                     .arg(sinceBegun));
  }
  // A part given up is still running: the exit ends the process before the static objects it may
  // use go (an exit handler added now runs before theirs, added as they were made). An exec, the
  // restart's, runs no exit handler, and ends every thread where it stands.
  if (!lost.empty())
    ::on_exit(
        [](int status, void*) {
          std::fflush(nullptr);
          std::_Exit(status);
        },
        nullptr);
  std::vector<std::pair<QString, std::function<void()>>> steps;
  {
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

void atEnd(const QString& part, End end, std::function<void()> then, Clock::duration overrun) {
  // The ends start, and their budget with them, when the application object goes.
  static const bool runsAtExit = (qAddPostRoutine(&runEnds), true);
  Q_UNUSED(runsAtExit)
  if (then) {
    std::lock_guard<std::mutex> hold(thensLock);
    thens().emplace_back(part, std::move(then));
  }
  ending().add(part.toStdString(), std::move(end), overrun);
}

}  // namespace client_end
