// A stand-in for the media engine under the media wrappers: while one exists it is the table
// engineCalls() gives. Each Vy_* call is kept as one line of its name and arguments, handles
// written "#N" (the N-th handle it gave), windows and pointers in hex, texts in quotes:
//
//   Vy_playerCreate 10001 3 0x10 0x10 0x0 "vy:speaker:0"
//   Vy_playerStart #1
//
// Results are scripted per function or per call line (0 unless set); a creator with a non-zero result gives no
// handle. The device lists give scripted names, and may write fewer than they count (a device
// gone between the two calls). The event callback given to Vy_init can be fired from a thread
// of its own, as the engine's network client calls it.
//
// Threads: every member from any thread; one engine at a time, which lets every held call go
// before it is destroyed.
#pragma once

#include <chrono>
#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine_calls.h"

class RecordingEngine {
 public:
  enum class Devices { Capture, Playback, Cameras };

  RecordingEngine();
  ~RecordingEngine();
  RecordingEngine(const RecordingEngine&) = delete;
  RecordingEngine& operator=(const RecordingEngine&) = delete;

  // call: a function ("Vy_playerStart"), or one whole call line ("Vy_playerStart #2"), which
  // wins over its function's result.
  void setResult(const std::string& call, int result);
  std::vector<std::string> calls() const;
  // The calls of one function.
  int count(const std::string& function) const;
  void clearCalls();
  // Forgets the calls and the scripted results, and numbers handles from #1 again (the test's
  // earlier handles must be gone).
  void startOver();

  // Calls of function (a device list too) wait, once recorded, until it is let go: a media
  // server that does not answer, a device that does not return. Their results are read when
  // they go on. letGo with no function lets every one go (as the engine's end does).
  void hold(const std::string& function);
  void letGo(const std::string& function = {});
  // Waits until function was called count times (since the calls were last cleared).
  bool waitForCalls(const std::string& function, int count, std::chrono::milliseconds limit = std::chrono::seconds(20));

  // written: how many names the call with buffers writes at most.
  void setDevices(Devices kind, std::vector<std::string> names, int written = INT_MAX);

  // Fires the event callback given to Vy_init on another thread and waits for it; false when
  // Vy_init was not called.
  bool fireEventFromAnotherThread(int event, int detail);
  // The callbacks given to the last Vy_groupChatCreate.
  Vy_RequestTalkCallback requestTalk() const;
  Vy_TalkEndedCallback talkEnded() const;

  // For the table's functions.
  static RecordingEngine& current();
  int record(const std::string& line, const std::string& function);
  void* newHandle();
  std::string handle(const void* handle) const;
  int listDevices(Devices kind, const char* function, char** names, int maxCount, int nameSize);
  // The first speaker name, as the engine's default speaker.
  int defaultSpeaker(char* name, int nameSize);
  void keepInit(Vy_EventCallback callback, void* context);
  void keepGroupCallbacks(Vy_RequestTalkCallback mayTalk, Vy_TalkEndedCallback ended);

 private:
  struct List {
    std::vector<std::string> names;
    int written = INT_MAX;
  };

  int countLocked(const std::string& function) const;

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::set<std::string> held_;
  std::vector<std::string> calls_;
  std::map<std::string, int> results_;
  std::map<Devices, List> devices_;
  std::vector<char> handles_ = std::vector<char>(256);
  int handlesGiven_ = 0;
  Vy_EventCallback event_ = nullptr;
  void* eventContext_ = nullptr;
  Vy_RequestTalkCallback requestTalk_ = nullptr;
  Vy_TalkEndedCallback talkEnded_ = nullptr;
};
