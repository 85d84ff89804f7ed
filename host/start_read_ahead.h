// The desktop's font configuration read on a thread of its own while the client makes its login
// window. The first text the window lays out needs it, and reading it (fontconfig parses every
// file of the system's configuration, some sixty on Debian, and opens its font caches) held the
// UI thread some 8 ms of its start. Qt's font database then finds it read; asked before the
// reading is done, it reads one of its own, as it did before.
//
// Fontconfig reads the environment (HOME, the XDG folders, its own variables) as it goes, which
// nothing may change meanwhile: the reading starts once the client's folders are chosen and its
// application object is made, with the environment the client keeps.
//
// Threads: made and ended on the UI thread; the reading on its own.
#pragma once

#include <thread>

class FontConfigAhead {
 public:
  FontConfigAhead();
  // Waits for the reading (long done by the time the client quits).
  ~FontConfigAhead();
  FontConfigAhead(const FontConfigAhead&) = delete;
  FontConfigAhead& operator=(const FontConfigAhead&) = delete;

 private:
  std::thread reader_;
};
