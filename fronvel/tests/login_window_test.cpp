// The login window over the facade's login agent, whose requests are spied on.
#include "fronvel/login/login_window.h"
#include "fronvel/login/login_record_widget.h"
#include "gearbin/common_fun.h"
#include "glimra/prompt_widget.h"
#include "kitvel/event_push_button.h"
#include "kitvel/head_widgets.h"
#include "login_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QWindow>

namespace {

// Drives a LoginWindow through its named child widgets and through signals of the fixture's view
// and agent. A test calls open first, which makes the window and waits for the first delivery;
// deliver then hands over more stored logins, and the account, password, tick boxes and page are
// read back from the widgets. Login requests and cancels are counted with spies on the agent, so a
// spy has to exist before the step it watches. What the window stores is read back through
// storedLogins, apart from what its fields show.
class LoginWindowTest : public LoginFixture {
 protected:
  // A test may have deleted the window already; the QPointer is then null and deleting it does
  // nothing.
  ~LoginWindowTest() override { delete window_; }

  // A window handed the view; the (empty) first delivery of stored logins has arrived.
  void open(bool switched = false) {
    window_ = new LoginWindow();
    // Has to come before any logins arrive, since their arrival is what may start an automatic
    // login.
    if (switched) window_->switchAccount();
    // The spy is set up before the view is handed over, as the delivery may come during that call.
    // wait sees only later signals, hence the isEmpty check first.
    QSignalSpy delivered(view_, &LoginView::sig_onGetLoginRecords);
    window_->setLoginView(view_);
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(!delivered.isEmpty() || delivered.wait(10000));
  }
  // Emitting the view's own signal stands for a delivery; the tests read the widgets straight
  // afterwards, with no event loop in between.
  void deliver(const QList<LoginRecord>& records) { emit view_->sig_onGetLoginRecords(records); }

  template <typename W>
  W* child(const char* name) {
    W* widget = window_->findChild<W*>(QString::fromLatin1(name));
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the name tells
    // which child is missing.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString account() { return child<QLineEdit>("accountLineEdit")->text(); }
  QString password() { return child<QLineEdit>("passwordLineEdit")->text(); }
  bool remember() { return child<QCheckBox>("remberPasswordCheckBox")->isChecked(); }
  bool autoLogin() { return child<QCheckBox>("autoLoginCheckBox")->isChecked(); }
  // 0 is the page with the fields, 1 the one shown while a login is under way.
  int page() { return child<QStackedWidget>("stackedWidget")->currentIndex(); }
  // Whether the head shows the built-in default head (its disc colour beside the face).
  bool showsDefaultHead() {
    auto* label = child<QHeadEllipseLabel>("headImageLabel");
    const QColor seen = label->grab().toImage().pixelColor(25, 48);
    const QColor disc = CommonFun::GetUserSysIcon(0).toImage().pixelColor(26, 50);
    // The label's picture need not match to the bit: 7 off in each channel sums to 21 and passes,
    // 8 in each gives 24 and fails.
    return qAbs(seen.red() - disc.red()) + qAbs(seen.green() - disc.green()) + qAbs(seen.blue() - disc.blue()) < 24;
  }

  // The prompts on the screen now.
  static QList<PromptWidget*> prompts() {
    QList<PromptWidget*> shown;
    // The prompts are looked up among the application's top-level widgets; one that was closed but
    // still exists is left out by the visibility check.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<PromptWidget*>(top); box != nullptr && box->isVisible()) shown << box;
    return shown;
  }

  QPointer<LoginWindow> window_;
};

// One delivery and what the window must show after it. The last record of the list is the one that
// fills the fields, so {plain, withAuto} expects alice and {withAuto, plain} expects bob.
struct ArrivalCase {
  const char* name;
  QList<LoginRecord> records;
  bool switched;
  const char* account;
  const char* password;
  bool remember, autoLogin;
  int logins;  // getLogIp requests
};

TEST_F(LoginWindowTest, StoredLoginsFillTheFieldsAndLogInOnlyWhenAskedAndNotSwitched) {
  const LoginRecord plain = record("bob", "", false, false);
  const LoginRecord withAuto = record("alice", "alice123", true, true);
  const ArrivalCase cases[] = {
      {"none", {}, false, "", "", false, false, 0},
      {"none, switched", {}, true, "", "", false, false, 0},
      {"last with auto-login", {plain, withAuto}, false, "alice", "alice123", true, true, 1},
      {"last with auto-login, switched", {plain, withAuto}, true, "alice", "alice123", true, true, 0},
      {"last without", {withAuto, plain}, false, "bob", "", false, false, 0},
      {"last without, switched", {withAuto, plain}, true, "bob", "", false, false, 0},
  };
  for (const ArrivalCase& c : cases) {
    // Each case needs a fresh window, because switchAccount and earlier deliveries leave their
    // mark on it; open does not delete the old one.
    delete window_;
    open(c.switched);
    // Made after open, so it counts just the requests that this case's records cause.
    QSignalSpy requests(login_, &LoginAgent::getLogIp);
    deliver(c.records);
    EXPECT_EQ(account(), c.account) << c.name;
    EXPECT_EQ(password(), c.password) << c.name;
    EXPECT_EQ(remember(), c.remember) << c.name;
    EXPECT_EQ(autoLogin(), c.autoLogin) << c.name;
    EXPECT_EQ(requests.count(), c.logins) << c.name;
    EXPECT_EQ(page(), c.logins ? 1 : 0) << c.name;
    EXPECT_TRUE(showsDefaultHead()) << c.name;  // no stored picture at hand
    if (c.logins) {
      EXPECT_EQ(requests.at(0).at(0).toString(), "alice");
      EXPECT_EQ(requests.at(0).at(1).toString(), "alice123");
      // The third argument is the login state, here still the 0 it starts with.
      EXPECT_EQ(requests.at(0).at(2).toInt(), 0);
    }
  }
}

// Where the desktop has no secret store, a login stored with automatic login has no password.
// Told once: the boxes are unticked, so the sign-in stores the login as not remembered and
// nothing is told again.
TEST_F(LoginWindowTest, APasswordNotKeptIsToldOnceOverTheWindowAndAutoLoginWithoutItWaits) {
  open();
  // Moved away from the screen's origin, so that a prompt centred on the window can be told from
  // one placed in a corner.
  window_->move(300, 200);
  window_->show();
  QSignalSpy requests(login_, &LoginAgent::getLogIp);
  deliver({record("alice", "", true, true)});
  EXPECT_EQ(requests.count(), 0);
  EXPECT_EQ(page(), 0);
  EXPECT_EQ(account(), "alice");
  QList<PromptWidget*> shown = prompts();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0]->promptContent(), LoginWindow::passwordNotRememberedText());
  // Over the window, not in a corner of the screen.
  EXPECT_LE((shown[0]->frameGeometry().center() - window_->frameGeometry().center()).manhattanLength(), 2);
  EXPECT_FALSE(remember());
  EXPECT_FALSE(autoLogin());
  // Closed so that the later calls of prompts count new ones alone.
  shown[0]->close();

  child<QLineEdit>("passwordLineEdit")->setText("alice123");
  QSignalSpy unkept(login_, &LoginAgent::sig_onPasswordNotRemembered);
  // Stores what the fields and boxes say now. With both boxes unticked there is no password to
  // keep, so the agent has nothing to report.
  window_->insertLoginRecord(10001);
  // value gives a default record if nothing was stored, so the checks below fail instead of
  // reading past the end.
  const LoginRecord stored = storedLogins().value(0);
  EXPECT_EQ(stored.loginId, "alice");
  EXPECT_FALSE(stored.isRemeberPWD);
  EXPECT_FALSE(stored.isAutoLogin);
  EXPECT_EQ(unkept.count(), 0);
  EXPECT_TRUE(prompts().isEmpty());

  // Told of another login, the boxes of the one shown stay as they are.
  child<QCheckBox>("autoLoginCheckBox")->click();
  // The click above ticked both boxes, since automatic login brings remembering with it. The
  // window compares the reported account with the one in its field: bob leaves the boxes alone,
  // alice further down clears them.
  emit login_->sig_onPasswordNotRemembered("bob");
  shown = prompts();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0]->promptContent(), LoginWindow::passwordNotRememberedText());
  EXPECT_TRUE(remember());
  EXPECT_TRUE(autoLogin());
  shown[0]->close();
  emit login_->sig_onPasswordNotRemembered("alice");
  EXPECT_FALSE(remember());
  EXPECT_FALSE(autoLogin());
  for (PromptWidget* box : prompts()) box->close();
}

TEST_F(LoginWindowTest, TypingAnAccountFillsWhatIsRemembered) {
  open();
  deliver({record("alice", "alice123", true, false), record("bob", "", false, false)});
  auto* edit = child<QLineEdit>("accountLineEdit");
  auto* pass = child<QLineEdit>("passwordLineEdit");

  pass->setText("typed");
  edit->setText("bob");  // stored without a password: the password stays
  EXPECT_EQ(password(), "typed");
  edit->setText("carol");  // not stored: cleared
  EXPECT_EQ(password(), "");
  // Unticked by hand, so that the tick found after alice can only come from her record.
  child<QCheckBox>("remberPasswordCheckBox")->setChecked(false);
  edit->setText("alice");  // stored with its password: everything
  EXPECT_EQ(password(), "alice123");
  EXPECT_TRUE(remember());
  EXPECT_FALSE(autoLogin());
}

// The clicks made from two unticked boxes and the state they must end in; stored is the password
// expected in the record, empty when it must not be kept.
struct BoxCase {
  const char* clicks;  // a: "自动登录", r: "记住密码", in order
  bool remember, autoLogin;
  const char* stored;
};

// The boxes depend on each other. For "ara" the first a ticks both, r unticks both and the last a
// ticks both again, so the password is stored.
TEST_F(LoginWindowTest, TheBoxesDecideWhatIsStored) {
  const BoxCase cases[] = {
      {"", false, false, ""},        {"r", true, false, "secret"},
      {"a", true, true, "secret"},   {"ar", false, false, ""},  // unticking "记住密码" unticks "自动登录"
      {"ara", true, true, "secret"},
  };
  open();
  // A new id for each case gives a new login, so the record just stored is the last in the list
  // and no earlier case's is overwritten.
  quint64 userId = 100;
  for (const BoxCase& c : cases) {
    child<QCheckBox>("remberPasswordCheckBox")->setChecked(false);
    child<QCheckBox>("autoLoginCheckBox")->setChecked(false);
    const QString id = QStringLiteral("user%1").arg(userId);
    child<QLineEdit>("accountLineEdit")->setText(id);
    child<QLineEdit>("passwordLineEdit")->setText("secret");
    for (const char* k = c.clicks; *k; ++k)
      child<QCheckBox>(*k == 'a' ? "autoLoginCheckBox" : "remberPasswordCheckBox")->click();
    // Set up before the insert, during which the agent may report the password as not kept.
    QSignalSpy unkept(login_, &LoginAgent::sig_onPasswordNotRemembered);
    window_->insertLoginRecord(userId++);
    const QList<LoginRecord> stored = storedLogins();
    ASSERT_FALSE(stored.isEmpty()) << c.clicks;
    const LoginRecord last = stored.last();
    EXPECT_EQ(last.loginId, id) << c.clicks;
    // Where the desktop has no secret store the agent says it could not keep the password, and
    // the login is stored as not remembered.
    const bool unkeptTold = unkept.count() == 1 && unkept.at(0).at(0) == id;
    // A report for this login counts as the password having been handed over. It thus also fails
    // the cases that expect no password, where nothing should have reached the secret store.
    const bool passwordGiven = last.password == "secret" || unkeptTold;
    EXPECT_EQ(passwordGiven, QString(c.stored) == "secret") << c.clicks;
    EXPECT_EQ(last.isRemeberPWD, c.remember && !unkeptTold) << c.clicks;
    EXPECT_EQ(last.isAutoLogin, c.autoLogin && !unkeptTold) << c.clicks;
    if (!passwordGiven || unkeptTold) {
      EXPECT_EQ(last.password, "") << c.clicks;
    }
    EXPECT_TRUE(last.userImage.isEmpty());
  }
}

TEST_F(LoginWindowTest, ReturnLogsInOnTheLoginPageOnly) {
  open();
  QSignalSpy requests(login_, &LoginAgent::getLogIp);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Sent straight to the window, so neither keyboard focus nor a shown window is needed.
  QCoreApplication::sendEvent(window_, &press);
  EXPECT_EQ(requests.count(), 1);
  EXPECT_EQ(page(), 1);
  // The first Return turned to page 1, where a second one must not start another login.
  QCoreApplication::sendEvent(window_, &press);
  EXPECT_EQ(requests.count(), 1);
  QSignalSpy cancels(login_, &LoginAgent::cancelLogin);
  child<QPushButton>("cancelLoginButton")->click();
  EXPECT_EQ(page(), 0);
  EXPECT_TRUE(window_->isCanncelLogin());
  EXPECT_EQ(cancels.count(), 1);  // the login in flight ends, retries and all
  child<QPushButton>("loginButton")->click();
  // A new login clears the cancelled mark that the cancel button set.
  EXPECT_FALSE(window_->isCanncelLogin());
  EXPECT_EQ(requests.count(), 2);
}

TEST_F(LoginWindowTest, AStateOutsideTheMenuIsKeptButLeavesTheIcon) {
  open();
  auto* button = child<QPushButton>("stateButton");
  // An icon's cache key changes with its contents, so comparing keys shows whether the button got
  // another icon.
  const qint64 online = button->icon().cacheKey();
  QMetaObject::invokeMethod(window_, "slot_loginState", Q_ARG(OnlineState, Busy));
  EXPECT_EQ(window_->getLoginState(), Busy);
  const qint64 busy = button->icon().cacheKey();
  EXPECT_NE(busy, online);
  // 7 is not in the state menu: the icon stays at busy, yet the value is kept and goes out with
  // the next login request.
  QMetaObject::invokeMethod(window_, "slot_loginState", Q_ARG(OnlineState, OnlineState(7)));
  EXPECT_EQ(int(window_->getLoginState()), 7);
  EXPECT_EQ(button->icon().cacheKey(), busy);
  QSignalSpy requests(login_, &LoginAgent::getLogIp);
  child<QPushButton>("loginButton")->click();
  ASSERT_EQ(requests.count(), 1);
  EXPECT_EQ(requests.at(0).at(2).toInt(), 7);
}

TEST_F(LoginWindowTest, TheHistoryButtonTogglesThePopupAndLosingFocusHidesIt) {
  open();
  deliver({record("alice", "", false, false)});
  LoginRecordWidget* popup = window_->recordWidget();
  ASSERT_NE(popup, nullptr);
  auto* history = child<EventPushButton>("historyButton");
  window_->show();
  history->click();
  EXPECT_TRUE(popup->isVisible());
  // The popup's top edge lies 11 pixels above the top of the password field, in screen
  // coordinates.
  EXPECT_EQ(popup->pos(), child<QLineEdit>("passwordLineEdit")->mapToGlobal(QPoint(0, 0)) - QPoint(0, 11));
  history->click();
  EXPECT_FALSE(popup->isVisible());
  history->click();
  // Sent by hand to the button, whose loss of focus is what hides the popup; no other window has
  // to take the focus.
  QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(history, &focusOut);
  EXPECT_FALSE(popup->isVisible());
}

// The popup is made when first asked, so it must list what arrived before and take in what arrives
// after.
TEST_F(LoginWindowTest, ThePopupListsTheLoginsThatArrivedBeforeAndAfterItWasMade) {
  open();
  deliver({record("alice", "", false, false), record("bob", "", false, false)});
  LoginRecordWidget* popup = window_->recordWidget();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->listView()->recordModel()->rowCount(), 2);
  // A delivery adds to what is known: two logins and then one more make three rows, in the same
  // popup object.
  deliver({record("carol", "", false, false)});
  EXPECT_EQ(window_->recordWidget(), popup);
  EXPECT_EQ(popup->listView()->recordModel()->rowCount(), 3);
}

TEST_F(LoginWindowTest, TheArrowSitsInsideTheAccountFieldAndThePopupIsAsWideAsTheFields) {
  open();
  deliver({record("alice", "", false, false)});
  window_->show();
  auto* field = child<QLineEdit>("accountLineEdit");
  auto* history = child<EventPushButton>("historyButton");
  // Both sit in the same frame; the arrow is clear of the field's border and rounded corner.
  ASSERT_EQ(history->parentWidget(), field->parentWidget());
  // Both rectangles are in the coordinates of the shared parent, which is why the parents are
  // compared first.
  const QRect arrow = history->geometry();
  EXPECT_TRUE(field->geometry().adjusted(4, 4, -4, -4).contains(arrow)) << arrow.x() << "," << arrow.right();
  auto* password = child<QLineEdit>("passwordLineEdit");
  EXPECT_EQ(password->width(), field->width());
  history->click();
  LoginRecordWidget* popup = window_->recordWidget();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->width(), field->width());
  EXPECT_EQ(popup->x(), password->mapToGlobal(QPoint(0, 0)).x());
}

TEST_F(LoginWindowTest, DeletingAStoredLoginKeepsTheFieldsAndGoesWithTheWindow) {
  open();
  // The store and the window's own list are filled separately, here and by the delivery below, so
  // that the delete can be checked against both.
  view_->insertLoginRecord("alice", "alice123", true, false, QString(), 10001);
  ASSERT_EQ(storedLogins().size(), 1);
  deliver({record("alice", "alice123", true, false)});
  ASSERT_EQ(account(), "alice");
  QPointer<LoginRecordWidget> popup = window_->recordWidget();
  popup->listView()->deleteRecord("alice");
  EXPECT_EQ(account(), "alice");
  EXPECT_EQ(password(), "alice123");
  EXPECT_TRUE(storedLogins().isEmpty());
  // Forgotten by the window too: typing the account no longer fills the password.
  child<QLineEdit>("accountLineEdit")->clear();
  // The filler tells the outcomes apart: a login still known with its password would give
  // alice123, one known without would leave "typed", and an unknown account clears the field.
  child<QLineEdit>("passwordLineEdit")->setText("typed");
  child<QLineEdit>("accountLineEdit")->setText("alice");
  EXPECT_EQ(password(), "");
  // The popup goes with the window; the QPointer turning null shows it.
  delete window_;
  EXPECT_TRUE(popup.isNull());
}

TEST_F(LoginWindowTest, CloseButtonAndWindowManagerCloseBothAskToQuit) {
  open();
  QSignalSpy quits(window_.data(), &LoginWindow::sig_closeVy);
  child<QPushButton>("closeButton")->click();
  EXPECT_EQ(quits.count(), 1);
  // Shown first, because windowHandle is null until the widget has a native window.
  window_->show();
  window_->windowHandle()->close();  // as the window manager does: a spontaneous close
  EXPECT_EQ(quits.count(), 2);
  // The close is refused and turned into the signal, so the window must outlast it.
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(window_.isNull());
}

}  // namespace
