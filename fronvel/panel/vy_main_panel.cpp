#include "fronvel/panel/vy_main_panel.h"

#include "fronvel/login/online_state.h"
#include "fronvel/panel/main_body.h"
#include "fronvel/panel/main_head.h"
#include "fronvel/panel/vy_menu.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/skin_view.h"

#include <QCloseEvent>
#include <QVBoxLayout>

QString VyMainPanel::trayPicture(int state) {
  static const char* const pictures[] = {"icon_online.png", "icon_hide.png", "icon_leave.png",
                                         "icon_busy.png",   "icon_game.png", "icon_offline.png"};
  if (state < 0 || state > kOfflineState) return QString();
  return QStringLiteral(":/trayPic/Resources/trayPic/") + QLatin1String(pictures[state]);
}

QString VyMainPanel::trayTooltip(int state) {
  if (state == kOfflineState) return QStringLiteral("离线");
  return onlinestate::label(state);
}

VyMainPanel::VyMainPanel(QWidget* parent) : MoveAndZoomWidget(parent) {
  setObjectName(QStringLiteral("VyMainPanel"));
  setWindowTitle(QStringLiteral("VyMainPanel"));
  resize(285, 600);
  setMinimumWidth(284);
  setMaximumWidth(700);
  setStyleSheet(QStringLiteral("VyMainPanel\n{\n    background-color:#b16b90;\n}"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(0);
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

  // No taskbar button: the tray (or the window list of a desktop without one) brings it back.
  setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
  setAttribute(Qt::WA_DeleteOnClose);
  if (SkinView::instance()->hasCurrentSkin()) setSkinData(SkinView::instance()->getCurrentSkin());
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    trayMenu_ = new VyMenu(this, QString());
    trayIcon_ = new QSystemTrayIcon(this);
    trayIcon_->setContextMenu(trayMenu_);
    slot_loginState(Online);
    trayIcon_->show();
    connect(trayIcon_, &QSystemTrayIcon::activated, this, &VyMainPanel::slot_trayIconActivated);
    connect(trayMenu_, &VyMenu::sigUpdateVy, this, &VyMainPanel::sigUpdateVy);
  }
  connect(head_, &MainHead::sig_closeVy, this, &VyMainPanel::askToClose);
  connect(head_, &MainHead::sig_minVy, this, &VyMainPanel::slot_minimise);
  connect(head_, &MainHead::sig_loginState, this, &VyMainPanel::slot_loginState);
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  connect(hub, &SharedViewSigSender::skinChanged, this, &VyMainPanel::slot_skinChanged);
  connect(hub, &SharedViewSigSender::showMainPanel, this, &VyMainPanel::slot_showMainPanel);
}

void VyMainPanel::setLoginState(OnlineState state) { head_->setLoginState(state); }

void VyMainPanel::getCurUserInfo() { head_->getCurUserInfo(); }

void VyMainPanel::slot_loginState(OnlineState onlineState) {
  loginState_ = onlineState;
  if (!trayIcon_) return;
  const QString picture = trayPicture(onlineState);
  if (picture.isEmpty()) return;
  trayIcon_->setIcon(QIcon(picture));
  trayIcon_->setToolTip(trayTooltip(onlineState));
}

void VyMainPanel::slot_trayIconActivated(QSystemTrayIcon::ActivationReason activationReason) {
  if (activationReason != QSystemTrayIcon::DoubleClick && activationReason != QSystemTrayIcon::Trigger) return;
  slot_showMainPanel();
}

void VyMainPanel::slot_showMainPanel() {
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

void VyMainPanel::slot_skinChanged(QVariant vskindata) {
  if (vskindata.canConvert<SkinData>()) setSkinData(vskindata.value<SkinData>());
}

void VyMainPanel::setSkinData(const SkinData& skin) {
  QString style = QStringLiteral("VyMainPanel\n{\n    background-color:%1;\n}").arg(skin.getBgColorName());
  style.replace(QLatin1Char('\\'), QLatin1Char('/'));
  setStyleSheet(style);
}

void VyMainPanel::closeEvent(QCloseEvent* event) {
  MoveAndZoomWidget::closeEvent(event);
  askToClose();
}

void VyMainPanel::askToClose() {
  if (closeAsked_) return;
  closeAsked_ = true;
  emit sig_closeVy();
}
