// The shape every operation of the media wrappers shares: checks in a fixed order, then one
// engine call, each outcome logged with its own line:
//
//   return MediaStep()
//       .unlessAlready(started_, "... Already Start!")  // true at once, the engine untouched
//       .needs(handle_ != nullptr, "... NULL.")          // false at once (error line)
//       .run([&] { return engineCalls().playerStart(handle_); }, "... Failed!", "... Started!",
//            [&] { started_ = true; });
//
// An engine call succeeds when it returns 0; nothing is retried.
//
// Threads: the caller's.
#pragma once

#include <QString>

#include <functional>

class MediaStep {
 public:
  enum class Level { Debug, Error };

  // When holds, logs line at level and the step ends with true.
  MediaStep& unlessAlready(bool holds, const QString& line, Level level = Level::Debug);
  // Unless present, logs line as an error and the step ends with false.
  MediaStep& needs(bool present, const QString& line);
  // Unless the step has ended: calls the engine; non-zero logs failed as an error (false), zero
  // logs done at debug level and runs then (true). An ended step returns its result.
  bool run(const std::function<int()>& call, const QString& failed, const QString& done,
           const std::function<void()>& then = {});

  static void log(Level level, const QString& line);

 private:
  bool ended_ = false;
  bool result_ = false;
};
