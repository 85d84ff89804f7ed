#include "device_scan_ahead.h"

#include "engine_calls.h"

#include <QThread>

namespace {

// Never destroyed: a process that ends without joining the scan must not be ended by it.
DeviceScanAhead*& scan() {
  static DeviceScanAhead* ahead = nullptr;
  return ahead;
}

}  // namespace

DeviceScanAhead* DeviceScanAhead::instance() { return scan(); }

// The speakers first: a room's players need them, its group chat's speaker can wait for the
// microphones.
void DeviceScanAhead::start(QThread* home) {
  if (scan() != nullptr) return;
  auto* ahead = new DeviceScanAhead;
  ahead->moveToThread(home);
  const MediaDeviceLists lists = engineCalls().devices;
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
  scan() = ahead;
}

void DeviceScanAhead::join() {
  if (scanner_.joinable()) scanner_.join();
}
