#include "device_scan_ahead.h"

#include "engine_module.h"

#include <QThread>

#include <atomic>

namespace {

// Never destroyed: a process that ends without joining the scan must not be ended by it. Made on
// the engine's loading thread, read on the media thread.
std::atomic<DeviceScanAhead*> scan{nullptr};

}  // namespace

DeviceScanAhead* DeviceScanAhead::instance() { return scan.load(std::memory_order_acquire); }

void DeviceScanAhead::afterEngineLoad(QThread* home) {
  if (engineLoaded()) {
    start(home, engineCalls().devices);
    return;
  }
  engine_module::loadAhead([home](const VyEngineCalls& engine) { start(home, engine.devices); });
}

// The speakers first: a room's players need them, its group chat's speaker can wait for the
// microphones. The object is published once its scan runs, so that whoever sees it may join it.
void DeviceScanAhead::start(QThread* home, const MediaDeviceLists& lists) {
  static std::atomic_flag started = ATOMIC_FLAG_INIT;
  if (started.test_and_set()) return;
  auto* ahead = new DeviceScanAhead;
  ahead->moveToThread(home);
  ahead->scanner_ = std::thread([ahead, lists] {
    lists.playback(nullptr, 0, 0);
    lists.capture(nullptr, 0, 0);
    QMetaObject::invokeMethod(
        ahead,
        [ahead] {
          ahead->running_ = false;
          emit ahead->sig_scanned();
        },
        Qt::QueuedConnection);
  });
  scan.store(ahead, std::memory_order_release);
}

void DeviceScanAhead::join() {
  if (scanner_.joinable()) scanner_.join();
}
