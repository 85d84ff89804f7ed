// The stored-login popup on a desktop (Xvfb and the fluxbox window manager, which hands the
// keyboard to a window as it maps): the history button's click shows the stored logins, which stay
// until the user clicks elsewhere or picks one, which fills the fields.
#include "desktop_input.h"
#include "fronvel/login/login_record_widget.h"
#include "fronvel/login/login_window.h"
#include "kitvel/event_push_button.h"
#include "login_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace {

using widgettest::clickAt;

class LoginPopupOnADesktop : public LoginFixture {};

TEST_F(LoginPopupOnADesktop, TheHistoryButtonShowsTheStoredLoginsUntilTheUserClicksElsewhere) {
  LoginWindow window;
  QSignalSpy delivered(view_, &LoginView::sig_onGetLoginRecords);
  window.setLoginView(view_);
  ASSERT_TRUE(!delivered.isEmpty() || delivered.wait(10000));
  emit view_->sig_onGetLoginRecords({record("alice", "", false, false), record("bob", "", false, false)});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));

  auto* history = window.findChild<EventPushButton*>(QStringLiteral("historyButton"));
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(clickAt(history->mapToGlobal(history->rect().center())));
  LoginRecordWidget* popup = window.recordWidget();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 10000));
  QTest::qWait(500);  // the window manager has mapped it, and would have handed it the keyboard
  EXPECT_TRUE(popup->isVisible()) << "the list stays once shown";

  auto* password = window.findChild<QLineEdit*>(QStringLiteral("passwordLineEdit"));
  ASSERT_TRUE(clickAt(password->mapToGlobal(QPoint(password->width() - 10, password->height() / 2))));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 10000)) << "a click elsewhere closes it";
  EXPECT_TRUE(QTest::qWaitFor([&] { return password->hasFocus(); }, 10000)) << "and the click's field types";

  ASSERT_TRUE(clickAt(history->mapToGlobal(history->rect().center())));
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 10000));
  QTest::qWait(500);
  LoginRecordListView* list = popup->listView();
  const QRect bob = list->visualRect(list->model()->index(1, 0));
  ASSERT_TRUE(clickAt(list->viewport()->mapToGlobal(bob.center())));
  auto* account = window.findChild<QLineEdit*>(QStringLiteral("accountLineEdit"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return account->text() == QStringLiteral("bob"); }, 10000)) << "picked";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 10000)) << "a pick closes it";
}

}  // namespace
