// The harness of the benchmarks that carry a record from the benchmark thread to a receiver on
// the agent thread: ours through the callback proxy, a hub and a slot, the baseline as a bare
// queued signal between the same threads. Each side of a round sends `operations` records and
// waits until the receiver has counted them all, so a round's time covers the crossing.
#pragma once

#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <functional>
#include <type_traits>

#include "gearbin/logger.h"
#include "shared_types.h"

namespace vybench {

// The records' types registered for queued signals, and the proxy's log lines dropped, so the
// figures leave out the log file.
inline void PrepareHubHop() {
  registerSharedTypes();
  Logger::instance()->setSink([](Logger::Level, const QString&) {});
}

// Counts what arrives on its thread and lets the benchmark thread know when a round is in.
class Receiver : public QObject {
 public:
  explicit Receiver(QThread* thread) { moveToThread(thread); }

  // The side of a round for CompareInterleaved: `send(i)` for each operation on the calling
  // thread, then a wait until all of them have arrived.
  std::function<void(int)> rounds(std::function<void(int)> send) {
    return [this, send = std::move(send)](int operations) {
      expected_ = operations;
      received_ = 0;
      for (int i = 0; i < operations; ++i) send(i);
      done_.acquire();
    };
  }

  // Counts each emission of the signal; a direct connection counts it on the emitting thread.
  template <typename Sender, typename... Args>
  void count(Sender* sender, void (Sender::*signal)(Args...), Qt::ConnectionType type = Qt::AutoConnection) {
    QObject::connect(
        sender, signal, this, [this](const std::decay_t<Args>&...) { arrived(); }, type);
  }

 private:
  void arrived() {
    if (++received_ == expected_) done_.release();
  }

  QSemaphore done_;
  int expected_ = 0;
  int received_ = 0;
};

}  // namespace vybench
