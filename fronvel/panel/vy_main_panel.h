// The window the user works in after signing in: a narrow frameless panel (285 x 600, resized
// at its borders) with the head (own card, state, channel search), the body (four tab pages) and
// the bottom bar, in the skin's background colour. Where the desktop has a tray, a tray icon
// shows the own state (pictures and tooltips of states 0 to 5) and carries the main menu; its
// click opens the oldest waiting notice, then brings the panel back, as the hub's showMainPanel
// does. Minimising hides the panel into the tray, or minimises it where there is no tray.
// Closing it, by the head's button or by the window manager, asks the host once (sig_closeVy);
// the panel deletes itself when closed, so the host holds it in a QPointer.
//
// Every received message comes through here. A friend's goes to his chat window: one shown is
// brought to the front, else the window is made or kept hidden and a tray notice waits; while
// the own state is away, busy or in game the window answers automatically. A group's goes to
// the group's window when there is one, else waits as a notice only. While notices wait the tray
// flashes their picture every 675 ms and the notice box shows above the icon as long as the
// pointer rests on the icon or the box; without a tray a button of the bottom bar counts them
// and opens the box. A hidden chat window of the id with all bits set stands
// until the first notice is queued, so the chat windows' machinery is warm before one is needed.
// Three global hot keys (show the panel, show the hall, take a screenshot) come from the user's
// settings and from the settings window. UI thread.
#pragma once

#include "dorvant/records/group_records.h"
#include "dorvant/records/im_records.h"
#include "dorvant/records/skin_data.h"
#include "fronvel/fronvel_export.h"
#include "kitvel/move_and_zoom_widget.h"
#include "kitvel/vy_sound.h"

#include <QHash>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QVariant>

#include <functional>

class GlobalShortcut;
class MainBody;
class MainBottom;
class MainHead;
class EngineSound;
class QTimer;
class TipMsgBox;
class VyMenu;

// What the panel takes from the desktop: whether there is a tray, where the tray icon sits and
// where the pointer is (each flash tick places the notice box by them), and how a notice sound
// plays. The defaults are the desktop's own; tests give theirs.
struct FRONVEL_EXPORT PanelDesktop {
  bool tray = QSystemTrayIcon::isSystemTrayAvailable();
  std::function<QRect(const QSystemTrayIcon&)> trayRect = [](const QSystemTrayIcon& icon) { return icon.geometry(); };
  std::function<QPoint()> pointer;  // QCursor::pos() when empty
  VySound::Player player;           // the media engine's speaker (EngineSound) when empty
};

class FRONVEL_EXPORT VyMainPanel : public MoveAndZoomWidget {
  Q_OBJECT
 public:
  explicit VyMainPanel(QWidget* parent = nullptr, PanelDesktop desktop = PanelDesktop());
  ~VyMainPanel() override;

  // The id of the hidden chat window that stands until the first notice.
  static constexpr quint64 kStandInChatId = ~quint64(0);

  void setLoginState(OnlineState state);
  void getCurUserInfo();
  // A friend's message arrived (the sender keyed by friendInfo's id).
  void recvFriendMsg(const Vy_RecvMsgData& msg, const Vy_FriendBaseInfoData& friendInfo);
  // A group's message arrived.
  void recvGroupMessage(RecvGroupMessage_UI msg);

  MainHead* head() const { return head_; }
  MainBody* body() const { return body_; }
  MainBottom* bottom() const { return bottom_; }
  // Null where the desktop has no tray.
  QSystemTrayIcon* trayIcon() const { return trayIcon_; }
  VyMenu* trayMenu() const { return trayMenu_; }
  int loginState() const { return loginState_; }
  bool isFlashing() const;
  // The hot keys as set; null until first set.
  GlobalShortcut* popMainShortcut() const { return popMainShortcut_; }
  GlobalShortcut* popHallShortcut() const { return popHallShortcut_; }
  GlobalShortcut* cutScreenShortcut() const { return cutScreenShortcut_; }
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
  void slot_StartTimer(QPixmap pixmap, int soundType);
  void slot_StopTimer();
  void changeico();
  void slot_showMainPanel();
  void slot_popMain(QString hotKey);
  void slot_popHall(QString hotKey);
  void slot_shortCutScreen(QString hotKey);
  void slot_openHall();
  void slot_curScreen();
  void slot_recvFriendMsg(Vy_RecvMsgData msg);
  void slot_recvGroupMsg(RecvGroupMessage_UI msg);
  void slot_minimise();
  void askToClose();

 private:
  void init();
  void initConnect();
  void setSkinData(const SkinData& skin);
  bool answersAutomatically() const;
  // Makes the hot key on first use, then gives it the key.
  void setHotKey(GlobalShortcut*& shortcut, const QString& hotKey, void (VyMainPanel::*activated)());
  void closeStandInChat();
  // Without a tray the bottom bar's button tells what waits and opens the notice box.
  void showWaitingOnBar();
  void toggleNoticeBox();

  PanelDesktop desktop_;
  MainHead* head_;
  MainBody* body_;
  MainBottom* bottom_;
  QSystemTrayIcon* trayIcon_ = nullptr;
  VyMenu* trayMenu_ = nullptr;
  TipMsgBox* tipMsgBox_ = nullptr;
  QTimer* flashTimer_ = nullptr;
  QPixmap flashPixmap_;
  EngineSound* engineSound_;  // plays the notice sounds unless the desktop gave a player
  VySound sound_;
  bool flashBlank_ = false;
  int loginState_ = Online;
  bool closeAsked_ = false;
  GlobalShortcut* popMainShortcut_ = nullptr;
  GlobalShortcut* popHallShortcut_ = nullptr;
  GlobalShortcut* cutScreenShortcut_ = nullptr;
  QHash<const GlobalShortcut*, QString> refusedHotKeys_;  // the key each one could not take
};
