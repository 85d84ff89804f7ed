// The item list (selection colours and flags, hover keys, row keys, right-press menus) and the
// two small text frames (tip bubble and name banner).
#include <gtest/gtest.h>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "kitvel/prompt_widgets.h"
#include "kitvel/vy_list_widget.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

// Covers a list whose rows are caller-supplied widgets, and two small text frames. The list tests
// look at each item's background colour, at keys stored under item roles, and at signals that pass
// between row widget, list and menu. The frame tests compare label positions and window flags
// before and after a change. Widget lifetimes matter as well: some removals delete at once, others
// wait for the event loop.
const QColor kSelected(143, 200, 253);
const QColor kDefault(255, 255, 255);
const QColor kHover(100, 255, 0);

// A shown list of eight rows of 20 pixels, each row's key its row number times ten.
struct ListFixture {
  VyListWidget list;
  QList<VyItemListWidget*> rows;

  ListFixture() {
    list.resize(200, 200);
    for (int row = 0; row < 8; ++row) {
      auto* widget = new VyItemListWidget;
      widget->resize(200, 20);
      // The row has to be inserted before its key is set, because the key is stored on the item of
      // that row.
      list.InsertItem(row, widget);
      list.SetItemData(row, row * 10, VyListWidget::kKeyRole);
      rows << widget;
    }
    list.show();
  }

  QColor background(int row) { return list.item(row)->background().color(); }
};

// A row widget of the caller's with the card signal, and a menu of the caller's with the row's
// slot: the list and the row find them by their meta-objects.
class CardRow : public VyItemListWidget {
  Q_OBJECT
 signals:
  // The name and argument types have to stay as they are, since the connection is looked up
  // through the meta-object; a changed signature would silently leave it unconnected.
  void ShowUserInfoCard(qint64 id, bool show);
};

// Records the keys it is called with, so a test can tell that its slot was found and the value
// arrived.
class KeyMenu : public QMenu {
  Q_OBJECT
 public:
  QList<qint64> keys;
 public slots:
  void ShowRightMenu(qint64 key) { keys << key; }
};

}  // namespace

TEST(VyListWidget, ClickMovesTheSelectionColoursAndFlags) {
  ListFixture f;
  QStringList order;
  QObject::connect(&f.list, &VyListWidget::siganl_ClickedItem,
                   [&](VyItemListWidget* w) { order << QStringLiteral("clicked %1").arg(f.rows.indexOf(w)); });
  QObject::connect(&f.list, &VyListWidget::ItemData, [&](int row) { order << QStringLiteral("data %1").arg(row); });
  // Row 5 comes twice to show that clicking the selected row reports again and leaves it selected.
  // Each click sends the widget signal before the row number.
  for (int row : {2, 5, 5}) {
    f.list.setCurrentRow(row);
    f.list.setClickRow(row);
  }
  EXPECT_EQ(order, QStringList({"clicked 2", "data 2", "clicked 5", "data 5", "clicked 5", "data 5"}));
  EXPECT_EQ(f.background(5), kSelected);
  EXPECT_EQ(f.background(2), kDefault);
  EXPECT_TRUE(f.rows[5]->GetSelectedState());
  EXPECT_FALSE(f.rows[2]->GetSelectedState());
}

TEST(VyListWidget, HoverPaintsUnselectedRowsAndReportsTheirKey) {
  ListFixture f;
  // Replaces the fixture's key of 40 with a negative one, which must come through the signal with
  // its sign.
  f.list.SetItemData(4, -5, VyListWidget::kKeyRole);
  QSignalSpy hovered(&f.list, &VyListWidget::ItemDataValue);
  enter(f.rows[4]);
  EXPECT_EQ(f.background(4), kHover);
  ASSERT_EQ(hovered.count(), 1);
  EXPECT_EQ(hovered.at(0).at(0).value<qint64>(), -5);
  leave(f.rows[4]);
  EXPECT_EQ(f.background(4), kDefault);

  // A selected row keeps its colour when the cursor enters and leaves, and its key is not
  // reported, so the count stays at 1.
  f.list.setClickRow(1);
  enter(f.rows[1]);
  leave(f.rows[1]);
  EXPECT_EQ(f.background(1), kSelected);
  EXPECT_EQ(hovered.count(), 1);
}

TEST(VyListWidget, RowKeys) {
  ListFixture f;
  // Row 7 now has the key of row 3, 3 * 10 = 30. The lookup returns the first match, 3, and -1
  // when no row has the key.
  f.list.SetItemData(7, 30, VyListWidget::kKeyRole);
  EXPECT_EQ(f.list.GetItemRowFromData(30), 3);
  EXPECT_EQ(f.list.GetItemRowFromData(31), -1);
  // 256 is Qt::UserRole, which is not accepted as a key role: the value is dropped and nothing is
  // stored.
  f.list.SetItemData(2, 99, 256);
  EXPECT_FALSE(f.list.item(2)->data(256).isValid());
  f.list.SetItemData(2, 7, VyListWidget::kSecondKeyRole);
  EXPECT_EQ(f.list.GetItemData(2, VyListWidget::kSecondKeyRole), 7);
  // Row 42 does not exist. Asking for it yields -1 or null, so a caller cannot tell a missing row
  // from one whose key is -1.
  EXPECT_EQ(f.list.GetItemData(42, VyListWidget::kKeyRole), -1);
  EXPECT_EQ(f.list.GetItemWidget(42), nullptr);
}

TEST(VyListWidget, RightPressPopsTheRowMenuAndSelectsTheRow) {
  ListFixture f;
  QMenu menu;
  menu.addAction(QStringLiteral("查看资料"));
  f.rows[3]->SetItemMenu(&menu);
  const QPoint inRow = f.list.visualItemRect(f.list.item(3)).center();
  // The press goes to the row widget, so the point is converted from viewport coordinates to the
  // row's own.
  QTest::mousePress(f.rows[3], Qt::RightButton, Qt::NoModifier, f.rows[3]->mapFrom(f.list.viewport(), inRow));
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(f.list.currentRow(), 3);
  // The menu is a local popup, so it is closed before the test leaves it.
  menu.close();
}

TEST(VyListWidget, RowSignalsReachTheListAndTheMenuThatHaveThem) {
  VyListWidget list;
  QSignalSpy cards(&list, &VyListWidget::ShowUserInfoCard);
  auto* card = new CardRow;
  list.InsertItem(0, card);
  list.InsertItem(1, new VyItemListWidget);  // no card signal: no connection, no warning
  emit card->ShowUserInfoCard(-7, true);
  ASSERT_EQ(cards.count(), 1);
  EXPECT_EQ(cards.at(0).at(0).value<qint64>(), -7);
  EXPECT_TRUE(cards.at(0).at(1).toBool());

  KeyMenu keyed;
  QMenu plain;
  VyItemListWidget row;
  row.SetItemMenu(&keyed);
  VyItemListWidget other;
  other.SetItemMenu(&plain);  // no such slot: no connection, no warning
  emit row.ShowRightMenu(42);
  emit other.ShowRightMenu(43);
  EXPECT_EQ(keyed.keys, QList<qint64>{42});
}

TEST(VyListWidget, RemovingRowsAndWidgets) {
  ListFixture f;
  // A QPointer turns null when its object is destroyed, so it can be asked about a widget that may
  // be gone.
  QPointer<VyItemListWidget> second = f.rows[1];
  f.list.RemoveItem(f.rows[1]);
  EXPECT_TRUE(second.isNull()) << "deleted at once";
  // Removing by widget deletes the widget but keeps its row; removing by row number below takes
  // the row away, from 8 to 7.
  EXPECT_EQ(f.list.count(), 8);
  QPointer<VyItemListWidget> first = f.rows[0];
  f.list.SelectDelRow(0);
  f.list.RemoveItem(0);
  EXPECT_EQ(f.list.count(), 7);
  // The deletion was only posted and no event loop is running here, so the deferred deletes are
  // delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  f.list.ClearListWidget();
  EXPECT_EQ(f.list.count(), 0);
  // A second call shows that clearing an empty list does no harm.
  f.list.ClearListWidget();
}

TEST(PromptContentNull, ShowsTheDefaultTipAndLiftsTheFirstLineWithoutTheSecond) {
  PromptContentNull tip;
  EXPECT_EQ(tip.size(), QSize(188, 53));
  tip.show();
  auto* icon = tip.findChild<QLabel*>(QStringLiteral("promtIconLabel"));
  auto* line1 = tip.findChild<QLabel*>(QStringLiteral("contentLabel1"));
  auto* line2 = tip.findChild<QLabel*>(QStringLiteral("contentLabel2"));
  EXPECT_EQ(line1->text(), QStringLiteral("发送内容不能为空，请重新输"));
  EXPECT_EQ(line2->text(), QStringLiteral("入。"));
  EXPECT_TRUE(icon->isVisible());
  // The positions are taken after show, once the layout has placed the labels.
  const QPoint iconAt = icon->pos();
  const QPoint lineAt = line1->pos();

  tip.SetTextVisible(false);
  EXPECT_FALSE(line2->isVisible());
  EXPECT_EQ(icon->pos(), iconAt);
  tip.SetTextVisible(true);
  // Showing the second line again leaves the layout out of date. Running it now puts the labels
  // back in place before the next step moves them.
  tip.layout()->activate();

  tip.SetContentLabel2Visible(false);
  EXPECT_FALSE(line2->isVisible());
  // Only the height changes: the icon goes to y = 12 and the text to y = 10, and both keep their
  // x.
  EXPECT_EQ(icon->pos(), QPoint(iconAt.x(), 12));
  EXPECT_EQ(line1->pos(), QPoint(lineAt.x(), 10));
  // Layout requests are posted events, so a layout that undid the moves would do it here.
  QCoreApplication::processEvents();
  EXPECT_EQ(line1->pos(), QPoint(lineAt.x(), 10)) << "the layout keeps the moves";
}

TEST(AnchorFullNameWidget, KeepsItsNameOnEmptyTextAndHidesOnLeave) {
  // Qt::Dialog is passed on purpose: the widget ends up with its own flags whatever the caller
  // gives.
  AnchorFullNameWidget banner(nullptr, Qt::Dialog);
  EXPECT_EQ(banner.windowFlags(), Qt::Tool | Qt::FramelessWindowHint);
  EXPECT_TRUE(banner.testAttribute(Qt::WA_TranslucentBackground));
  banner.setAnchorFullName(QStringLiteral("星光主播小鹿"));
  banner.setAnchorFullName(QString());
  EXPECT_EQ(banner.findChild<QLabel*>(QStringLiteral("m_ancFullNameLabel"))->text(), QStringLiteral("星光主播小鹿"));
  banner.show();
  leave(&banner);
  EXPECT_FALSE(banner.isVisible());
}

#include "list_and_prompt_test.moc"
