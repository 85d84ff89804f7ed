/*
 * Holds at most one global hot key per object through the shared X11HotKeys, and gives it up on
 * destruction by setting an empty key.
 */
#include "kitvel/global_shortcut.h"

#include <QGuiApplication>

#include "gearbin/logger.h"
#include "x11_hot_keys.h"

namespace {

bool onX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

}  // namespace

GlobalShortcut::GlobalShortcut(QObject* parent) : QObject(parent) {}

GlobalShortcut::~GlobalShortcut() { setShortcut(QKeySequence()); }

// The old key is released first, so a refused new one leaves none held. An empty key only releases
// and counts as success.
bool GlobalShortcut::setShortcut(const QKeySequence& key) {
  if (!key_.isEmpty()) kitvel::X11HotKeys::instance().remove(this, key_);
  key_ = QKeySequence();
  if (key.isEmpty()) return true;
  if (!onX11()) {
    Logger::instance()->LogError(QStringLiteral("global hot key %1 refused: the %2 platform has no global keys")
                                     .arg(key.toString(), QGuiApplication::platformName()));
    return false;
  }
  if (!kitvel::X11HotKeys::instance().add(this, key)) return false;
  key_ = key;
  return true;
}
