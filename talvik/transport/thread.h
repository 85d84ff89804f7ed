// A joinable worker thread whose body is the virtual Run.
#pragma once

#include <thread>

namespace vybase {

class Thread {
 public:
  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // Waits for the thread. A derived class must Join in its own destructor: by the time
  // this one runs, the derived part that Run uses is gone.
  virtual ~Thread();

  // Controlling thread. Starts Run on a new thread; -1 when it is running already or the
  // system refused a thread.
  int Start();
  // Controlling thread. Waits without limit for Run to return; nothing when not running.
  void Join();
  bool running() const { return running_; }

  // The Thread whose body the calling thread runs, or nullptr on any other thread.
  static Thread* Current();

 protected:
  // The new thread.
  virtual void Run() {}

 private:
  std::thread thread_;
  bool running_ = false;
};

}  // namespace vybase
