// The media engine started once a process, and where its connection events go.
//
// Threads: instance, init and destroy on the media thread; the engine calls the event callback
// on one of its own threads, and the observer's onMediaEvent runs there.
#pragma once

#include <QObject>

// One event of the media connection as the engine reports it. Every event is a lost
// connection: the client reads neither number.
struct MediaEvent {
  int event = 0;
  int detail = 0;
};

// Receives the engine's events.
class IMediaObserver : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // On an engine thread; returns the event.
  virtual const MediaEvent* onMediaEvent(const MediaEvent* event) = 0;
  virtual void onMediaData(int, int, int) = 0;
};

class MediaEngine {
 public:
  // The process's engine: the first call makes it with its observer; every call starts it
  // unless it runs, so a failed start is tried again by the next caller (the next room). Later
  // calls return it whatever observer they pass.
  static MediaEngine* instance(IMediaObserver* observer);
  explicit MediaEngine(IMediaObserver* observer);

  // Starts the engine (informational log level) with the event callback; true on success.
  bool init();
  // init unless the engine already runs; true when it runs.
  bool start();
  // Releases the engine's network client; once, at the end of the process (media_end.h).
  void destroy();

 private:
  static void onEngineEvent(void* context, int event, int detail);

  IMediaObserver* const observer_;
  bool started_ = false;
};
