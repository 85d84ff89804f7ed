// The first window of the client: account, password, online state, "remember password" and
// "automatic login", and the stored logins. It hands the login to the login view and shows
// "登录中..."; the result goes from the login view to the host, which calls back
// showLoginPage, insertLoginRecord, getLoginState, isCanncelLogin and switchAccount. Cancel
// ends the login in flight. A password that could not be remembered is told in a prompt over
// the window, and a stored automatic login without its password stays on the login page and
// says why instead of signing in with an empty password. Deletes itself when closed (hosts
// keep it in a QPointer). UI thread.
#pragma once

#include "dorvant/records/login_record.h"
#include "fronvel/fronvel_export.h"
#include "fronvel/login/login_record_widget.h"
#include "fronvel/login/online_state.h"
#include "kitvel/vy_move_widget.h"

#include <QList>
#include <QPointer>
#include <QSystemTrayIcon>

class EventPushButton;
class LoginView;
class QCheckBox;
class QHeadEllipseLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class UserLoginStateMenu;
class VyLabel;
class VyLoginMenu;

class FRONVEL_EXPORT LoginWindow : public VyMoveWidget {
  Q_OBJECT
 public:
  explicit LoginWindow(QWidget* parent = nullptr);
  ~LoginWindow() override;

  void setLoginView(LoginView* view);
  void showLoginPage();
  OnlineState getLoginState();
  bool isCanncelLogin();
  // Stores the login just made, with what the boxes say.
  void insertLoginRecord(quint64 userId);
  // This run follows an account switch or a restart: no automatic login.
  void switchAccount();

  // What the user reads when a password was to be remembered but could not be.
  static QString passwordNotRememberedText();
  // What the login window says after the account was signed in elsewhere.
  static QString signedOutElsewhereText();

  // The stored-login popup, once the logins arrived: made when first asked (the history button,
  // tests and screenshots) rather than with the logins, which often arrive before the window's
  // first frame, which never shows it.
  LoginRecordWidget* recordWidget();

 signals:
  void sig_closeVy();
  void sigUpdateVy();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void on_minButton_clicked();
  void on_closeButton_clicked();
  void on_loginButton_clicked();
  void on_cancelLoginButton_clicked();
  void on_stateButton_clicked();
  void on_historyButton_clicked();
  void on_autoLoginCheckBox_clicked();
  void on_remberPasswordCheckBox_clicked();
  void on_accountLineEdit_textChanged(const QString& text);
  void slot_loginState(OnlineState onlineState);
  void slot_registAccount();
  void slot_forgetPassword();
  void slot_trayIconActivated(QSystemTrayIcon::ActivationReason activationReason);
  void slot_onGetLoginRecords(QList<LoginRecord> loginRecordList);
  void slot_ClickedItem(LoginRecord loginRecord);
  void slot_DeleteRecord(QString loginId);
  void slot_showLoginPage();

 private:
  void buildForm();
  void init();
  void initConnect();
  void setHead(const QPixmap& picture);
  void setDefaultHead();
  void setRecordHead(const QString& address);
  void showMessage(const QString& text);
  // Tells that the password of `loginId` is not remembered. When that login is the one shown,
  // "记住密码" and "自动登录" are unticked, so that its sign-in stores it as not remembered and no
  // later sign-in tells it again.
  void tellPasswordNotRemembered(const QString& loginId);

  LoginView* loginView_ = nullptr;
  UserLoginStateMenu* stateMenu_ = nullptr;
  OnlineState loginState_ = Online;
  QSystemTrayIcon* trayIcon_ = nullptr;
  VyLoginMenu* loginMenu_ = nullptr;
  QPointer<LoginRecordWidget> recordWidget_;
  bool accountSwitched_ = false;
  bool loginRecordsArrived_ = false;
  QList<LoginRecord> loginRecords_;
  bool loginCancelled_ = false;
  QString headAddress_;  // the stored head picture shown, while it may still arrive

  QStackedWidget* stackedWidget_ = nullptr;
  QHeadEllipseLabel* headImageLabel_ = nullptr;
  QPushButton* stateButton_ = nullptr;
  QLineEdit* accountLineEdit_ = nullptr;
  QLineEdit* passwordLineEdit_ = nullptr;
  EventPushButton* historyButton_ = nullptr;
  QCheckBox* autoLoginCheckBox_ = nullptr;
  QCheckBox* remberPasswordCheckBox_ = nullptr;
};
