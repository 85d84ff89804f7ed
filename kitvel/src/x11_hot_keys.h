// The desktop's global keys on X11: keys grabbed on the root window with every lock variant
// (Caps Lock, Num Lock), one native event filter, and a reference-counted registry of the
// shortcuts listening to each key. UI thread.
#pragma once

#include <QKeySequence>

#include <cstdint>
#include <map>
#include <vector>

class GlobalShortcut;

namespace kitvel {

class X11HotKeys {
 public:
  static X11HotKeys& instance();

  // Adds the listener to the key, grabbing it first when nobody in the process holds it;
  // false (and nothing held) when the desktop refuses.
  bool add(GlobalShortcut* listener, const QKeySequence& key);
  // Removes the listener from the key; the last listener releases the grab.
  void remove(GlobalShortcut* listener, const QKeySequence& key);

  // A key press from the X server: wakes the listeners of the key, queued. True when handled.
  bool keyPressed(uint8_t keycode, uint16_t state);

 private:
  struct Grab {
    uint8_t keycode;
    uint16_t modifiers;
    bool operator<(const Grab& other) const {
      return keycode != other.keycode ? keycode < other.keycode : modifiers < other.modifiers;
    }
  };

  X11HotKeys() = default;
  bool resolve(const QKeySequence& key, Grab* grab) const;
  bool grab(const Grab& grab);
  void ungrab(const Grab& grab);
  uint16_t numLockMask() const;
  void installFilter();

  std::map<Grab, std::vector<GlobalShortcut*>> listeners_;
  bool filterInstalled_ = false;
};

}  // namespace kitvel
