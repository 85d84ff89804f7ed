#include "mic_clock.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace {

// A QTimer that belongs to its owner; the wrapper may outlive neither. A wrapper destroyed while
// its timer fires leaves the timer to go once the firing is over.
class QtMicTimer final : public MicTimer {
 public:
  QtMicTimer(QObject* owner, std::function<void()> fired) : timer_(new QTimer(owner)) {
    QObject::connect(timer_, &QTimer::timeout, timer_, std::move(fired));
  }
  ~QtMicTimer() override {
    if (!timer_) return;
    timer_->stop();
    timer_->disconnect();
    timer_->deleteLater();
  }
  void start(int intervalMs) override {
    if (timer_) timer_->start(intervalMs);
  }
  void stop() override {
    if (timer_) timer_->stop();
  }
  bool isActive() const override { return timer_ && timer_->isActive(); }

 private:
  QPointer<QTimer> timer_;
};

}  // namespace

MicClock MicClock::orSystem() const {
  MicClock clock = *this;
  if (!clock.makeTimer)
    clock.makeTimer = [](QObject* owner, std::function<void()> fired) -> std::unique_ptr<MicTimer> {
      return std::make_unique<QtMicTimer>(owner, std::move(fired));
    };
  if (!clock.nowSeconds) clock.nowSeconds = [] { return static_cast<quint64>(QDateTime::currentSecsSinceEpoch()); };
  if (!clock.steadyMs)
    clock.steadyMs = [] {
      return static_cast<qint64>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count());
    };
  return clock;
}
