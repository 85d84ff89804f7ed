/*
 * Builds the login form in code and turns clicks, keys and stored logins into calls on the login
 * view. Stored logins arrive in slot_onGetLoginRecords; the last one fills the fields and may
 * start a login at once, by the same route as the login button. Page 0 of the stacked widget holds
 * the fields, page 1 the waiting text. loginRecords_ feeds the popup and the lookup of a typed
 * account, and headAddress_ ties a late picture to the login on show. buildForm has to run before
 * initConnect, and setLoginView before a login can be sent.
 */
#include "fronvel/login/login_window.h"

#include "fronvel/login/login_record_widget.h"
#include "fronvel/login/user_login_state_menu.h"
#include "fronvel/login/vy_login_menu.h"
#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"
#include "glimra/prompt_widget.h"
#include "kitvel/event_push_button.h"
#include "kitvel/head_widgets.h"
#include "kitvel/vy_label.h"
#include "paneva/login_view.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/site_addresses.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kStoredHeadKind = 5;
// The fields and buttons of both pages, centred in the 350 pixels inside the window's margins.
constexpr int kFieldWidth = 260;
// The window is 366 wide with margins of 8 on both sides, which leaves 350; (350 - 260) / 2 puts
// the fields at x = 45.
constexpr int kFieldLeft = (350 - kFieldWidth) / 2;
// The bare file name from onlinestate::iconName is appended to this, so the closing slash has to
// stay.
const char kStatePictures[] = ":/loginWindow/Resources/loginWindow/";

// Names a widget in the expression that creates it. The names are looked up as strings by the
// style sheets, findChild and connectSlotsByName, so renaming one breaks its styling or its slot
// without a compile error.
template <typename W>
W* named(W* widget, const char* objectName) {
  widget->setObjectName(QString::fromLatin1(objectName));
  return widget;
}

}  // namespace

LoginWindow::LoginWindow(QWidget* parent) : VyMoveWidget(parent) {
  // Registered by name so that signals with these arguments can also be delivered through queued
  // connections.
  qRegisterMetaType<OnlineState>("OnlineState");
  qRegisterMetaType<LoginRecord>("LoginRecord");
  qRegisterMetaType<QList<LoginRecord>>("QList<LoginRecord>");
  buildForm();
  removeOutline();
  loginMenu_ = new VyLoginMenu(this);
  setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
  setAttribute(Qt::WA_DeleteOnClose);
  // Lets the 8 pixel margin and the rounded corners of the background show what lies behind the
  // window.
  setAttribute(Qt::WA_TranslucentBackground);
  trayIcon_ = new QSystemTrayIcon(this);
  // The tray icon does not take ownership of the menu; the window is the parent of both.
  trayIcon_->setContextMenu(loginMenu_);
  trayIcon_->setIcon(QIcon(QStringLiteral(":/trayPic/Resources/trayPic/icon_offline.png")));
  trayIcon_->setToolTip(QStringLiteral("离线"));
  // Where no tray exists (some desktops, the offscreen platform) an icon would show nowhere.
  if (QSystemTrayIcon::isSystemTrayAvailable()) trayIcon_->show();
  initConnect();
}

LoginWindow::~LoginWindow() {
  // The popup has no parent: it goes with the window.
  delete recordWidget_;
  trayIcon_->hide();
  trayIcon_->deleteLater();
}

void LoginWindow::buildForm() {
  setObjectName(QStringLiteral("LoginWindow"));
  setWindowTitle(QStringLiteral("Vy"));
  resize(366, 500);
  setMinimumSize(366, 500);
  setMaximumSize(3660, 515);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  auto* background = named(new QWidget(this), "backgroundWidget");
  background->setAttribute(Qt::WA_StyledBackground);
  // The background, a vertical gradient, is one pixel wide, stretched across: the window's first
  // frame decodes 2 KB of it rather than 680.
  background->setStyleSheet(QStringLiteral(
      "QWidget#backgroundWidget{border-image:url(:/loginWindow/Resources/loginWindow/bg_login.png);"
      "border-radius:5px;}"
      "QLineEdit{border:1px solid #c9d4d8;border-radius:3px;padding:0 8px;background:white;font-size:14px;}"
      "QPushButton#loginButton,QPushButton#cancelLoginButton{background:#37a0e8;color:white;border:none;"
      "border-radius:3px;font-size:15px;}"
      "QPushButton#loginButton:hover,QPushButton#cancelLoginButton:hover{background:#60baf0;}"
      "QPushButton#minButton,QPushButton#closeButton{border:none;color:white;font-size:16px;}"
      "QPushButton#minButton:hover,QPushButton#closeButton:hover{background:rgba(255,255,255,60);}"
      "QPushButton#historyButton{border:none;background:transparent;"
      "image:url(:/loginWindow/Resources/loginWindow/btn_history.png);}"
      "QLabel#label{font-size:15px;color:#37a0e8;}"));
  outer->addWidget(background);
  auto* column = new QVBoxLayout(background);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* titlebar = named(new QWidget(background), "titlebar");
  titlebar->setFixedHeight(40);
  auto* titleRow = new QHBoxLayout(titlebar);
  titleRow->setContentsMargins(10, 0, 0, 0);
  titleRow->setSpacing(0);
  titleRow->addWidget(named(new QLabel(titlebar), "versionLabel"));
  titleRow->addStretch();
  for (const char* name : {"minButton", "closeButton"}) {
    auto* button = named(new QPushButton(QString::fromUtf8(name[0] == 'm' ? "–" : "×"), titlebar), name);
    button->setFixedSize(34, 30);
    button->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(button, 0, Qt::AlignTop);
  }
  column->addWidget(titlebar);

  auto* headRow = new QHBoxLayout();
  headImageLabel_ = named(new QHeadEllipseLabel(background), "headImageLabel");
  headImageLabel_->setFixedSize(96, 96);
  setHead(QPixmap(QStringLiteral(":/login/pic_head")));
  auto* stateWidget = named(new QWidget(headImageLabel_), "stateWidget");
  // Placed in the 96 x 96 head's coordinates: 75 + 20 = 95 keeps it just inside the right edge, as
  // a child is clipped to its parent. The 16 pixel button sits 2 pixels in, leaving a rim for the
  // hover picture.
  stateWidget->setGeometry(75, 62, 20, 20);
  stateWidget->setStyleSheet(QStringLiteral(
      "QWidget#stateWidget:hover{border-image:url(:/loginWindow/Resources/loginWindow/bg_icon_hov.png);}"));
  stateButton_ = named(new QPushButton(stateWidget), "stateButton");
  stateButton_->setGeometry(2, 2, 16, 16);
  stateButton_->setFocusPolicy(Qt::NoFocus);
  stateButton_->setStyleSheet(
      QStringLiteral("QPushButton{border:none;background-image:url(:/loginWindow/Resources/loginWindow/"
                     "icon_onLine.png);}"));
  stateButton_->setIcon(QIcon(QString::fromLatin1(kStatePictures) + onlinestate::iconName(Online)));
  stateButton_->setIconSize(QSize(16, 16));
  headRow->addStretch();
  headRow->addWidget(headImageLabel_);
  headRow->addStretch();
  column->addSpacing(20);
  column->addLayout(headRow);
  column->addSpacing(16);

  stackedWidget_ = named(new QStackedWidget(background), "stackedWidget");
  auto* loginPage = named(new QWidget(stackedWidget_), "loginPage");
  // The fields are as wide as the stored-login popup that opens under them (260), and the
  // account field keeps its text clear of the arrow that sits inside it.
  auto* userNameFrame = named(new QFrame(loginPage), "userNameFrame");
  userNameFrame->setGeometry(kFieldLeft, 0, kFieldWidth, 38);
  accountLineEdit_ = named(new QLineEdit(userNameFrame), "accountLineEdit");
  accountLineEdit_->setGeometry(0, 0, kFieldWidth, 38);
  accountLineEdit_->setStyleSheet(QStringLiteral("QLineEdit{padding-right:26px;}"));
  accountLineEdit_->setPlaceholderText(QStringLiteral("Vy号/账号/邮箱/手机号"));
  historyButton_ = named(new EventPushButton(userNameFrame), "historyButton");
  // Ends at 236 + 14 = 250, 10 pixels short of the field's right edge, and 15 pixels above and
  // below centre it in the height of 38. The field's right padding of 26 stops the text before x =
  // 236. Made after the field, the button is stacked above it.
  historyButton_->setGeometry(236, 15, 14, 8);
  // The button must be able to take the focus: losing it again is what closes the popup in
  // eventFilter.
  historyButton_->setFocusPolicy(Qt::ClickFocus);
  passwordLineEdit_ = named(new QLineEdit(loginPage), "passwordLineEdit");
  passwordLineEdit_->setGeometry(kFieldLeft, 48, kFieldWidth, 38);
  passwordLineEdit_->setPlaceholderText(QStringLiteral("密码"));
  passwordLineEdit_->setEchoMode(QLineEdit::Password);
  remberPasswordCheckBox_ = named(new QCheckBox(QStringLiteral("记住密码"), loginPage), "remberPasswordCheckBox");
  remberPasswordCheckBox_->setGeometry(kFieldLeft, 98, 90, 20);
  autoLoginCheckBox_ = named(new QCheckBox(QStringLiteral("自动登录"), loginPage), "autoLoginCheckBox");
  autoLoginCheckBox_->setGeometry(kFieldLeft + 90, 98, 90, 20);
  // A click on a box leaves the keyboard in the field being typed in.
  for (QCheckBox* box : {remberPasswordCheckBox_, autoLoginCheckBox_}) box->setFocusPolicy(Qt::NoFocus);
  auto* registerLabel = named(new VyLabel(loginPage), "registerLabel");
  registerLabel->setText(QStringLiteral("注册账号"));
  registerLabel->setGeometry(kFieldLeft + kFieldWidth - 60, 98, 60, 20);
  auto* forgetLabel = named(new VyLabel(loginPage), "forgetPasswordLabel");
  forgetLabel->setText(QStringLiteral("忘记密码"));
  forgetLabel->setGeometry(kFieldLeft + kFieldWidth - 60, 120, 60, 20);
  for (VyLabel* link : {registerLabel, forgetLabel}) {
    link->setBLinked(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QLabel{color:#37a0e8;}"));
  }
  auto* loginButton = named(new QPushButton(QStringLiteral("登录"), loginPage), "loginButton");
  loginButton->setGeometry(kFieldLeft, 150, kFieldWidth, 40);
  loginButton->setFocusPolicy(Qt::NoFocus);
  // The order of the two addWidget calls fixes the page numbers used throughout: 0 for the fields,
  // 1 for the waiting page.
  stackedWidget_->addWidget(loginPage);

  auto* cancelPage = named(new QWidget(stackedWidget_), "cancelPage");
  auto* waiting = named(new QLabel(QStringLiteral("登录中..."), cancelPage), "label");
  waiting->setGeometry(kFieldLeft, 40, kFieldWidth, 30);
  waiting->setAlignment(Qt::AlignCenter);
  auto* cancelButton = named(new QPushButton(QStringLiteral("取消"), cancelPage), "cancelLoginButton");
  // Same place and size as the login button, so the button does not jump when the page changes.
  cancelButton->setGeometry(kFieldLeft, 150, kFieldWidth, 40);
  cancelButton->setFocusPolicy(Qt::NoFocus);
  stackedWidget_->addWidget(cancelPage);
  stackedWidget_->setCurrentIndex(0);
  // The pages take the height that is left: in a window 500 high, 484 - 40 - 20 - 96 - 16 = 312.
  column->addWidget(stackedWidget_, 1);

  // Connects the slots named on_<objectName>_<signal>. It finds only children that exist by now,
  // so it has to stay after the last widget, and those slots must not be connected by hand as well
  // or they would run twice.
  QMetaObject::connectSlotsByName(this);
}

void LoginWindow::initConnect() {
  connect(findChild<VyLabel*>(QStringLiteral("registerLabel")), &VyLabel::customClick, this,
          &LoginWindow::slot_registAccount);
  connect(findChild<VyLabel*>(QStringLiteral("forgetPasswordLabel")), &VyLabel::customClick, this,
          &LoginWindow::slot_forgetPassword);
  connect(trayIcon_, &QSystemTrayIcon::activated, this, &LoginWindow::slot_trayIconActivated);
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::showMainPanel, this, &LoginWindow::slot_showLoginPage);
  connect(loginMenu_, &VyLoginMenu::sigUpdateVy, this, &LoginWindow::sigUpdateVy);
  // A picture that was missing when setRecordHead asked for it is reported here by address. Only
  // the address now on show is acted on, so a late picture of a login picked earlier cannot
  // replace the current head. With this as context the connection ends with the window.
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, this, [this](const QString& address) {
    if (!headAddress_.isEmpty() && address == headAddress_) setRecordHead(address);
  });
}

QString LoginWindow::passwordNotRememberedText() {
  return QStringLiteral("系统密钥环不可用，密码没有被记住，请输入密码后登录。");
}

QString LoginWindow::signedOutElsewhereText() {
  return QStringLiteral("您的账号在别处登录，您已被迫下线。如非本人操作，请尽快修改密码。");
}

void LoginWindow::setLoginView(LoginView* view) {
  loginView_ = view;
  if (loginView_) {
    // Connected before init asks for the records, so an answer given during that call is not
    // missed.
    connect(loginView_, &LoginView::sig_onGetLoginRecords, this, &LoginWindow::slot_onGetLoginRecords);
    connect(loginView_, &LoginView::sig_onPasswordNotRemembered, this, &LoginWindow::tellPasswordNotRemembered);
  }
  init();
}

void LoginWindow::showMessage(const QString& text) { PromptWidget::showPrompt(text, this); }

void LoginWindow::tellPasswordNotRemembered(const QString& loginId) {
  if (loginId == accountLineEdit_->text()) {
    // setChecked does not emit clicked, so the slots that keep the two boxes consistent do not run
    // and both are cleared here.
    remberPasswordCheckBox_->setChecked(false);
    autoLoginCheckBox_->setChecked(false);
  }
  showMessage(passwordNotRememberedText());
}

void LoginWindow::init() {
  if (loginView_) {
    loginView_->getSystemDB();
    loginView_->getLoginRecords();
  }
  stackedWidget_->setCurrentIndex(0);
  // Watches for the history button losing the focus. Installing the same filter again on a later
  // init does not make it run twice.
  historyButton_->installEventFilter(this);
}

void LoginWindow::showLoginPage() { stackedWidget_->setCurrentIndex(0); }

OnlineState LoginWindow::getLoginState() { return loginState_; }

// True from a cancel until the next login is handed to the view.
bool LoginWindow::isCanncelLogin() { return loginCancelled_; }

// Read only when stored logins arrive, so it has to be called before that to hold back the
// automatic login. Nothing resets it.
void LoginWindow::switchAccount() { accountSwitched_ = true; }

// Reads the fields and boxes as they are at the time of the call, so they must still hold the
// login that was made. With "自动登录" ticked but "记住密码" not, an empty password and two false flags
// are stored.
void LoginWindow::insertLoginRecord(quint64 userId) {
  // "自动登录" cannot stay ticked without "记住密码", and a password is kept only while
  // "记住密码" is ticked.
  const bool remember = remberPasswordCheckBox_->isChecked();
  const bool autoLogin = remember && autoLoginCheckBox_->isChecked();
  const QString password = remember ? passwordLineEdit_->text() : QString();
  if (loginView_)
    loginView_->insertLoginRecord(accountLineEdit_->text(), password, remember, autoLogin, QString(), userId);
}

void LoginWindow::setHead(const QPixmap& picture) { headImageLabel_->setEillPixmap(picture, QColor(Qt::white), 5); }

// Clearing the address also makes the window ignore a stored picture that is still on its way.
void LoginWindow::setDefaultHead() {
  headAddress_.clear();
  setHead(CommonFun::GetUserSysIcon(0));
}

// A null picture means it is not available yet. The address is kept, so that pixmapReady can bring
// control back here for a second try.
void LoginWindow::setRecordHead(const QString& address) {
  const QPixmap picture = CommonFun::downloadPixmap(address, kStoredHeadKind, nullptr);
  headAddress_ = address;
  // Until the stored picture is at hand the default head stands in for it.
  setHead(picture.isNull() ? CommonFun::GetUserSysIcon(0) : picture);
}

// Null until slot_onGetLoginRecords has run once, even if it brought an empty list; callers have
// to check. Later calls return the same popup.
LoginRecordWidget* LoginWindow::recordWidget() {
  if (!recordWidget_ && loginRecordsArrived_) {
    recordWidget_ = new LoginRecordWidget(nullptr);
    connect(recordWidget_, &LoginRecordWidget::sigClickedItem, this, &LoginWindow::slot_ClickedItem);
    // A pick closes the list: the history button keeps the keyboard through it.
    connect(recordWidget_, &LoginRecordWidget::sigClickedItem, recordWidget_, &QWidget::hide);
    connect(recordWidget_, &LoginRecordWidget::sigDeleteRecord, this, &LoginWindow::slot_DeleteRecord);
    // Hands over the logins that came before the popup existed; later lists reach it directly from
    // slot_onGetLoginRecords.
    recordWidget_->setLoginRecords(loginRecords_);
  }
  return recordWidget_;
}

// With stored logins A, B the form is filled from B, the most recent. An empty list only sets the
// default head and leaves the fields as they are.
void LoginWindow::slot_onGetLoginRecords(QList<LoginRecord> loginRecordList) {
  loginRecords_ = loginRecordList;
  loginRecordsArrived_ = true;
  if (recordWidget_) recordWidget_->setLoginRecords(loginRecordList);
  if (loginRecordList.isEmpty()) {
    setDefaultHead();
    return;
  }
  const LoginRecord last = loginRecordList.last();
  // Has to come before the automatic login, which takes account and password from the fields.
  slot_ClickedItem(last);
  if (!last.isAutoLogin || accountSwitched_) return;
  // Without the password (no secret store kept it) the login would only be refused.
  if (last.password.isEmpty())
    tellPasswordNotRemembered(last.loginId);
  else
    on_loginButton_clicked();
}

// The account is set first because its textChanged handler may clear or fill the password; the
// lines after it then have the last word. The handler may call this slot again for the same login,
// but setting an unchanged text emits nothing, so the recursion ends there.
void LoginWindow::slot_ClickedItem(LoginRecord loginRecord) {
  accountLineEdit_->setText(loginRecord.loginId);
  passwordLineEdit_->setText(loginRecord.password);
  remberPasswordCheckBox_->setChecked(loginRecord.isRemeberPWD);
  // Applies the rule of the two boxes itself, since setChecked does not trigger their clicked
  // slots.
  autoLoginCheckBox_->setChecked(loginRecord.isAutoLogin && loginRecord.isRemeberPWD);
  setRecordHead(loginRecord.userImage);
}

// Runs for typed text and for setText alike. With A and B stored, "B" first gets the default head
// at A, then matches B and, if its password is remembered, fills the form from it. "Bx" matches
// neither, so the default head stays and the password is cleared, keeping one login's password
// from going out with another account.
void LoginWindow::on_accountLineEdit_textChanged(const QString& text) {
  for (const LoginRecord& record : loginRecords_) {
    if (record.loginId != text) {
      setDefaultHead();
      continue;
    }
    if (record.isRemeberPWD) slot_ClickedItem(record);
    return;
  }
  passwordLineEdit_->clear();
}

void LoginWindow::on_loginButton_clicked() {
  stackedWidget_->setCurrentIndex(1);
  if (!loginView_) return;
  // Reset before the call, so that an earlier cancel is not taken for a cancel of this login.
  loginCancelled_ = false;
  loginView_->loginVy(accountLineEdit_->text(), passwordLineEdit_->text(), loginState_);
}

void LoginWindow::on_cancelLoginButton_clicked() {
  stackedWidget_->setCurrentIndex(0);
  // Set before cancelLogin, so that a result reported during that call already finds the login
  // cancelled.
  loginCancelled_ = true;
  if (loginView_) loginView_->cancelLogin();
}

// Together with the next slot this keeps automatic login from being ticked without a remembered
// password: ticking this box ticks the other, and unticking the other unticks this one.
void LoginWindow::on_autoLoginCheckBox_clicked() {
  if (autoLoginCheckBox_->isChecked()) remberPasswordCheckBox_->setChecked(true);
}

void LoginWindow::on_remberPasswordCheckBox_clicked() {
  if (!remberPasswordCheckBox_->isChecked()) autoLoginCheckBox_->setChecked(false);
}

void LoginWindow::on_stateButton_clicked() {
  if (!stateMenu_) {
    stateMenu_ = new UserLoginStateMenu(this);
    // Connected only when the menu is made; connecting at each click would run slot_loginState
    // several times for one choice.
    connect(stateMenu_, &UserLoginStateMenu::sig_loginState, this, &LoginWindow::slot_loginState);
  }
  const QPoint at = stateButton_->mapToGlobal(stateButton_->pos()) + QPoint(-3, stateButton_->height() + 1);
  stateMenu_->exec(at);
}

// The state is kept for the next login. The icon changes only for a choosable state, because
// iconName is empty for others and the path would name just the folder.
void LoginWindow::slot_loginState(OnlineState onlineState) {
  loginState_ = onlineState;
  if (onlinestate::isChoosable(onlineState))
    stateButton_->setIcon(QIcon(QString::fromLatin1(kStatePictures) + onlinestate::iconName(onlineState)));
}

void LoginWindow::on_historyButton_clicked() {
  LoginRecordWidget* popup = recordWidget();
  if (!popup) return;
  // Worked out at each click because the window may have moved. The password field starts at y =
  // 48 on the page, so the popup opens at 37, over the last pixel row of the account field.
  popup->move(passwordLineEdit_->mapToGlobal(QPoint(0, 0)) - QPoint(0, 11));
  popup->setVisible(!popup->isVisible());
}

// Tests the member and does not call recordWidget(), so that losing the focus never creates the
// popup. The event is only observed and still reaches the button unless the base class filters it.
bool LoginWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == historyButton_ && event->type() == QEvent::FocusOut && recordWidget_) recordWidget_->hide();
  return VyMoveWidget::eventFilter(watched, event);
}

void LoginWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter is consumed on both pages, but starts a login only on page 0, so pressing it while
  // waiting does not send a second one.
  if (enter) {
    if (stackedWidget_->currentIndex() == 0) on_loginButton_clicked();
    return;
  }
  VyMoveWidget::keyPressEvent(event);
}

void LoginWindow::closeEvent(QCloseEvent* event) {
  // A close from the window manager ends the client like the close button: otherwise the
  // process would stay with no window and no way back.
  if (event->spontaneous()) {
    // The window stays alive until the host acts on sig_closeVy. A close() from code is not
    // spontaneous and goes on to the base class.
    event->ignore();
    emit sig_closeVy();
    return;
  }
  VyMoveWidget::closeEvent(event);
}

// The popup drops its own row; this removes the login from the view's store and from
// loginRecords_. If it stayed in the list, typing the account would still find it and could fill
// in its password again.
void LoginWindow::slot_DeleteRecord(QString loginId) {
  if (loginView_) loginView_->deleteLoginRecord(loginId);
  for (int i = 0; i < loginRecords_.size(); ++i) {
    if (loginRecords_.at(i).loginId == loginId) {
      loginRecords_.removeAt(i);
      break;
    }
  }
}

void LoginWindow::on_minButton_clicked() {
  // Without a tray the hidden window could not come back.
  if (QSystemTrayIcon::isSystemTrayAvailable())
    hide();
  else
    showMinimized();
}

// Only asks: the window stays open until the receiver of the signal closes it.
void LoginWindow::on_closeButton_clicked() { emit sig_closeVy(); }

void LoginWindow::slot_trayIconActivated(QSystemTrayIcon::ActivationReason activationReason) {
  // Other activations, such as the right click that opens the context menu, do not raise the
  // window.
  if (activationReason != QSystemTrayIcon::Trigger && activationReason != QSystemTrayIcon::DoubleClick) return;
  // Brings the window back from hidden or minimized and leaves the page alone, so a login in
  // progress still shows as waiting.
  showNormal();
  activateWindow();
}

// Unlike a click on the tray icon, this also returns to the page with the fields.
void LoginWindow::slot_showLoginPage() {
  stackedWidget_->setCurrentIndex(0);
  showNormal();
  activateWindow();
}

void LoginWindow::slot_registAccount() {
  QDesktopServices::openUrl(SiteAddresses::page(SiteAddresses::Live, QStringLiteral("/index/modreg")));
}

void LoginWindow::slot_forgetPassword() {
  QDesktopServices::openUrl(SiteAddresses::page(SiteAddresses::Security, QStringLiteral("/find/index")));
}
