// The login window and its popups as a user sees them.
#include "fronvel/login/login_record_widget.h"
#include "fronvel/login/login_window.h"
#include "fronvel/login/user_login_state_menu.h"
#include "fronvel/login/vy_login_menu.h"
#include "fronvel/panel/main_app_widget.h"
#include "fronvel/panel/top_title_bar.h"
#include "fronvel/panel/vy_about_wgt.h"
#include "fronvel/panel/vy_menu.h"
#include "glimra/prompt_widget.h"
#include "screenshot_main.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStandardItemModel>

namespace {

// The remember flag is derived from the password: "bob" with "bob123" gets true, while "carol"
// with an empty password gets false, so the list holds both kinds of record.
LoginRecord stored(const char* id, const char* password) {
  LoginRecord r;
  r.loginId = QString::fromLatin1(id);
  r.password = QString::fromLatin1(password);
  r.isRemeberPWD = r.password.size() > 0;
  return r;
}

// A login window without a login view, filled as if three logins were stored.
LoginWindow* filledWindow() {
  auto* window = new LoginWindow();
  window->move(100, 60);
  // The slot is looked up by name at run time, so renaming it still compiles but leaves the window
  // without records. The inner parentheses keep the commas of the braced list from splitting the
  // macro's arguments.
  QMetaObject::invokeMethod(window, "slot_onGetLoginRecords",
                            Q_ARG(QList<LoginRecord>, (QList<LoginRecord>{stored("carol", ""), stored("bob", "bob123"),
                                                                          stored("alice", "alice123")})));
  return window;
}

}  // namespace

VY_SCREENSHOT(login_page_with_records) {
  LoginWindow* window = filledWindow();
  window->show();
  LoginRecordWidget* popup = window->recordWidget();
  // The popup is placed in screen coordinates, 11 pixels above the top left corner of the password
  // field, so the window has to be shown first.
  popup->move(window->findChild<QLineEdit*>("passwordLineEdit")->mapToGlobal(QPoint(0, 0)) - QPoint(0, 11));
  popup->show();
  // The pointer rests on the second row: it is drawn large with its delete icon.
  LoginRecordListView* view = popup->listView();
  // Pending show and layout events run here, so that the row's rectangle below is taken from the
  // laid-out list.
  QCoreApplication::processEvents();
  const QPoint at = view->visualRect(view->recordModel()->index(1, 0)).center();
  QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // No real enter event is sent, so the hover state is set by hand before the move event arrives.
  view->viewport()->setAttribute(Qt::WA_UnderMouse);
  QCoreApplication::sendEvent(view->viewport(), &move);
  QCursor::setPos(view->viewport()->mapToGlobal(at));
  return window;
}

// The login window of a client started again after the account was signed in elsewhere.
VY_SCREENSHOT(login_page_signed_out_elsewhere) {
  LoginWindow* window = filledWindow();
  window->show();
  PromptWidget::showPrompt(LoginWindow::signedOutElsewhereText(), window);
  return window;
}

VY_SCREENSHOT(login_page_signing_in) {
  LoginWindow* window = filledWindow();
  window->findChild<QStackedWidget*>("stackedWidget")->setCurrentIndex(1);
  return window;
}

VY_SCREENSHOT(login_state_menu) {
  auto* backdrop = new QWidget();
  backdrop->resize(200, 220);
  backdrop->show();
  auto* menu = new UserLoginStateMenu(backdrop);
  // popup() returns at once, unlike exec(), so the menu is still open when the backdrop is handed
  // back.
  menu->popup(backdrop->mapToGlobal(QPoint(10, 10)));
  return backdrop;
}

VY_SCREENSHOT(login_tray_menu) {
  auto* backdrop = new QWidget();
  backdrop->resize(320, 220);
  backdrop->show();
  auto* menu = new VyLoginMenu(backdrop);
  menu->popup(backdrop->mapToGlobal(QPoint(10, 10)));
  if (QMenu* help = menu->findChild<QMenu*>("menu_help")) {
    // The submenu is opened by hand at the menu's right edge, with its entry made active as if the
    // pointer had reached it.
    menu->setActiveAction(help->menuAction());
    help->popup(menu->mapToGlobal(QPoint(menu->width(), 60)));
  }
  return backdrop;
}

VY_SCREENSHOT(about_box) {
  auto* box = new VyAboutWgt();
  // The runner deletes the widget it is given; a box that also deleted itself on closing would
  // leave it a dangling pointer.
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  return box;
}

VY_SCREENSHOT(main_menu) {
  auto* backdrop = new QWidget();
  backdrop->resize(420, 460);
  backdrop->show();
  auto* menu = new VyMenu(backdrop, QString());
  menu->popup(backdrop->mapToGlobal(QPoint(10, 10)));
  if (QMenu* all = menu->findChild<QMenu*>("menu_allService")) {
    menu->setActiveAction(all->menuAction());
    all->popup(menu->mapToGlobal(QPoint(menu->width(), 40)));
  }
  return backdrop;
}

VY_SCREENSHOT(application_page) { return new MainAppWidget(); }

VY_SCREENSHOT(title_bar) {
  auto* backdrop = new QWidget();
  backdrop->setStyleSheet("background:#37a0e8;");
  backdrop->resize(240, 40);
  auto* bar = new TopTitleBar(backdrop);
  bar->SetType(TopTitleBar::WithSkin);
  // The bar spans 20 to 220 of the 240 pixel width, leaving an equal strip of backdrop on both
  // sides.
  bar->setGeometry(20, 8, 200, 26);
  return backdrop;
}
