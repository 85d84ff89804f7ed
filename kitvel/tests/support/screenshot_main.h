// Screenshot programs: each source registers the windows it wants photographed; the program
// (run by scripts/screenshots under Xvfb) shows them one at a time and writes one PNG per
// window to the folder given as its argument. UI thread.
//
//   VY_SCREENSHOT(login_button) {
//     auto* window = new QWidget;   // shown by the runner unless the maker shows it
//     ...
//     return window;
//   }
//
// The picture covers every top-level window visible after the maker returns (a menu popped
// up over its backdrop, for instance), or the whole screen when the returned window has the
// property kWholeScreen set true (a desktop with its tray); afterwards they are hidden and the
// returned window is deleted with its children.
#pragma once

#include <QWidget>

#include <functional>

namespace screenshots {

using WindowMaker = std::function<QWidget*()>;

inline constexpr char kWholeScreen[] = "vyScreenshotWholeScreen";

struct Registration {
  Registration(const char* name, WindowMaker make);
};

// What the program's own start does to every window (the client's face, say), done once the
// application exists, before the first window is made.
struct Preparation {
  explicit Preparation(std::function<void()> prepare);
};

}  // namespace screenshots

#define VY_SCREENSHOT(name)                                                               \
  static QWidget* vyShot_##name();                                                        \
  static const screenshots::Registration vyShotRegistration_##name(#name, vyShot_##name); \
  static QWidget* vyShot_##name()
