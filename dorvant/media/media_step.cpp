/*
 * Carries one guarded engine call: the first check that applies fixes the result, and the later
 * checks and the call itself are then skipped, so the order of the chain decides which line is
 * logged.
 */
#include "media_step.h"

#include "gearbin/logger.h"

void MediaStep::log(Level level, const QString& line) {
  if (level == Level::Error)
    Logger::instance()->LogError(line);
  else
    Logger::instance()->LogDebug(line);
}

MediaStep& MediaStep::unlessAlready(bool holds, const QString& line, Level level) {
  if (ended_ || !holds) return *this;
  log(level, line);
  ended_ = true;
  result_ = true;
  return *this;
}

MediaStep& MediaStep::needs(bool present, const QString& line) {
  if (ended_ || present) return *this;
  log(Level::Error, line);
  ended_ = true;
  result_ = false;
  return *this;
}

bool MediaStep::run(const std::function<int()>& call, const QString& failed, const QString& done,
                    const std::function<void()>& then) {
  if (ended_) return result_;
  if (call() != 0) {
    log(Level::Error, failed);
    return false;
  }
  log(Level::Debug, done);
  // Calling an empty std::function would throw, and then is empty by default.
  if (then) then();
  return true;
}
