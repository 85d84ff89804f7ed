// The timers and the clocks of the microphone logic: the mic agent's network check, the
// anchor's heartbeat and the waits for a user's stream. Qt's and the system's by default; tests
// drive a clock of their own.
//
// Threads: a timer fires on its owner's thread, and may be destroyed from its own firing;
// nowSeconds and steadyMs from any thread.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QObject;

// A repeating timer. start restarts a running one with the new interval.
class MicTimer {
 public:
  virtual ~MicTimer() = default;
  virtual void start(int intervalMs) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
};

struct MicClock {
  // A stopped timer owned by owner (deleted with it) that calls fired on each timeout.
  std::function<std::unique_ptr<MicTimer>(QObject* owner, std::function<void()> fired)> makeTimer;
  // Seconds since 1970-01-01 UTC.
  std::function<quint64()> nowSeconds;
  // Milliseconds on a clock that never goes back (a wait's deadline).
  std::function<qint64()> steadyMs;

  // This clock with Qt's timers and the system clock where it has none.
  MicClock orSystem() const;
};
