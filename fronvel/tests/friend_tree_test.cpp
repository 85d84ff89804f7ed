// The friend tree offscreen: where branches go, how friends sort and branches count, the menus
// per row, the prompts, opening a chat, removing a branch with its friends, the naming dialogs'
// subjects and the hovering title.
#include "fronvel/pages/input_info_widget.h"
#include "fronvel/pages/main_friend_menu.h"
#include "glimra/system_tray_manager.h"
#include "http_stand_in.h"
#include "page_test_support.h"
#include "qt_test_support.h"

#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace page_test;

// Cut to 32 bits these would be 1 and 3, which are also branch ids in the tests, so an id that
// lost its upper half could be taken for something else.
constexpr quint64 kAlice = (quint64(7) << 32) + 1;
constexpr quint64 kCarol = (quint64(7) << 32) + 3;

FriendSelfInfo friendOf(quint64 id, const QString& nick, int state, const QString& remark = QString()) {
  FriendSelfInfo info;
  info.friendId = id;
  info.nickName = nick;
  info.remarkName = remark;
  info.onlineState = state;
  return info;
}

// Hidden dialogs are found too, and the first of the type is returned, so a test can hold on to
// one dialog across several openings. Null means that none has been made.
template <typename Dialog>
Dialog* openDialog() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<Dialog*>(top)) return dialog;
  return nullptr;
}

// The tree stands alone here, without a page or service: nothing answers its signals, so a change
// seen in the rows was made by the tree itself.
class FriendTreeTest : public testing::Test {
 protected:
  FriendTreeTest() {
    tree_.resize(300, 400);
    tree_.show();
    GlimraCalls::take();
    pages::setFriendChatOpener([this](quint64 id) { chats_ << id; });
  }
  ~FriendTreeTest() override { pages::setFriendChatOpener(nullptr); }

  // Friends and their branch, counted and sorted as the friend page does.
  void load(quint64 crowId, const QString& name, const QList<FriendSelfInfo>& friends) {
    // The branch must exist before its friends, as a friend for an unknown branch is dropped. The
    // count and the sort come last because adding a friend does neither; the online count stays at
    // 0 until updateCrowCount.
    tree_.addCrowItem({crowId, name, int(friends.size()), 0});
    for (const FriendSelfInfo& f : friends) tree_.addFriendItem(crowId, f);
    tree_.updateCrowCount(crowId);
    tree_.sortCrow(crowId);
  }
  QModelIndex row(const QString& text) { return pages::rowShowing(&tree_, text); }
  void menuOn(const QString& text) { contextMenuOn(tree_, row(text)); }

  MainFriendTree tree_;
  QList<quint64> chats_;
};

// The blacklist is added first and 我的好友 last, the reverse of where they must end up; the two
// ordinary branches keep the order in which they came.
TEST_F(FriendTreeTest, BranchesGoBeforeTheBlacklistAndMyFriendsFirst) {
  tree_.addCrowItem({9, "黑名单", 0, 0});
  tree_.addCrowItem({2, "同学", 0, 0});
  tree_.addCrowItem({3, "同事", 0, 0});
  tree_.addCrowItem({1, "我的好友", 0, 0});
  EXPECT_EQ(friendRows(tree_), QStringList({"我的好友(0/0)", "同学(0/0)", "同事(0/0)", "黑名单(0/0)"}));

  // A known key keeps its row and its expansion; only the record changes.
  tree_.expand(row("同学"));
  // Rows show online before total, so a total of 4 with 1 online reads 1/4. The numbers are taken
  // from the record as given, though the branch has no friend rows.
  tree_.addCrowItem({2, "老同学", 4, 1});
  EXPECT_EQ(friendRows(tree_), QStringList({"我的好友(0/0)", "老同学(1/4)", "同事(0/0)", "黑名单(0/0)"}));
  EXPECT_TRUE(tree_.isExpanded(row("老同学")));
  EXPECT_TRUE(tree_.itemModel()->item(1)->data(MainFriendTree::kExpandedRole).toBool());

  // A friend for a branch the tree does not have goes nowhere.
  tree_.addFriendItem(77, friendOf(kAlice, "Alice", 0));
  // found starts as true, so a lookup that left it untouched on a miss would fail the test.
  bool found = true;
  FriendSelfInfo info;
  tree_.findFriendInfo(kAlice, info, found);
  EXPECT_FALSE(found);
}

TEST_F(FriendTreeTest, FriendsSortByStateStablyAndTheBranchCountsThoseOnline) {
  const struct {
    int state;
    int key;
  } keys[] = {{0, 1}, {1, 5}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 100}};
  for (const auto& k : keys) EXPECT_EQ(friend_rows::stateSortKey(k.state), k.key) << k.state;

  // Six of nine are online: those in states 1 and 5 are left out, but g7 counts although it sorts
  // last. off1, inv and off2 share key 5 and keep the order they were loaded in.
  load(1, "我的好友",
       {friendOf(1, "g7", 7), friendOf(2, "off1", 5), friendOf(3, "busy", 3), friendOf(4, "inv", 1),
        friendOf(5, "on1", 0), friendOf(6, "away", 2), friendOf(7, "game", 4), friendOf(8, "on2", 0),
        friendOf(9, "off2", 5)});
  EXPECT_EQ(friendRows(tree_), QStringList({"我的好友(6/9)", "  on1 0", "  on2 0", "  away 2", "  busy 3", "  game 4",
                                            "  off1 5", "  inv 1", "  off2 5", "  g7 7"}));

  // on1 goes invisible: one fewer online, and below every friend with keys 1 to 4, keeping his
  // place among those with key 5 (he stood before all of them).
  FriendSelfInfo on1;
  bool found = false;
  tree_.findFriendInfo(5, on1, found);
  ASSERT_TRUE(found);
  tree_.setCurrentIndex(row("on1"));  // chosen by the user: stays chosen where it goes
  on1.onlineState = 1;
  // A known friend id replaces the record in its row, so the total stays 9. The row does not move
  // until sortCrow, and the count drops from 6 to 5 in updateCrowCount.
  tree_.addFriendItem(1, on1);
  tree_.updateCrowCount(1);
  tree_.sortCrow(1);
  EXPECT_EQ(friendRows(tree_), QStringList({"我的好友(5/9)", "  on2 0", "  away 2", "  busy 3", "  game 4", "  on1 1",
                                            "  off1 5", "  inv 1", "  off2 5", "  g7 7"}));
  EXPECT_EQ(pages::rowText(tree_.currentIndex()), "on1");
  EXPECT_TRUE(tree_.selectionModel()->isSelected(tree_.currentIndex()));

  // Several at once (a reload): sorted whole, stably.
  for (const quint64 id : {9, 2}) {
    FriendSelfInfo info;
    tree_.findFriendInfo(id, info, found);
    info.onlineState = 0;
    tree_.addFriendItem(1, info);
  }
  // off2 was changed before off1, yet off1 comes out ahead: friends with equal keys keep the order
  // of their rows, not of their updates. Both now have key 1, like on2, who stood above them.
  tree_.sortCrow(1);
  EXPECT_EQ(friendRows(tree_).mid(1, 4), QStringList({"  on2 0", "  off1 0", "  off2 0", "  away 2"}));
}

TEST_F(FriendTreeTest, EachRowOffersItsOwnMenu) {
  load(1, "我的好友", {friendOf(kAlice, "Alice", 0)});
  load(2, "同学", {friendOf(kCarol, "Carol", 0)});
  load(9, "黑名单", {friendOf(11, "Mallory", 0)});
  const QStringList friendEntries{"发送消息", "查看资料", "修改备注名称", "删除好友"};
  // 我的好友 and 黑名单 cannot be renamed or deleted, so their menus stop after the two adding entries. A
  // friend's move submenu lists the other branches, not his own, and a friend in 黑名单 gets no 发送消息.
  const struct {
    const char* row;
    QStringList entries;
  } cases[] = {
      {"我的好友", {"添加分组", "添加联系人"}},
      {"黑名单", {"添加分组", "添加联系人"}},
      {"同学", {"添加分组", "添加联系人", "重命名该组", "删除该组"}},
      {"Alice", QStringList{"把好友移动到", "把好友移动到/同学", "把好友移动到/黑名单"} + friendEntries},
      {"Mallory",
       {"把好友移动到", "把好友移动到/我的好友", "把好友移动到/同学", "查看资料", "修改备注名称", "删除好友"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    MenuChoice menu;
    menuOn(QString::fromUtf8(c.row));
    EXPECT_EQ(menu.offered(), c.entries);
  }

  // With one branch the move submenu is empty.
  MainFriendTree alone;
  alone.resize(300, 300);
  alone.show();
  alone.addCrowItem({1, "我的好友", 1, 1});
  alone.addFriendItem(1, friendOf(kAlice, "Alice", 0));
  MenuChoice menu;
  contextMenuOn(alone, pages::rowShowing(&alone, "Alice"));
  EXPECT_EQ(menu.offered(), QStringList({"把好友移动到"}) + friendEntries);
  // Below the rows there is no menu.
  MenuChoice none;
  contextMenuAt(alone, QPoint(10, 390));
  EXPECT_TRUE(none.offered().isEmpty());
}

TEST_F(FriendTreeTest, MenuEntriesChangeTheTreeFirstAndTellTheirChange) {
  load(1, "我的好友", {friendOf(kAlice, "Alice", 0), friendOf(kCarol, "Carol", 5)});
  load(2, "删除好友", {});  // a branch named like an entry still takes friends
  QSignalSpy moved(&tree_, &MainFriendTree::sig_moveFriend);
  QSignalSpy deleted(&tree_, &MainFriendTree::sig_deleteFriend);
  QSignalSpy crowDeleted(&tree_, &MainFriendTree::sig_deleteCrow);

  MenuChoice menu("删除好友");
  menu.choose("删除好友");
  // The branch's entry comes first in the move submenu: a move, not a deletion.
  menuOn("Alice");
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved.at(0).at(0).toULongLong(), kAlice);
  EXPECT_EQ(moved.at(0).at(1).toULongLong(), 1u);
  EXPECT_EQ(moved.at(0).at(2).toULongLong(), 2u);
  // The rows have changed and both branches are counted anew without an answer from outside: 我的好友
  // loses its one online friend and is left with 0/1.
  EXPECT_EQ(friendRows(tree_), QStringList({"我的好友(0/1)", "  Carol 5", "删除好友(1/1)", "  Alice 0"}));

  menu.choose("删除好友");
  // Choosing by text would hit the branch in the submenu first, so a runner of the test's own
  // takes over until the next MenuChoice.
  pages::setMenuRunner([](QMenu* m) {
    // The friend's own "删除好友", not the submenu's.
    for (QAction* action : m->actions())
      if (action->menu() == nullptr && action->text() == QStringLiteral("删除好友")) action->trigger();
  });
  menuOn("Carol");
  ASSERT_EQ(deleted.count(), 1);
  EXPECT_EQ(deleted.at(0).at(0).toULongLong(), kCarol);
  EXPECT_EQ(friendRows(tree_), QStringList({"我的好友(0/0)", "删除好友(1/1)", "  Alice 0"}));

  MenuChoice remove("删除该组");
  tree_.addCrowItem({3, "空", 0, 0});
  menuOn("空");
  ASSERT_EQ(crowDeleted.count(), 1);
  EXPECT_EQ(crowDeleted.at(0).at(0).toULongLong(), 3u);
  EXPECT_FALSE(row("空").isValid());
}

TEST_F(FriendTreeTest, RefusedEditsPromptAndChangeNothing) {
  load(1, "我的好友", {});
  load(2, "同学", {friendOf(kCarol, "Carol", 0)});
  load(9, "黑名单", {friendOf(11, "Mallory", 0)});
  QSignalSpy added(&tree_, &MainFriendTree::sig_addCrow);
  QSignalSpy renamed(&tree_, &MainFriendTree::sig_renameCrow);
  QSignalSpy deleted(&tree_, &MainFriendTree::sig_deleteCrow);

  {
    MenuChoice menu("添加分组");
    menuOn("同学");
  }
  auto* add = openDialog<AddCrowNameWidget>();
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(add->inputText().isEmpty());
  add->setInputText("同学");
  // The name is compared with the existing branches when it is confirmed; a match gives the prompt
  // and leaves the signal unsent. The same holds for renaming.
  add->on_confirmButton_clicked();
  EXPECT_EQ(glimraCalls("PromptWidget::setPromptContent"),
            QStringList({"PromptWidget::setPromptContent 分组名称重复，请更换其他名称！"}));
  EXPECT_EQ(added.count(), 0);

  {
    MenuChoice menu("重命名该组");
    menuOn("同学");
  }
  auto* rename = openDialog<RenameCrowNameWidget>();
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->inputText(), "同学");
  rename->setInputText("黑名单");
  rename->on_confirmButton_clicked();
  rename->setInputText("同学");  // its own name counts as taken
  rename->on_confirmButton_clicked();
  EXPECT_EQ(glimraCalls("PromptWidget::setPromptContent").size(), 2);
  EXPECT_EQ(renamed.count(), 0);

  {
    MenuChoice menu("删除该组");
    menuOn("同学");
  }
  EXPECT_EQ(glimraCalls("PromptWidget::setPromptContent"),
            QStringList({"PromptWidget::setPromptContent 该分组还有成员！"}));
  EXPECT_EQ(deleted.count(), 0);
  EXPECT_TRUE(row("同学").isValid());

  doubleClickOn(tree_, row("Mallory"));
  EXPECT_EQ(
      glimraCalls("PromptWidget::set"),
      QStringList({"PromptWidget::setTitle 提示", "PromptWidget::setPromptContent 黑名单中的好友不能进行聊天！"}));
  EXPECT_TRUE(chats_.isEmpty());
}

TEST_F(FriendTreeTest, ADoubleClickOpensWaitingMessagesOrElseTheChat) {
  load(1, "我的好友", {friendOf(kAlice, "Alice", 0), friendOf(kCarol, "Carol", 0)});
  Vy_FriendBaseInfoData alice;
  alice.userId = kAlice;
  Vy_RecvMsgData waiting;
  waiting.fromUserId = kAlice;
  waiting.content = "hello";
  // The waiting message lives in the shared tray manager, not in the tree. The double click asks
  // there first and takes the message out, so that the second one falls through to the chat.
  SystemTrayManager::instance()->addRecvFriendMsg(waiting, alice);
  QSignalSpy opened(SystemTrayManager::instance(), &SystemTrayManager::sig_recvFriendMsg);

  doubleClickOn(tree_, row("Alice"));
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.at(0).at(0).value<Vy_RecvMsgData>().content, "hello");
  EXPECT_TRUE(chats_.isEmpty()) << "the notice opened her chat";

  doubleClickOn(tree_, row("Alice"));  // nothing waits now
  doubleClickOn(tree_, row("Carol"));
  EXPECT_EQ(chats_, QList<quint64>({kAlice, kCarol}));
  EXPECT_EQ(opened.count(), 1);
  // The branch row opens nothing.
  doubleClickOn(tree_, row("我的好友"));
  EXPECT_EQ(chats_.size(), 2);
}

TEST_F(FriendTreeTest, ARemovedBranchTakesItsFriendsWithIt) {
  load(2, "同学", {friendOf(kAlice, "Alice", 0), friendOf(kCarol, "Carol", 5)});
  load(3, "同事", {});
  // removeCrowItem does not refuse a branch with friends, as the menu does; its two friends must
  // drop out of the tree's lookups together with their rows.
  tree_.removeCrowItem(2);
  for (const quint64 id : {kAlice, kCarol}) {
    FriendSelfInfo info;
    FriendRootInfo crow;
    bool found = true;
    tree_.findFriendInfo(id, info, found);
    EXPECT_FALSE(found);
    tree_.findFriendCrowInfo(id, crow, found);
    EXPECT_FALSE(found);
    // Every use of the old keys would reach freed items; they find nothing now.
    tree_.removeFriendItem(id);
    tree_.addFriendItem(3, friendOf(id, "again", 0));
  }
  EXPECT_EQ(friendRows(tree_), QStringList({"同事(0/0)", "  again 0", "  again 0"}));
  tree_.deleteCrowItem(3);
  EXPECT_TRUE(friendRows(tree_).isEmpty());
}

TEST_F(FriendTreeTest, ADialogActsOnTheRowItWasOpenedFor) {
  load(1, "我的好友", {friendOf(kAlice, "Alice", 0, "Ally"), friendOf(kCarol, "Carol", 0)});
  load(2, "同学", {});
  load(3, "同事", {});
  QSignalSpy renamed(&tree_, &MainFriendTree::sig_renameCrow);
  QSignalSpy remarked(&tree_, &MainFriendTree::sig_renameFriend);
  MenuChoice menu("重命名该组");
  menuOn("同学");
  // An empty choice closes the menu without picking. Opening it on 同事 must not change the dialog's
  // subject, which was fixed as branch 2 when 重命名该组 was chosen.
  menu.choose(QString());
  menuOn("同事");  // another branch's menu, closed without a choice
  auto* rename = openDialog<RenameCrowNameWidget>();
  ASSERT_NE(rename, nullptr);
  rename->setInputText("大学同学");
  rename->on_confirmButton_clicked();
  ASSERT_EQ(renamed.count(), 1);
  EXPECT_EQ(renamed.at(0).at(0).toULongLong(), 2u);
  EXPECT_EQ(friendRows(tree_), QStringList({"我的好友(2/2)", "  Ally 0", "  Carol 0", "大学同学(0/0)", "同事(0/0)"}));

  menu.choose("修改备注名称");
  menuOn("Ally");
  auto* remark = openDialog<RenameFriendNameWidget>();
  ASSERT_NE(remark, nullptr);
  EXPECT_EQ(remark->inputText(), "Ally");
  // Choosing the entry again moves the same dialog on to Carol, text and subject both. The later
  // menu on Ally picks nothing, and so the new remark goes to Carol.
  menu.choose("修改备注名称");
  menuOn("Carol");
  EXPECT_EQ(remark->inputText(), "Carol");  // no remark: the nickname
  menu.choose(QString());
  menuOn("Ally");
  remark->setInputText("老卡");
  remark->on_confirmButton_clicked();
  ASSERT_EQ(remarked.count(), 1);
  EXPECT_EQ(remarked.at(0).at(0).toULongLong(), kCarol);
  EXPECT_EQ(remarked.at(0).at(1).toString(), "老卡");
  EXPECT_EQ(friendRows(tree_).mid(0, 3), QStringList({"我的好友(2/2)", "  Ally 0", "  老卡 0"}));
}

TEST_F(FriendTreeTest, PressingBranchesFoldsThemAndAnEmptyTreeAsksAgain) {
  QSignalSpy again(&tree_, &MainFriendTree::sig_getBranchListAgain);
  // The record claims 3 friends, but there are no friend rows, as when the names and totals have
  // come and the friends have not. Pressing such a branch asks for the list again, twice for two
  // presses, and leaves it folded.
  tree_.addCrowItem({1, "我的好友", 3, 0});
  pressOn(tree_, row("我的好友"));
  pressOn(tree_, row("我的好友"));
  EXPECT_EQ(again.count(), 2);
  EXPECT_FALSE(tree_.isExpanded(row("我的好友")));
  EXPECT_FALSE(tree_.itemModel()->item(0)->data(MainFriendTree::kExpandedRole).toBool());

  tree_.addFriendItem(1, friendOf(kAlice, "Alice", 0));
  pressOn(tree_, row("我的好友"));
  EXPECT_TRUE(tree_.isExpanded(tree_.itemModel()->item(0)->index()));
  EXPECT_TRUE(tree_.itemModel()->item(0)->data(MainFriendTree::kExpandedRole).toBool());
  EXPECT_EQ(again.count(), 2);
  pressOn(tree_, row("Alice"));
  EXPECT_EQ(tree_.pressedFriendInfo().friendId, kAlice);
  EXPECT_EQ(tree_.getCurFriendInfo().nickName, "Alice");
  tree_.collapseCrow(1);
  EXPECT_FALSE(tree_.itemModel()->item(0)->data(MainFriendTree::kExpandedRole).toBool());
}

TEST_F(FriendTreeTest, TheHoveringTitleNamesTheBranchOfTheTopFriend) {
  QList<FriendSelfInfo> many;
  for (int i = 0; i < 20; ++i) many << friendOf(100 + i, QStringLiteral("f%1").arg(i), 0);
  load(1, "我的好友", many);
  // mid(0, 0) is an empty list, so the branch starts with a total of 0; the friends are added
  // afterwards, and updateCrowCount brings the total to the 20 checked below.
  load(2, "同学", many.mid(0, 0));
  for (int i = 0; i < 20; ++i) tree_.addFriendItem(2, friendOf(200 + i, QStringLiteral("g%1").arg(i), 5));
  tree_.updateCrowCount(2);
  // With both branches folded there would be two rows and nothing to scroll. The spies are made
  // after this, so that signals from filling the tree are not counted.
  tree_.expandAll();
  QSignalSpy shown(&tree_, &MainFriendTree::sigShowHoveringTitle);
  QSignalSpy hidden(&tree_, &MainFriendTree::sigHideHoveringTitle);
  QScrollBar* bar = tree_.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);

  bar->setValue(bar->maximum());  // a friend of 同学 at the top
  ASSERT_EQ(shown.count(), 1);
  EXPECT_EQ(shown.at(0).at(0).value<FriendRootInfo>().crowName, "同学");
  EXPECT_EQ(shown.at(0).at(0).value<FriendRootInfo>().totalCount, 20);

  // The branch row itself at the top leaves the title as it is.
  tree_.scrollTo(row("同学"), QAbstractItemView::PositionAtTop);
  EXPECT_EQ(pages::rowText(tree_.indexAt(QPoint(0, 0))), "同学");
  EXPECT_EQ(shown.count(), 1);
  EXPECT_EQ(hidden.count(), 0);

  // At 0 the top row is the first branch itself, so its name is on view and the title is hidden;
  // the 同学 row at the top changed nothing.
  bar->setValue(0);
  EXPECT_EQ(hidden.count(), 1);
}

}  // namespace

namespace {

// What the friend tree's painter draws for one friend row, 300 x 60 on white.
QImage paintedFriend(MainFriendTree& tree, const QModelIndex& index) {
  // The delegate is called directly, with a fixed rectangle and no selection or hover state, so
  // the pixels depend on the friend's record and picture alone.
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 300, 60);
  option.state = QStyle::State_None;
  QImage image(300, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  tree.itemDelegateForColumn(0)->paint(&painter, option, index);
  return image;
}

// White passes as grey here, which is why the test also checks that the face is not white. The
// green (30, 160, 60) and the default head's colour do not pass.
bool isGrey(const QColor& c) { return c.red() == c.green() && c.green() == c.blue(); }

// Without a picture (or before it arrives) the default head stands in, greyed and badged the same.
TEST(FriendRowPaint, HeadsGreyWhenNotOnlineWithTheirBadgesPictureOrNot) {
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
  devserver::HttpStandIn http;
  ASSERT_GT(http.start(), 0);
  http.putImage("head.png", pngOf(50, 50, QColor(30, 160, 60)).toStdString(), 1500000000);
  const QString head = QString::fromStdString(http.baseUrl()) + "/image/head.png";
  MainFriendTree tree;
  tree.addCrowItem({1, "我的好友", 0, 0});
  // Grey goes with states 1 and 5, the badge with 2 and 3; 0 and 7 have neither. The last three
  // cases repeat states 3, 0 and 5 without a picture.
  const struct {
    quint64 id;
    int state;
    bool picture;
    bool grey;
    bool badge;
  } cases[] = {
      {1, 0, true, false, false}, {2, 3, true, false, true},   {3, 2, true, false, true},
      {4, 5, true, true, false},  {5, 1, true, true, false},   {6, 7, true, false, false},
      {7, 3, false, false, true}, {8, 0, false, false, false}, {9, 5, false, true, false},
  };
  for (const auto& c : cases) {
    FriendSelfInfo info = friendOf(c.id, QStringLiteral("f%1").arg(c.id), c.state);
    if (c.picture) info.headUrl = head;
    // The rows are not sorted, so row n stays case n, which the loop below depends on.
    tree.addFriendItem(1, info);
  }
  QStandardItem* crow = tree.itemModel()->item(0);
  const QColor green(30, 160, 60), defaultHead(0x9c, 0xc9, 0xe8);
  // The picture is fetched once asked; the default head stands in until it arrives.
  EXPECT_EQ(paintedFriend(tree, crow->child(0)->index()).pixelColor(20, 15), defaultHead);
  // Painting is what asks for the picture, so the wait paints anew at each try. The other rows
  // share its address and are not waited for.
  ASSERT_TRUE(waitUntil([&] { return paintedFriend(tree, crow->child(0)->index()).pixelColor(20, 15) == green; }));
  for (int row = 0; row < crow->rowCount(); ++row) {
    const auto& c = cases[row];
    SCOPED_TRACE(QStringLiteral("state %1").arg(c.state).toStdString());
    const QImage image = paintedFriend(tree, crow->child(row)->index());
    const QColor face = image.pixelColor(20, 15);    // inside the head, away from the badge
    const QColor corner = image.pixelColor(52, 47);  // the badge's middle, over the head's corner
    EXPECT_NE(face, QColor(Qt::white)) << "a head is drawn";
    // For the grey heads the exact shade is left open; isGrey below checks them.
    if (!c.grey) {
      EXPECT_EQ(face, c.picture ? green : defaultHead) << "own or default head";
    }
    EXPECT_EQ(isGrey(face), c.grey) << face.name().toStdString();
    // The picture is one flat colour, so a corner unlike the face means that a badge is drawn over
    // it.
    EXPECT_EQ(corner != face, c.badge) << corner.name().toStdString();
  }
  http.stop();
}

}  // namespace
