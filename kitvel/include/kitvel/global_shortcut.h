// A hot key that works anywhere on the desktop: while set, pressing it emits activated(),
// queued, whatever window has the focus. Only the X11 (xcb) platform offers such keys;
// elsewhere setShortcut refuses. UI thread.
#pragma once

#include <QKeySequence>
#include <QObject>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT GlobalShortcut : public QObject {
  Q_OBJECT

 public:
  explicit GlobalShortcut(QObject* parent = nullptr);
  ~GlobalShortcut() override;

  // Replaces the key (its first chord): releases the old one, then takes the new one from the
  // desktop. False when the desktop refuses it (another program holds it, the platform has no
  // global keys, the key is unknown); the shortcut is then unset. An empty key only releases.
  bool setShortcut(const QKeySequence& key);
  QKeySequence shortcut() const { return key_; }

 signals:
  void activated();

 private:
  QKeySequence key_;
};

// The name the windows of the client use.
using QxtGlobalShortcut = GlobalShortcut;
