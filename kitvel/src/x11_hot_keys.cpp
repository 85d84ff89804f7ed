/*
 * Turns a Qt key sequence into an X keycode and modifier mask, grabs that pair on the root window
 * through xcb, and passes matching presses to the shortcuts registered for it. Registration and
 * release both go through resolve(), so the pair is the key that joins them to dispatch. The first
 * listener of a pair takes the grab, later ones join its list, and the last to leave gives it
 * back. Presses arrive through a native event filter installed after the first successful grab,
 * and the lock bits are stripped before the lookup.
 */
#include "x11_hot_keys.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QX11Info>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "gearbin/logger.h"
#include "kitvel/global_shortcut.h"

namespace kitvel {

namespace {

// The bits that tell one hot key from another; lock bits are left out. Control pressed with Caps
// Lock and Mod2 on arrives as state 0x16 and is looked up as 0x04.
constexpr uint16_t kModifierMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
constexpr uint8_t kBadAccess = 10;
constexpr uint32_t kNumLockKeysym = 0xff7f;

// X keysyms of the Qt keys a hot key may use; letters and digits are their Latin-1 codes.
uint32_t keysymOf(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35) return 0xffbe + (qtKey - Qt::Key_F1);
  // Qt letter codes are upper case while the unshifted keysym is lower case: Key_A (0x41) becomes
  // 0x61. Shift travels in the modifier mask instead.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'a' + (qtKey - Qt::Key_A);
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Space) return static_cast<uint32_t>(qtKey);
  static const std::pair<int, uint32_t> special[] = {
      {Qt::Key_Escape, 0xff1b},   {Qt::Key_Tab, 0xff09},    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Return, 0xff0d},
      {Qt::Key_Enter, 0xff8d},    {Qt::Key_Insert, 0xff63}, {Qt::Key_Delete, 0xffff},    {Qt::Key_Pause, 0xff13},
      {Qt::Key_Print, 0xff61},    {Qt::Key_Home, 0xff50},   {Qt::Key_End, 0xff57},       {Qt::Key_Left, 0xff51},
      {Qt::Key_Up, 0xff52},       {Qt::Key_Right, 0xff53},  {Qt::Key_Down, 0xff54},      {Qt::Key_PageUp, 0xff55},
      {Qt::Key_PageDown, 0xff56},
  };
  for (const auto& [key, keysym] : special) {
    if (key == qtKey) return keysym;
  }
  // Zero marks a key without a mapping here; resolve() refuses it.
  return 0;
}

uint16_t modifiersOf(int chord) {
  uint16_t mask = 0;
  if (chord & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
  if (chord & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
  if (chord & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
  if (chord & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
  return mask;
}

// Only the first keycode that carries the keysym is used. Zero means none, which cannot clash with
// a real key because X keycodes start at 8.
uint8_t keycodeOf(uint32_t keysym) {
  std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t*)> symbols(
      xcb_key_symbols_alloc(QX11Info::connection()), xcb_key_symbols_free);
  if (!symbols) return 0;
  std::unique_ptr<xcb_keycode_t, void (*)(void*)> codes(xcb_key_symbols_get_keycode(symbols.get(), keysym), std::free);
  return codes ? *codes : 0;
}

class KeyPressFilter final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events sent through SendEvent, so it is masked off before the type is
    // compared.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    auto* press = static_cast<xcb_key_press_event_t*>(message);
    return X11HotKeys::instance().keyPressed(press->detail, press->state);
  }
};

}  // namespace

X11HotKeys& X11HotKeys::instance() {
  static X11HotKeys registry;
  return registry;
}

bool X11HotKeys::add(GlobalShortcut* listener, const QKeySequence& key) {
  Grab wanted{};
  if (!resolve(key, &wanted)) {
    Logger::instance()->LogError(QStringLiteral("global hot key %1 refused: no such key here").arg(key.toString()));
    return false;
  }
  auto found = listeners_.find(wanted);
  if (found == listeners_.end()) {
    // The grab comes before the map entry: an empty list left by a refused key would look to the
    // next add() like a key already held.
    if (!grab(wanted)) {
      Logger::instance()->LogError(
          QStringLiteral("global hot key %1 refused: another program holds it").arg(key.toString()));
      return false;
    }
    installFilter();
    found = listeners_.emplace(wanted, std::vector<GlobalShortcut*>()).first;
  }
  // A listener added twice to one key is listed twice and woken twice per press; a single remove()
  // takes out both entries.
  found->second.push_back(listener);
  return true;
}

void X11HotKeys::remove(GlobalShortcut* listener, const QKeySequence& key) {
  Grab held{};
  if (!resolve(key, &held)) return;
  const auto found = listeners_.find(held);
  if (found == listeners_.end()) return;
  auto& list = found->second;
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
  if (!list.empty()) return;
  listeners_.erase(found);
  ungrab(held);
}

bool X11HotKeys::keyPressed(uint8_t keycode, uint16_t state) {
  const auto found = listeners_.find(Grab{keycode, static_cast<uint16_t>(state & kModifierMask)});
  if (found == listeners_.end()) return false;
  for (GlobalShortcut* listener : found->second) {
    // Queued, so slots run after this loop has ended and may call add() or remove() without
    // changing the list being walked. The listener is also the context object, so Qt drops the
    // call if it is destroyed first.
    QMetaObject::invokeMethod(
        listener, [listener] { emit listener->activated(); }, Qt::QueuedConnection);
  }
  return true;
}

bool X11HotKeys::resolve(const QKeySequence& key, Grab* grab) const {
  if (key.isEmpty()) return false;
  // Only the first chord counts: "Ctrl+K, Ctrl+C" registers Ctrl+K. The integer holds the key code
  // in its low bits and the modifiers above them.
  const int chord = key[0];
  const uint32_t keysym = keysymOf(chord & ~Qt::KeyboardModifierMask);
  if (keysym == 0) return false;
  grab->keycode = keycodeOf(keysym);
  grab->modifiers = modifiersOf(chord);
  return grab->keycode != 0;
}

// The key with each combination of Caps Lock and Num Lock, so that the locks never hide it;
// when the server refuses any of them, the ones taken are given back.
bool X11HotKeys::grab(const Grab& grab) {
  xcb_connection_t* connection = QX11Info::connection();
  const uint16_t numLock = numLockMask();
  const uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, numLock, static_cast<uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
  std::vector<uint16_t> taken;
  for (const uint16_t variant : variants) {
    const uint16_t modifiers = grab.modifiers | variant;
    // Without a Num Lock bit numLock is 0 and the four variants shrink to two, so repeats are
    // skipped.
    if (std::find(taken.begin(), taken.end(), modifiers) != taken.end()) continue;
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, QX11Info::appRootWindow(), modifiers,
                                                          grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    std::unique_ptr<xcb_generic_error_t, void (*)(void*)> error(xcb_request_check(connection, cookie), std::free);
    if (error) {
      // BadAccess means another client holds the key, which add() already logs; other errors would
      // otherwise go unnamed.
      if (error->error_code != kBadAccess) {
        Logger::instance()->LogError(
            QStringLiteral("global hot key grab failed with X error %1").arg(error->error_code));
      }
      for (const uint16_t undo : taken) xcb_ungrab_key(connection, grab.keycode, QX11Info::appRootWindow(), undo);
      xcb_flush(connection);
      return false;
    }
    taken.push_back(modifiers);
  }
  return true;
}

// Repeated variants need no filtering here, since X ignores the release of a key that is not
// grabbed.
void X11HotKeys::ungrab(const Grab& grab) {
  xcb_connection_t* connection = QX11Info::connection();
  const uint16_t numLock = numLockMask();
  for (const uint16_t variant :
       {uint16_t(0), uint16_t(XCB_MOD_MASK_LOCK), numLock, uint16_t(XCB_MOD_MASK_LOCK | numLock)}) {
    xcb_ungrab_key(connection, grab.keycode, QX11Info::appRootWindow(), grab.modifiers | variant);
  }
  xcb_flush(connection);
}

// The modifier bit the server maps Num Lock to, read from its modifier map.
uint16_t X11HotKeys::numLockMask() const {
  xcb_connection_t* connection = QX11Info::connection();
  const uint8_t numLockCode = keycodeOf(kNumLockKeysym);
  if (numLockCode == 0) return 0;
  std::unique_ptr<xcb_get_modifier_mapping_reply_t, void (*)(void*)> reply(
      xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), std::free);
  if (!reply) return 0;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
  const int perModifier = reply->keycodes_per_modifier;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int i = 0; i < perModifier; ++i) {
      // The map holds eight rows of perModifier keycodes, from Shift, Lock and Control to Mod5. A
      // match in row 4 gives 1 << 4 = 0x10, the Mod2 bit.
      if (codes[modifier * perModifier + i] == numLockCode) return static_cast<uint16_t>(1u << modifier);
    }
  }
  return 0;
}

void X11HotKeys::installFilter() {
  if (filterInstalled_) return;
  // Static because Qt keeps only the pointer, so the filter must outlive this call.
  static KeyPressFilter filter;
  QCoreApplication::instance()->installNativeEventFilter(&filter);
  filterInstalled_ = true;
}

}  // namespace kitvel
