/*
 * Keeps a top-level X11 window off the task bar by adding an atom to its _NET_WM_STATE property on
 * each show. keepOffTheTaskbar attaches an event filter, and the filter does the work when the
 * show event arrives, so it must be attached before the window is shown to count for that show.
 */
#include "kitvel/taskbar_entry.h"

#include <xcb/xcb.h>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QX11Info>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kitvel {

namespace {

using Reply = std::unique_ptr<void, void (*)(void*)>;

// Waits for a round trip to the server. The 0 asks for the atom to be created if it does not
// exist, so XCB_ATOM_NONE comes back only when the request fails.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  Reply reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
      std::free);
  return reply ? static_cast<xcb_intern_atom_reply_t*>(reply.get())->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Adds the state to the window's _NET_WM_STATE, which the toolkit merges with its own at the map.
void markSkipTaskbar(xcb_window_t window) {
  xcb_connection_t* connection = QX11Info::connection();
  const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
  const xcb_atom_t skip = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
  // The length counts 4-byte units, so up to 1024 atoms are read.
  Reply reply(xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024),
                                     nullptr),
              std::free);
  std::vector<xcb_atom_t> states;
  // A property that is not set yet has format 0, which leaves the list empty.
  if (auto* got = static_cast<xcb_get_property_reply_t*>(reply.get()); got && got->format == 32) {
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(got));
    // The value length is in bytes: 8 bytes make two atoms.
    states.assign(values, values + xcb_get_property_value_length(got) / int(sizeof(xcb_atom_t)));
  }
  // A window shown again may still carry the atom; it is not added twice.
  for (xcb_atom_t s : states)
    if (s == skip) return;
  states.push_back(skip);
  // Replaces the whole property, which is why the states already there were read first.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                      states.data());
}

// The show event comes before the window maps, while the window manager does not look yet.
class SkipTaskbarOnShow final : public QObject {
 public:
  // The window is the parent, so the filter is deleted with it.
  explicit SkipTaskbarOnShow(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent())
      markSkipTaskbar(xcb_window_t(static_cast<QWidget*>(watched)->winId()));
    // The window still has to handle its own show event.
    return false;
  }
};

}  // namespace

// Does nothing for child widgets or on platforms other than xcb, where there is no X11 connection
// to use.
void keepOffTheTaskbar(QWidget* window) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb") || !window->isWindow()) return;
  new SkipTaskbarOnShow(window);
}

}  // namespace kitvel
