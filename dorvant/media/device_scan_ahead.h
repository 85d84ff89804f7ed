// The engine's sound device lists scanned ahead, on a thread of their own, when the agents
// start. A scan pauses (about 500 ms a list) and the engine keeps each list until the devices
// change. The speakers come first, for the first room's players; until the microphones are known
// too the room does without them rather than wait on the agent thread (its group chat's speaker
// is made, and the views get the lists, once the scan ended).
//
// Threads: start on the thread that makes the agents; the rest on home, the agent thread.
#pragma once

#include <QObject>

#include <thread>

class QThread;

class DeviceScanAhead : public QObject {
  Q_OBJECT
 public:
  // The process's scan; null when none was started (the lists are then scanned when asked).
  static DeviceScanAhead* instance();
  static void start(QThread* home);

  // Whether the scan still runs: a list asked now would wait for it.
  bool running() const { return running_; }
  // Waits for the scan (the end of the process).
  void join();

 signals:
  // The scan ended: the lists are known.
  void sig_scanned();

 private:
  DeviceScanAhead() = default;

  bool running_ = true;
  std::thread scanner_;
};
