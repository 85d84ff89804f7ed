// The window the user works in after signing in: a narrow frameless panel (285 x 600, resized
// at its borders) with the head (own card, state, channel search), the body (four tab pages) and
// the bottom bar, in the skin's background colour. Where the desktop has a tray, a tray icon
// shows the own state (pictures and tooltips of states 0 to 5) and carries the main menu; its
// click, and the hub's showMainPanel, bring the panel back. Minimising hides the panel into the
// tray, or minimises it where there is no tray. Closing it, by the head's button or by the window
// manager, asks the host once (sig_closeVy); the panel deletes itself when closed, so the host
// holds it in a QPointer. UI thread.
#pragma once

#include "dorvant/records/im_records.h"
#include "dorvant/records/skin_data.h"
#include "fronvel/fronvel_export.h"
#include "kitvel/move_and_zoom_widget.h"

#include <QSystemTrayIcon>
#include <QVariant>

class MainBody;
class MainBottom;
class MainHead;
class VyMenu;

class FRONVEL_EXPORT VyMainPanel : public MoveAndZoomWidget {
  Q_OBJECT
 public:
  explicit VyMainPanel(QWidget* parent = nullptr);

  void setLoginState(OnlineState state);
  void getCurUserInfo();

  MainHead* head() const { return head_; }
  MainBody* body() const { return body_; }
  MainBottom* bottom() const { return bottom_; }
  // Null where the desktop has no tray.
  QSystemTrayIcon* trayIcon() const { return trayIcon_; }
  VyMenu* trayMenu() const { return trayMenu_; }
  int loginState() const { return loginState_; }
  // The tray's picture and tooltip of a state 0 to 5; empty for the others.
  static QString trayPicture(int state);
  static QString trayTooltip(int state);

 signals:
  void sig_closeVy();
  void sigUpdateVy();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void slot_loginState(OnlineState onlineState);
  void slot_trayIconActivated(QSystemTrayIcon::ActivationReason activationReason);
  void slot_skinChanged(QVariant vskindata);
  void slot_showMainPanel();
  void slot_minimise();
  void askToClose();

 private:
  void setSkinData(const SkinData& skin);

  MainHead* head_;
  MainBody* body_;
  MainBottom* bottom_;
  QSystemTrayIcon* trayIcon_ = nullptr;
  VyMenu* trayMenu_ = nullptr;
  int loginState_ = Online;
  bool closeAsked_ = false;
};
