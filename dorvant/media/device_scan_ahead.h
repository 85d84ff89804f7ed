// The engine's sound device lists scanned ahead, on a thread of their own, once the engine is
// loaded (the user heads into her first room). A scan pauses (about 500 ms a list) and the engine keeps each list until
// the devices change. The speakers come first, for the first room's players; until the microphones are known too the
// room does without them rather than wait on the media thread (its group chat's speaker is made, and the views get the
// lists, once the scan ended).
//
// Threads: afterEngineLoad and instance on any thread; the rest on home, the media thread.
#pragma once

#include "engine_calls.h"

#include <QObject>

#include <thread>

class QThread;

class DeviceScanAhead : public QObject {
  Q_OBJECT
 public:
  // The process's scan; null when none was started (the lists are then scanned when asked).
  static DeviceScanAhead* instance();
  // Loads the engine ahead (its module on a thread of its own) unless it is at hand, and starts
  // the scan once it is, the scan's object on home. Once a process.
  static void afterEngineLoad(QThread* home);

  // Whether the scan still runs: a list asked now would wait for it.
  bool running() const { return running_; }
  // Waits for the scan (the end of the process).
  void join();

 signals:
  // The scan ended: the lists are known.
  void sig_scanned();

 private:
  DeviceScanAhead() = default;
  static void start(QThread* home, const MediaDeviceLists& lists);

  bool running_ = true;
  std::thread scanner_;
};
