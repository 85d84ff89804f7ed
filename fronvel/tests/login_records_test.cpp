// The stored-login popup: rows, order, heights, the expanded row and the delete icon.
#include "fronvel/login/login_record_widget.h"
#include "gearbin/common_fun.h"
#include "login_fixture.h"
#include "widget_test_support.h"

#include <QStandardItemModel>

namespace {

// Checks how the stored-login popup turns a list of logins into rows. The helpers make records
// that carry just a loginId, numbered from oldest to newest, and read the ids back from the view's
// model from top to bottom. The pointer tests send mouse events to the list's viewport, paint it
// and look at the state this leaves. The delegate keeps the delete icon's rectangle in one static
// place that outlives a popup, so a test that relies on it empties it first and hovers a row
// before using it.
LoginRecord stored(int i) {
  LoginRecord r;
  r.loginId = QStringLiteral("user%1").arg(i);
  return r;
}

// Oldest first: n = 3 gives user1, user2, user3, and the popup takes the last entry as the newest.
QList<LoginRecord> storedList(int n) {
  QList<LoginRecord> list;
  for (int i = 1; i <= n; ++i) list << stored(i);
  return list;
}

QStringList rows(LoginRecordListView* view) {
  QStringList ids;
  for (int row = 0; row < view->recordModel()->rowCount(); ++row)
    ids << view->recordModel()->item(row)->data(LoginRecordListView::kRecordRole).value<LoginRecord>().loginId;
  return ids;
}

struct PopupCase {
  int records;
  QStringList rows;
  int height;  // 0: not fixed
  const char* expanded;
};

TEST(LoginRecordWidget, ListsTheNewestEightNewestOnTopAndExpanded) {
  const PopupCase cases[] = {
      {0, {}, 0, nullptr},
      {1, {"user1"}, 55, "user1"},
      {8, {"user8", "user7", "user6", "user5", "user4", "user3", "user2", "user1"}, 279, "user8"},
      {10, {"user10", "user9", "user8", "user7", "user6", "user5", "user4", "user3"}, 279, "user10"},
  };
  for (const PopupCase& c : cases) {
    LoginRecordWidget popup;
    popup.setLoginRecords(storedList(c.records));
    LoginRecordListView* view = popup.listView();
    EXPECT_EQ(rows(view), c.rows) << c.records;
    // An empty popup has no height to compare. Otherwise one row of 50 and the rest of 32 leave 5
    // over: 50 + 5 = 55 for one login, 50 + 7 * 32 + 5 = 279 for eight.
    if (c.height) {
      EXPECT_EQ(view->height(), c.height) << c.records;
      EXPECT_EQ(popup.height(), c.height) << c.records;
    }
    if (c.expanded) {
      ASSERT_NE(view->expandedItem(), nullptr);
      EXPECT_EQ(view->expandedItem()->data(LoginRecordListView::kRecordRole).value<LoginRecord>().loginId, c.expanded);
      EXPECT_EQ(view->expandedItem()->sizeHint().height(), 50);
    } else {
      EXPECT_EQ(view->expandedItem(), nullptr);
    }
  }
}

// The loginId decides what counts as the same login; the second add replaces the data of the row
// already there.
TEST(LoginRecordWidget, ARecordAddedTwiceKeepsOneRowWithTheLaterRecord) {
  LoginRecordListView view;
  LoginRecord first = stored(1);
  view.addRecord(first);
  first.password = "later";
  view.addRecord(first);
  ASSERT_EQ(view.recordModel()->rowCount(), 1);
  EXPECT_EQ(view.recordModel()->item(0)->data(LoginRecordListView::kRecordRole).value<LoginRecord>().password, "later");
}

// Paints the popup with the pointer over a row: hover and delete-icon state come from a move.
QImage hoverRow(LoginRecordWidget& popup, QPoint at) {
  LoginRecordListView* view = popup.listView();
  widgettest::mouse(view->viewport(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  return widgettest::paint(view->viewport());
}

TEST(LoginRecordWidget, TheDeleteIconIsOnTheHoveredRowOnly) {
  LoginRecordWidget popup;
  popup.setLoginRecords(storedList(3));
  popup.show();
  LoginRecordListView* view = popup.listView();
  const QRect top = view->visualRect(view->recordModel()->index(0, 0));
  // Emptied so that a rectangle painted by an earlier test cannot pass for this one's.
  LoginRecordListDelegate::deleteIconRect() = QRect();
  // Qt sets this attribute when a real pointer enters; hoverRow sends just a move, so it is set by
  // hand.
  view->viewport()->setAttribute(Qt::WA_UnderMouse);
  hoverRow(popup, top.center());
  const QRect icon = LoginRecordListDelegate::deleteIconRect();
  // The icon was painted on the row the pointer is on, at the right.
  EXPECT_TRUE(top.contains(icon)) << icon.x() << "," << icon.y();
  // Only that row is drawn large.
  EXPECT_EQ(view->expandedItem(), view->recordModel()->item(0));
  hoverRow(popup, icon.center());
  EXPECT_TRUE(view->recordModel()->item(0)->data(LoginRecordListView::kOnDeleteIconRole).toBool());
  // Taken while the top row is still the tall one; the hover that follows moves the expansion and
  // so shifts the rows.
  const QRect second = view->visualRect(view->recordModel()->index(1, 0));
  hoverRow(popup, second.center());
  EXPECT_EQ(view->expandedItem(), view->recordModel()->item(1));
  EXPECT_EQ(view->recordModel()->item(0)->sizeHint().height(), 32);
}

// On the white of a row not hovered, a head's light lower part (the default head's shoulders)
// would vanish and the disc look cut off: the disc is outlined down to its lowest point.
TEST(LoginRecordWidget, AHeadOnARowNotHoveredShowsItsWholeDisc) {
  LoginRecordWidget popup;
  popup.setLoginRecords(storedList(2));  // the newest row is expanded, the other stays small
  popup.show();
  LoginRecordListView* view = popup.listView();
  const QRect small = view->visualRect(view->recordModel()->index(1, 0));
  ASSERT_EQ(small.height(), 32);
  const QImage painted = widgettest::paint(view->viewport());
  const QColor row = painted.pixelColor(small.right() - 3, small.top() + 3);
  // The three channel differences are summed: against a white row, a pixel of 240, 240, 240 gives
  // 45 and just counts.
  const auto standsOut = [&row](const QColor& c) {
    return qAbs(c.red() - row.red()) + qAbs(c.green() - row.green()) + qAbs(c.blue() - row.blue()) >= 45;
  };
  const int centre = small.x() + 14 + 14;  // the head's middle column
  int lowest = -1;
  // Runs to the bottom without stopping, so light gaps inside the head do not matter; -1 remains,
  // and fails, if nothing stands out.
  for (int y = small.top(); y <= small.bottom(); ++y)
    if (standsOut(painted.pixelColor(centre, y))) lowest = y - small.top();
  EXPECT_GE(lowest, 26);  // the disc of the 29-pixel head drawn at 1 reaches 28
}

TEST(LoginRecordWidget, ADeleteEmitsOnceExpandsTheTopRowAndShowsThePopup) {
  LoginRecordWidget popup;
  popup.setLoginRecords(storedList(3));
  QSignalSpy deletes(&popup, &LoginRecordWidget::sigDeleteRecord);
  // Hidden first, so that being visible at the end can come from the delete alone.
  popup.hide();
  popup.listView()->deleteRecord("user3");
  popup.listView()->deleteRecord("nobody");
  ASSERT_EQ(deletes.count(), 1);
  EXPECT_EQ(deletes.at(0).at(0).toString(), "user3");
  EXPECT_EQ(rows(popup.listView()), (QStringList{"user2", "user1"}));
  EXPECT_EQ(popup.listView()->expandedItem(), popup.listView()->recordModel()->item(0));
  // The new top row is expanded: 50 + 32 + 5 = 87.
  EXPECT_EQ(popup.height(), 2 * 32 + 23);
  EXPECT_TRUE(popup.isVisible());
}

TEST(LoginRecordWidget, ClicksOnARowHandItOnAndOnTheIconDeleteIt) {
  LoginRecordWidget popup;
  popup.setLoginRecords(storedList(2));
  popup.show();
  QSignalSpy clicked(&popup, &LoginRecordWidget::sigClickedItem);
  QSignalSpy deletes(&popup, &LoginRecordWidget::sigDeleteRecord);
  LoginRecordListView* view = popup.listView();
  // A press inside this rectangle counts as a delete, so one left by an earlier test could swallow
  // the row click below.
  LoginRecordListDelegate::deleteIconRect() = QRect();
  const QPoint second = view->visualRect(view->recordModel()->index(1, 0)).center();
  widgettest::mouse(view->viewport(), QEvent::MouseButtonPress, second);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).value<LoginRecord>().loginId, "user1");
  // The rectangle was emptied above; painting the hovered row fills it again, which gives the next
  // press its target.
  hoverRow(popup, view->visualRect(view->recordModel()->index(0, 0)).center());
  widgettest::mouse(view->viewport(), QEvent::MouseButtonPress, LoginRecordListDelegate::deleteIconRect().center());
  EXPECT_EQ(deletes.count(), 1);
  widgettest::mouse(view->viewport(), QEvent::MouseButtonPress, QPoint(5, view->height() - 3));  // below the rows
  // Covers two presses: neither the one on the icon nor the one below the rows was handed on as a
  // click.
  EXPECT_EQ(clicked.count(), 1);
}

// The built-in head every login without a picture shows.
TEST(SysIcons, TheDefaultHeadIsDrawnAndKept) {
  const QPixmap head = CommonFun::GetUserSysIcon(0);
  ASSERT_FALSE(head.isNull());
  EXPECT_EQ(head.size(), QSize(100, 100));
  // Copies of one QPixmap share a cache key, so equal keys show that the second call returned the
  // kept picture.
  EXPECT_EQ(CommonFun::GetUserSysIcon(0).cacheKey(), head.cacheKey());
  EXPECT_NE(CommonFun::GetUserSysIcon(1).toImage().pixel(2, 2), head.toImage().pixel(2, 2));
}

}  // namespace
