// The timers and the wall clock of the microphone logic: the mic agent's network check and
// the anchor's heartbeat. Qt's by default; tests drive a clock of their own.
//
// Threads: a timer fires on its owner's thread; nowSeconds from any thread.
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

  // This clock with Qt's timers and the system clock where it has none.
  MicClock orSystem() const;
};
