// What the login window's first frame reads, read on a thread of its own while the client makes
// its application and that window, so that the UI thread finds it done:
// - fontconfig's configuration: it parses every file of the system's (some sixty on Debian) and
//   opens its font caches, some 8 ms;
// - the first picture: Qt lists its image format plugins and binds the PNG decoder, some 2 ms;
// - Qt's font database: the fonts listed into it and, for the forms' face, the faces that draw the
//   scripts it lacks looked up, some 5 ms.
// Qt's font database and its image plugins are shared by every thread under their own locks (as
// text and pictures drawn off the UI thread need); the font engines a thread makes stay its own.
// Asked before the thread is done, Qt waits for the lock or reads a configuration of its own, as
// it did before.
//
// Fontconfig reads the environment (HOME, the XDG folders, its own variables) as it goes, which
// nothing may change meanwhile: the reading starts once the client's folders are chosen, and
// whoever changes the environment afterwards waits for its end first (waitForConfiguration).
//
// Threads: made, told and ended on the UI thread; the reading on its own.
#pragma once

#include <future>
#include <thread>

class StartReadAhead {
 public:
  StartReadAhead() = default;
  // Ends the thread, once its reading is done (at once past the configuration without an
  // application). Before the application goes: the thread may be in Qt's font database.
  ~StartReadAhead();
  StartReadAhead(const StartReadAhead&) = delete;
  StartReadAhead& operator=(const StartReadAhead&) = delete;

  // Starts the thread on fontconfig's configuration (once; later calls do nothing).
  void readConfiguration();
  // Until the configuration is read (at once when it never started).
  void waitForConfiguration();
  // The application exists, with the forms' face set: the thread reads the picture and fills
  // Qt's font database next.
  void applicationMade();

 private:
  std::promise<void> read_;
  std::shared_future<void> readDone_;
  std::promise<bool> made_;
  bool madeTold_ = false;
  std::thread reader_;
};
