/*
 * Assembles the signed-in window and joins it to the tray, the notice queue, the hot keys and the
 * skin. The constructor builds the three parts, init makes the tray, timer and hot keys, and
 * initConnect wires them last, since it needs those objects to exist. Messages enter through
 * recvFriendMsg and recvGroupMessage, which fill a chat window or queue a notice at
 * SystemTrayManager; the manager's signals later come back to the recv slots and the timer slots.
 * A null trayIcon_ marks a desktop without a tray and switches notices to the bottom bar's button.
 */
#include "fronvel/panel/vy_main_panel.h"

#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/chat/engine_sound.h"
#include "fronvel/chat/group_chat_main.h"
#include "fronvel/chat/group_chat_main_mgr.h"
#include "fronvel/login/online_state.h"
#include "fronvel/panel/main_body.h"
#include "fronvel/panel/main_head.h"
#include "fronvel/panel/vy_menu.h"
#include "gearbin/user_settings_ini.h"
#include "glimra/system_setting_widget.h"
#include "glimra/system_tray_manager.h"
#include "glimra/tip_msg_box.h"
#include "kitvel/full_screen_label.h"
#include "kitvel/global_shortcut.h"
#include "poolrix/shared_view_fun.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/skin_view.h"

#include <QCloseEvent>
#include <QCursor>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// In milliseconds. A tick shows either the blank icon or the picture, so a full blink takes two
// ticks, 1350 ms.
constexpr int kFlashInterval = 675;
}  // namespace

// The state is the index into the table, so the order of the names is fixed: state 3 gives
// ":/trayPic/Resources/trayPic/icon_busy.png".
QString VyMainPanel::trayPicture(int state) {
  static const char* const pictures[] = {"icon_online.png", "icon_hide.png", "icon_leave.png",
                                         "icon_busy.png",   "icon_game.png", "icon_offline.png"};
  // Must come before the table is read. slot_loginState takes the empty result to mean that the
  // icon stays as it is.
  if (state < 0 || state > kOfflineState) return QString();
  return QStringLiteral(":/trayPic/Resources/trayPic/") + QLatin1String(pictures[state]);
}

QString VyMainPanel::trayTooltip(int state) {
  if (state == kOfflineState) return QStringLiteral("离线");
  return onlinestate::label(state);
}

// Members are initialised in the order the header declares them, so desktop_ is filled before
// sound_ reads its player. Without a given player the lambda reaches engineSound_ through the
// panel, at the moment a sound is played.
VyMainPanel::VyMainPanel(QWidget* parent, PanelDesktop desktop)
    : MoveAndZoomWidget(parent),
      desktop_(std::move(desktop)),
      engineSound_(new EngineSound(this)),
      sound_(
          nullptr, desktop_.player ? desktop_.player : [this](const QString& file) { engineSound_->play(file); }) {
  setObjectName(QStringLiteral("VyMainPanel"));
  setWindowTitle(QStringLiteral("VyMainPanel"));
  resize(285, 600);
  setMinimumWidth(284);
  setMaximumWidth(700);
  // The selector names the class, so the colour is not handed to the child widgets. setSkinData
  // replaces the whole sheet once there is a skin.
  setStyleSheet(QStringLiteral("VyMainPanel\n{\n    background-color:#b16b90;\n}"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(0);
  // One pixel of the panel's background stays visible as a border. With the head at 156 and the
  // bar at 40, a panel 600 high leaves 600 - 2 - 156 - 40 = 402 pixels for the body.
  layout->setContentsMargins(1, 1, 1, 1);
  head_ = new MainHead(this);
  head_->setObjectName(QStringLiteral("mainHead"));
  head_->setFixedHeight(156);
  body_ = new MainBody(this);
  body_->setObjectName(QStringLiteral("mainBody"));
  bottom_ = new MainBottom(this);
  bottom_->setObjectName(QStringLiteral("mainBottom"));
  bottom_->setFixedHeight(40);
  layout->addWidget(head_);
  layout->addWidget(body_);
  layout->addWidget(bottom_);
  // Runs only after the three parts exist: setHotKey asks the bottom bar for the settings window,
  // and initConnect connects to the head.
  init();
  BuddyChatMainMgr::instance()->open(kStandInChatId, false);
}

// The chat windows belong to their managers and outlive the panel; the hot keys have no parent.
VyMainPanel::~VyMainPanel() {
  // A pointer is null when its hot key was never set. deleteLater leaves the deletion itself to
  // the event loop.
  for (GlobalShortcut* shortcut : {popMainShortcut_, popHallShortcut_, cutScreenShortcut_})
    if (shortcut) shortcut->deleteLater();
}

void VyMainPanel::init() {
  // No taskbar button: the tray (or the window list of a desktop without one) brings it back.
  setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
  // An accepted close deletes the panel, which is why slot_minimise hides it instead of closing
  // it.
  setAttribute(Qt::WA_DeleteOnClose);
  // The skinChanged connection brings later changes only, so the skin already in force is read
  // once here.
  if (SkinView::instance()->hasCurrentSkin()) setSkinData(SkinView::instance()->getCurrentSkin());
  if (desktop_.tray) {
    trayMenu_ = new VyMenu(this, QString());
    trayIcon_ = new QSystemTrayIcon(this);
    // The icon does not take ownership of its context menu; the menu is given the panel as parent
    // instead.
    trayIcon_->setContextMenu(trayMenu_);
    // Gives the icon a picture before it is shown. loginState_ starts as Online, so this call
    // finds no change of state and does not notify the chat manager.
    slot_loginState(Online);
    trayIcon_->show();
  }
  tipMsgBox_ = SystemTrayManager::instance()->getTipMsgBox();
  flashTimer_ = new QTimer(this);
  flashTimer_->setInterval(kFlashInterval);
  const QString popMain = UserSettingsIni::getPopVy();
  const QString popHall = UserSettingsIni::getPopHall();
  const QString cutScreen = UserSettingsIni::getCutScreen();
  // An empty setting makes no shortcut object at all, so the matching accessor stays null.
  if (!popMain.isEmpty()) slot_popMain(popMain);
  if (!popHall.isEmpty()) slot_popHall(popHall);
  if (!cutScreen.isEmpty()) slot_shortCutScreen(cutScreen);
  initConnect();
}

void VyMainPanel::initConnect() {
  connect(head_, &MainHead::sig_closeVy, this, &VyMainPanel::askToClose);
  connect(head_, &MainHead::sig_minVy, this, &VyMainPanel::slot_minimise);
  connect(head_, &MainHead::sig_loginState, this, &VyMainPanel::slot_loginState);
  if (trayIcon_) {
    connect(trayIcon_, &QSystemTrayIcon::activated, this, &VyMainPanel::slot_trayIconActivated);
    connect(trayMenu_, &VyMenu::sigUpdateVy, this, &VyMainPanel::sigUpdateVy);
  }
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  connect(hub, &SharedViewSigSender::skinChanged, this, &VyMainPanel::slot_skinChanged);
  connect(hub, &SharedViewSigSender::showMainPanel, this, &VyMainPanel::slot_showMainPanel);
  SystemTrayManager* tray = SystemTrayManager::instance();
  connect(tray, &SystemTrayManager::sigStartTimer, this, &VyMainPanel::slot_StartTimer);
  connect(tray, &SystemTrayManager::sigStopTimer, this, &VyMainPanel::slot_StopTimer);
  connect(tray, &SystemTrayManager::sig_recvFriendMsg, this, &VyMainPanel::slot_recvFriendMsg);
  connect(tray, &SystemTrayManager::sig_recvGroupMsg, this, &VyMainPanel::slot_recvGroupMsg);
  connect(flashTimer_, &QTimer::timeout, this, &VyMainPanel::changeico);
  // Without a tray changeico returns at once, so the bar's button takes over showing what waits.
  // The timer slots are still connected, and the notice sound still plays.
  if (!trayIcon_) {
    connect(tray, &SystemTrayManager::sig_waitingChanged, this, &VyMainPanel::showWaitingOnBar);
    connect(bottom_->noticeButton(), &QPushButton::clicked, this, &VyMainPanel::toggleNoticeBox);
  }
  connect(hub, &SharedViewSigSender::sig_popMain, this, &VyMainPanel::slot_popMain);
  connect(hub, &SharedViewSigSender::sig_popHall, this, &VyMainPanel::slot_popHall);
  connect(hub, &SharedViewSigSender::sig_shortCutScreen, this, &VyMainPanel::slot_shortCutScreen);
}

void VyMainPanel::setLoginState(OnlineState state) { head_->setLoginState(state); }

void VyMainPanel::getCurUserInfo() { head_->getCurUserInfo(); }

void VyMainPanel::slot_loginState(OnlineState onlineState) {
  // A friend answered automatically in one state is answered again in the next.
  if (onlineState != loginState_) BuddyChatMainMgr::instance()->slot_ownStateChanged();
  // Stored before the tray is checked: answersAutomatically needs the state on a desktop without a
  // tray too.
  loginState_ = onlineState;
  if (!trayIcon_) return;
  const QString picture = trayPicture(onlineState);
  if (picture.isEmpty()) return;
  trayIcon_->setIcon(QIcon(picture));
  trayIcon_->setToolTip(trayTooltip(onlineState));
}

bool VyMainPanel::answersAutomatically() const {
  return loginState_ == Away || loginState_ == Busy || loginState_ == InGame;
}

// Called for each message that queues a notice; the hasWidget checks turn the calls after the
// first into nothing.
void VyMainPanel::closeStandInChat() {
  BuddyChatMainMgr* chats = BuddyChatMainMgr::instance();
  if (chats->hasWidget(kStandInChatId)) chats->slot_close(kStandInChatId);
  GroupChatMainMgr* groups = GroupChatMainMgr::instance();
  if (groups->hasWidget(kStandInChatId)) groups->slot_close(kStandInChatId);
}

void VyMainPanel::recvFriendMsg(const Vy_RecvMsgData& msg, const Vy_FriendBaseInfoData& friendInfo) {
  BuddyChatMainMgr* chats = BuddyChatMainMgr::instance();
  // Read before open, which may itself show the window. The same flag then decides whether open
  // shows it and whether a notice is queued.
  const quint64 friendId = friendInfo.userId;
  // A minimised window counts as shown: it is restored and brought to the front.
  const bool shown = chats->isWidgetVisible(friendId);
  if (!shown) closeStandInChat();
  BuddyChatMain* window = chats->open(friendId, shown);
  // The window gets the message even while hidden, so opening the notice later only has to show
  // the window.
  window->recvFriendMsg(msg);
  if (answersAutomatically()) window->autoReply();
  if (!shown) SystemTrayManager::instance()->addRecvFriendMsg(msg, friendInfo);
}

// The message is in the window already when it was kept hidden; a window closed since the
// notice was queued gets it now.
void VyMainPanel::slot_recvFriendMsg(Vy_RecvMsgData msg) {
  BuddyChatMainMgr* chats = BuddyChatMainMgr::instance();
  // Read before open makes a missing window; asked afterwards it would be true each time, and a
  // window closed in the meantime would come up without the message.
  const bool existed = chats->hasWidget(msg.fromUserId);
  BuddyChatMain* window = chats->open(msg.fromUserId, true);
  if (!existed) window->recvFriendMsg(msg);
}

void VyMainPanel::recvGroupMessage(RecvGroupMessage_UI msg) {
  GroupChatMainMgr* groups = GroupChatMainMgr::instance();
  // Existence is enough here, unlike for a friend: a hidden group window is opened as well, and no
  // notice is queued.
  if (groups->hasWidget(msg.groupId)) {
    groups->open(msg.groupId, true)->recvGroupMessage(msg);
    return;
  }
  closeStandInChat();
  SystemTrayManager::instance()->addRecvGroupMsg(msg);
}

// recvGroupMessage put a queued message into no window, so it is delivered here without the check
// slot_recvFriendMsg makes.
void VyMainPanel::slot_recvGroupMsg(RecvGroupMessage_UI msg) {
  GroupChatMainMgr::instance()->open(msg.groupId, true)->recvGroupMessage(msg);
}

bool VyMainPanel::isFlashing() const { return flashTimer_->isActive(); }

// Starting a running timer begins its interval again, so a further notice swaps the picture and
// restarts the tick. The first tick blanks the icon, the second shows the picture.
void VyMainPanel::slot_StartTimer(QPixmap pixmap, int soundType) {
  flashPixmap_ = pixmap;
  flashTimer_->start();
  sound_.playSound(soundType);
  flashBlank_ = true;
}

void VyMainPanel::changeico() {
  if (!trayIcon_) return;
  // Asked on each tick, because the icon can move within the tray. trayRect has no fallback here,
  // so a PanelDesktop must always carry a callable one.
  const QRect icon = desktop_.trayRect(*trayIcon_);
  if (flashBlank_)
    trayIcon_->setIcon(QIcon());
  else
    trayIcon_->setIcon(QIcon(flashPixmap_.scaled(icon.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  flashBlank_ = !flashBlank_;
  if (!tipMsgBox_) return;
  const QPoint pointer = desktop_.pointer ? desktop_.pointer() : QCursor::pos();
  // The pointer on the icon shows the box; outside both the box is hidden. Over the box alone
  // nothing changes, so the user can move from the icon into it.
  if (icon.contains(pointer)) {
    tipMsgBox_->showNormal();
    tipMsgBox_->activateWindow();
  } else if (!tipMsgBox_->geometry().contains(pointer)) {
    tipMsgBox_->hide();
  }
  // The box stands on the icon's top edge: with the icon at (1000, 1040), a box of 200 x 300 goes
  // to (900, 740).
  tipMsgBox_->move(icon.left() - tipMsgBox_->width() / 2, icon.top() - tipMsgBox_->height());
}

void VyMainPanel::slot_StopTimer() {
  flashTimer_->stop();
  // The last tick may have left the icon blank. Setting the current state again restores picture
  // and tooltip, and since the state is unchanged the automatic replies are not reset.
  slot_loginState(static_cast<OnlineState>(loginState_));
  if (tipMsgBox_) tipMsgBox_->hide();
}

// Adds up messages, not senders: two senders with 2 and 3 waiting give "消息(5)".
void VyMainPanel::showWaitingOnBar() {
  int count = 0;
  for (const SystemTrayManager::Waiting& sender : SystemTrayManager::instance()->waiting()) count += sender.count;
  QPushButton* button = bottom_->noticeButton();
  button->setText(QStringLiteral("消息(%1)").arg(count));
  button->setVisible(count > 0);
  // The button that toggles the box disappears at zero, so the box must go with it.
  if (count == 0 && tipMsgBox_) tipMsgBox_->hide();
}

void VyMainPanel::toggleNoticeBox() {
  if (!tipMsgBox_) return;
  if (tipMsgBox_->isVisible()) {
    tipMsgBox_->hide();
    return;
  }
  // The box is placed in screen coordinates, with its bottom edge on the button's top.
  const QPoint corner = bottom_->noticeButton()->mapToGlobal(QPoint(0, 0));
  tipMsgBox_->move(corner.x(), corner.y() - tipMsgBox_->height());
  tipMsgBox_->showNormal();
  tipMsgBox_->activateWindow();
}

void VyMainPanel::slot_trayIconActivated(QSystemTrayIcon::ActivationReason activationReason) {
  // A right click reports Context and ends here, so opening the menu does not bring up the panel.
  if (activationReason != QSystemTrayIcon::DoubleClick && activationReason != QSystemTrayIcon::Trigger) return;
  if (tipMsgBox_ && tipMsgBox_->isHaslistViewItem()) tipMsgBox_->clickFirstListviewItem();
  slot_showMainPanel();
}

void VyMainPanel::slot_showMainPanel() {
  // Undoes both of slot_minimise's ways, hiding and minimising.
  showNormal();
  activateWindow();
}

// Without a tray a hidden panel could not be brought back.
void VyMainPanel::slot_minimise() {
  if (trayIcon_)
    hide();
  else
    showMinimized();
}

void VyMainPanel::slot_popMain(QString hotKey) {
  setHotKey(popMainShortcut_, hotKey, &VyMainPanel::slot_showMainPanel);
}

void VyMainPanel::slot_popHall(QString hotKey) { setHotKey(popHallShortcut_, hotKey, &VyMainPanel::slot_openHall); }

void VyMainPanel::slot_shortCutScreen(QString hotKey) {
  setHotKey(cutScreenShortcut_, hotKey, &VyMainPanel::slot_curScreen);
}

void VyMainPanel::setHotKey(GlobalShortcut*& shortcut, const QString& hotKey, void (VyMainPanel::*activated)()) {
  // The connection is made together with the object, so changing the key later does not add a
  // second one and a press runs the slot once. The pointer comes by reference so that the member
  // itself is set.
  if (!shortcut) {
    shortcut = new GlobalShortcut(nullptr);
    connect(shortcut, &GlobalShortcut::activated, this, activated);
  }
  // A key the desktop refuses stays unset; the shortcut logs why, the settings window shows it.
  const QKeySequence key(hotKey);
  const QString text = key.toString(QKeySequence::PortableText);
  // setShortcut is on the left so that it is always called. Clearing a key gives an empty text and
  // is not counted as a refusal, whatever setShortcut returns.
  if (shortcut->setShortcut(key) || text.isEmpty())
    refusedHotKeys_.remove(shortcut);
  else
    refusedHotKeys_.insert(shortcut, text);
  // The settings window may not exist. It gets the whole list, so a key accepted now drops out of
  // what it shows.
  if (SystemSettingWidget* settings = bottom_->settingsWindow()) settings->setRefusedHotKeys(refusedHotKeys_.values());
}

void VyMainPanel::slot_openHall() { SharedViewFun::instance()->openHall(); }

void VyMainPanel::slot_curScreen() { fullScreenLabel::instance()->beginShotPixmap(); }

void VyMainPanel::slot_skinChanged(QVariant vskindata) {
  if (vskindata.canConvert<SkinData>()) setSkinData(vskindata.value<SkinData>());
}

void VyMainPanel::setSkinData(const SkinData& skin) {
  QString style = QStringLiteral("VyMainPanel\n{\n    background-color:%1;\n}").arg(skin.getBgColorName());
  // The sheet's own text has no backslash, so only the skin's colour text can change here.
  style.replace(QLatin1Char('\\'), QLatin1Char('/'));
  setStyleSheet(style);
}

void VyMainPanel::closeEvent(QCloseEvent* event) {
  MoveAndZoomWidget::closeEvent(event);
  askToClose();
}

void VyMainPanel::askToClose() {
  if (closeAsked_) return;
  // Set before the signal: a host that closes the panel in its handler comes back through
  // closeEvent, and must not be asked again. It is never reset.
  closeAsked_ = true;
  emit sig_closeVy();
}
