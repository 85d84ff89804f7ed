// The main menu's view: a version check. The answer reaches the login agent, which tells the
// login view (sig_showLoginWindow) when no update is due. UI thread.
#pragma once

#include "paneva/paneva_export.h"

#include <QObject>

class PANEVA_EXPORT VyMenuView : public QObject {
  Q_OBJECT
 public:
  explicit VyMenuView(QObject* parent = nullptr);
  ~VyMenuView() override;

  void checkVersion(bool isShowHint);
};

// The room microphone area's view: nothing of its own yet.
class PANEVA_EXPORT RoomMicView : public QObject {
  Q_OBJECT
 public:
  explicit RoomMicView(QObject* parent = nullptr);
  ~RoomMicView() override;
};
