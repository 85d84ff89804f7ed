// The group tab offscreen over the view rig: the list (rows in place, the last removal, the menu
// by owner and what its entries emit, double clicks, painting, avatars fetched later) and the
// page, whose every answer and notification leads to a list change, a dialog or a prompt over the
// page's window.
#include "centred_on.h"
#include "dorvant/records/skin_data.h"
#include "fronvel/groups/group_context_menus.h"
#include "fronvel/groups/group_create.h"
#include "fronvel/groups/group_list_view.h"
#include "fronvel/groups/group_list_widget.h"
#include "fronvel/groups/main_group_widget.h"
#include "gearbin/common_fun.h"
#include "group_dialogs_test.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/site_addresses.h"

#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

namespace {

using namespace group_test;

constexpr quint64 kG1 = kGroupA;
constexpr quint64 kG2 = (quint64(5) << 32) + 70002;
// kG2 and kG3 differ only by one in their low half and both lie above 32 bits.
constexpr quint64 kG3 = (quint64(5) << 32) + 70003;

// Gives a row with no avatar and Bob as owner unless told otherwise, so by default the user of the
// rig is not the owner and gets the menu entry for quitting.
GroupListViewInfo info(quint64 groupId, const QString& name, quint64 ownerId = kBob) {
  return GroupListViewInfo{groupId, name, QStringLiteral("intro"), QPixmap(), ownerId, QString()};
}

QModelIndex indexOf(GroupListView* list, quint64 groupId) {
  // Relies on groupIds() having the order of the model's rows. For a group not listed, indexOf
  // gives -1, which is no row.
  return list->model()->index(list->groupIds().indexOf(groupId), 0);
}

QStringList menuCaptions(GroupListView* list, const QModelIndex& index) {
  QStringList captions;
  // fillGroupMenu also fills the menu for an invalid index, which stands for a click beside the
  // rows. Only when it returns false is the list of captions left empty.
  if (!list->fillGroupMenu(index)) return captions;
  for (const QAction* action : list->groupMenu()->actions()) captions << action->text();
  return captions;
}

class GroupPageTest : public GroupDialogTest {
 protected:
  GroupListView list_;
};

// --- The list ---------------------------------------------------------------------------------

TEST_F(GroupPageTest, RowsStayWhereTheyWereAddedAndTheLastRemovalHidesTheListOnce) {
  // The signal is watched from the start, so an early or repeated emission would be counted. The
  // test then separates the two ways of writing a row: addGroup leaves a listed group untouched,
  // while updateGroup replaces its values in place or appends it.
  QSignalSpy hidden(&list_, &GroupListView::sig_hideGroupList);
  list_.addGroup(kG1, info(kG1, "one"));
  list_.addGroup(kG2, info(kG2, "two"));
  list_.addGroup(kG1, info(kG1, "one again", kViewRigUser));  // listed: stays as it was
  EXPECT_EQ(list_.groupIds(), (QList<quint64>{kG1, kG2}));
  EXPECT_EQ(list_.groupInfo(kG1).name, "one");
  EXPECT_EQ(list_.groupInfo(kG1).ownerId, kBob);

  list_.updateGroup(kG1, info(kG1, "renamed", kViewRigUser));  // in place
  list_.updateGroup(kG3, info(kG3, "three"));                  // not listed: appended
  EXPECT_EQ(list_.groupIds(), (QList<quint64>{kG1, kG2, kG3}));
  EXPECT_EQ(list_.groupInfo(kG1).name, "renamed");
  EXPECT_EQ(list_.model()->index(0, 0).data(GroupListView::kIdRole).toULongLong(), kG1);

  list_.removeGroup(kGroupTwin);  // not listed (same low 32 bits as kG1)
  list_.removeGroup(kG2);
  list_.removeGroup(kG1);
  // Two of three rows are gone and kG3 is still listed, so the list must not have asked to be
  // hidden yet.
  EXPECT_EQ(hidden.count(), 0);
  list_.removeGroup(kG3);
  // Removing from a list that is already empty must not send the signal a second time.
  list_.removeGroup(kG3);
  EXPECT_EQ(hidden.count(), 1);
  EXPECT_TRUE(list_.groupIds().isEmpty());
}

// kG1 belongs to the rig's user and kG2 to Bob. Only the last entry differs between the two menus,
// dissolve for the owner and quit for others, and a click beside the rows offers just creating and
// searching.
TEST_F(GroupPageTest, TheMenuFollowsTheRowsOwnerAndEachEntrySaysItsGroup) {
  list_.addGroup(kG1, info(kG1, "mine", kViewRigUser));
  list_.addGroup(kG2, info(kG2, "<b>theirs</b>", kBob));
  EXPECT_EQ(menuCaptions(&list_, QModelIndex()), (QStringList{"创建群", "查找群"}));
  EXPECT_EQ(menuCaptions(&list_, indexOf(&list_, kG1)).join('|'), "创建群|进入群|查看群资料|群消息设置|解散该群");
  EXPECT_EQ(menuCaptions(&list_, indexOf(&list_, kG2)).join('|'), "创建群|进入群|查看群资料|群消息设置|退出群");

  QStringList emitted;
  // All signals write into one list, so a case also fails when an entry sends an additional signal
  // or one meant for another entry.
  const auto note = [&](const QString& what) { emitted << what; };
  QObject::connect(&list_, &GroupListView::sig_createGroup, [&] { note("create"); });
  QObject::connect(&list_, &GroupListView::sig_searchGroup, [&] { note("search"); });
  QObject::connect(&list_, &GroupListView::sig_openGroupChatWidget,
                   [&](quint64 g) { note(QString("chat %1").arg(g)); });
  QObject::connect(&list_, &GroupListView::sig_showGroupInfo, [&](quint64 g) { note(QString("info %1").arg(g)); });
  QObject::connect(&list_, &GroupListView::sig_showGroupMsgSet, [&](quint64 g) { note(QString("modes %1").arg(g)); });
  QObject::connect(&list_, &GroupListView::sig_quitGroup,
                   [&](quint64 g, QString n) { note(QString("quit %1 %2").arg(g).arg(n)); });
  QObject::connect(&list_, &GroupListView::sig_dropGroup,
                   [&](quint64 g, QString n) { note(QString("drop %1 %2").arg(g).arg(n)); });
  const struct {
    quint64 row;
    const char* caption;
    QString expected;
  } cases[] = {
      {kG2, "创建群", "create"},
      {kG2, "查找群", "search"},
      {kG2, "进入群", QString("chat %1").arg(kG2)},
      {kG2, "查看群资料", QString("info %1").arg(kG2)},
      {kG2, "群消息设置", QString("modes %1").arg(kG2)},
      {kG2, "退出群", QString("quit %1 <b>theirs</b>").arg(kG2)},
      {kG1, "解散该群", QString("drop %1 mine").arg(kG1)},
      {kG1, "没有这一项", QString()},
  };
  for (const auto& c : cases) {
    emitted.clear();
    // The menu has to be filled first, as this ties it to the row whose id the signals carry.
    ASSERT_TRUE(list_.fillGroupMenu(indexOf(&list_, c.row)));
    // A fresh action with only a caption is enough, so the choice goes by the text. That is why
    // searching works here although a row's menu does not offer it, and why an unknown caption
    // must send nothing.
    QAction action(QString::fromUtf8(c.caption));
    list_.onMenuTriggered(&action);
    EXPECT_EQ(emitted.join(','), c.expected) << c.caption;
  }

  // A right click on a row opens the menu at the pointer.
  list_.resize(284, 300);
  list_.show();
  // A row's rectangle depends on the layout, hence the resize and show before it.
  const QPoint at = list_.visualRect(indexOf(&list_, kG2)).center();
  EXPECT_EQ(reading_widgets::rightClick(&list_, at).join('|'), "创建群|进入群|查看群资料|群消息设置|退出群");
  // The right click itself must set the menu's group; the loop above last left it at kG1.
  EXPECT_EQ(list_.groupMenu()->getGroupId(), kG2);
}

TEST_F(GroupPageTest, OnlyALeftDoubleClickOnARowAsksForTheChat) {
  list_.addGroup(kG1, info(kG1, "one"));
  list_.resize(284, 300);
  list_.show();
  QSignalSpy chats(&list_, &GroupListView::sig_openGroupChatWidget);
  const QPoint onRow = list_.visualRect(indexOf(&list_, kG1)).center();
  // With a single row in a list 300 high, this point lies below the row on empty ground.
  const QPoint empty(10, 250);
  const struct {
    QPoint at;
    Qt::MouseButton button;
    int chats;
  } cases[] = {{onRow, Qt::RightButton, 0}, {empty, Qt::LeftButton, 0}, {onRow, Qt::LeftButton, 1}};
  for (const auto& c : cases) {
    // Cleared for each case so that the count belongs to one click. The last case is the one that
    // emits, which leaves its signal for the check after the loop.
    chats.clear();
    // The event goes directly to the viewport, with local and global positions that fit together,
    // so no earlier press is needed.
    QMouseEvent click(QEvent::MouseButtonDblClick, c.at, list_.viewport()->mapToGlobal(c.at), c.button, c.button,
                      Qt::NoModifier);
    QApplication::sendEvent(list_.viewport(), &click);
    ASSERT_EQ(chats.count(), c.chats) << c.at.y() << " " << c.button;
  }
  EXPECT_EQ(chats.takeFirst().at(0).toULongLong(), kG1);
}

// A row painted by the list's delegate into a white picture 300 by 60.
QImage paintedRow(GroupListView* list, quint64 groupId, QStyle::State state) {
  QImage image(300, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 300, 60);
  option.state = state;
  // Calling the delegate directly lets a test choose selected or hovered through the state,
  // without moving a pointer or showing the list.
  list->itemDelegateForColumn(0)->paint(&painter, option, indexOf(list, groupId));
  return image;
}

// Columns of the picture's band (y from `top`, 20 high) holding a dark pixel.
QList<int> inkColumns(const QImage& image, int top) {
  // A column counts once, because the inner loop stops at its first dark pixel, and the columns
  // come out in rising order. The default row fill has a grey value of 219, far above the limit of
  // 100, so it does not count as ink.
  QList<int> columns;
  for (int x = 0; x < image.width(); ++x)
    for (int y = top; y < top + 20; ++y)
      if (qGray(image.pixel(x, y)) < 100) {
        columns << x;
        break;
      }
  return columns;
}

TEST_F(GroupPageTest, RowsAreFilledByStateCutAtTwoHundredPixelsAndWithoutAvatarShowTheGroupPicture) {
  QPixmap red(80, 80);
  red.fill(Qt::red);
  list_.addGroup(kG1, GroupListViewInfo{kG1, QString(60, 'W'), QStringLiteral("short"), QPixmap(), kBob, QString()});
  list_.addGroup(kG2, GroupListViewInfo{kG2, QStringLiteral("two"), QString(), red, kBob, QString()});

  const QColor unskinned(232, 210, 221);
  EXPECT_EQ(paintedRow(&list_, kG1, QStyle::State_Selected).pixelColor(5, 5), unskinned);
  EXPECT_EQ(paintedRow(&list_, kG1, QStyle::State_MouseOver).pixelColor(5, 5), unskinned);
  EXPECT_EQ(paintedRow(&list_, kG1, QStyle::State_None).pixelColor(5, 5), QColor(Qt::white));

  const QImage plain = paintedRow(&list_, kG1, QStyle::State_MouseOver);
  const QList<int> name = inkColumns(plain, 5);
  ASSERT_FALSE(name.isEmpty());
  // The avatar covers x 10 to 59, and the name must begin to the right of it, at 70 or later. With
  // 200 pixels to use it must end before 270.
  EXPECT_GE(name.first(), 70);
  EXPECT_LT(name.last(), 270);  // the long name ends in an ellipsis inside its 200 pixels
  // The lower limit makes sure the name uses its space and is not cut much too early.
  EXPECT_GT(name.last(), 250);
  // Rebuilds the expected avatar area with the same fill, format and smooth scaling. Only then can
  // the pixels be compared for equality instead of within a tolerance.
  QImage standIn(plain.size(), plain.format());
  standIn.fill(unskinned);
  {
    QPainter painter(&standIn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(10, 5, 50, 50),
                       QPixmap(QStringLiteral(":/chatWindow/Resources/chatWindow/grp_pic_head.png")));
  }
  // Proves that the picture was really drawn. Were the resource absent, both images could show the
  // bare fill and the comparison below would pass without testing anything.
  EXPECT_NE(standIn.pixelColor(35, 30), unskinned);
  for (int x = 10; x < 60; ++x)
    for (int y = 5; y < 55; ++y) ASSERT_EQ(plain.pixelColor(x, y), standIn.pixelColor(x, y)) << x << "," << y;
  // The point 35,30 is the centre of the 50 by 50 avatar square.
  EXPECT_EQ(paintedRow(&list_, kG2, QStyle::State_None).pixelColor(35, 30), QColor(Qt::red));

  SkinData skin;
  skin.setBgHoverColor(QColor(10, 120, 200));
  skin.setBgSelColor(QColor(20, 60, 90));
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  EXPECT_EQ(paintedRow(&list_, kG1, QStyle::State_MouseOver).pixelColor(5, 5), skin.getBgHoverColor());
  // A row can be selected and under the pointer at once; the selection colour has to win.
  EXPECT_EQ(paintedRow(&list_, kG1, QStyle::State_Selected | QStyle::State_MouseOver).pixelColor(5, 5),
            skin.getBgSelColor());
}

TEST_F(GroupPageTest, AnAvatarFetchedLaterIsPutIntoItsRows) {
  // The picture's address is set to the rig's own server before the list arrives, since the groups
  // bring only a file name.
  CommonFun::setImageServerBase(QString::fromStdString(rig_.http().baseUrl()) + "/image/");
  const QByteArray picture = pngOf(40, 40, Qt::blue);
  rig_.http().putImage("group_later.png", picture.toStdString(), 1);
  GroupListWidget page;
  page.slot_onGetGroupList(GetGroupListResponse_UI{rig_.userId(),
                                                   {GroupListItem_UI{kG1, "one", 0, "group_later.png", "remark"},
                                                    GroupListItem_UI{kG2, "two", 0, QString(), "remark"}}});
  // The row exists before its picture does, so the test waits for the avatar to be filled in. The
  // second group has no file name and must stay without one.
  ASSERT_TRUE(waitUntil([&] { return !page.listView()->groupInfo(kG1).avatar.isNull(); }));
  EXPECT_EQ(page.listView()->groupInfo(kG1).avatar.toImage().pixelColor(5, 5), QColor(Qt::blue));
  EXPECT_TRUE(page.listView()->groupInfo(kG2).avatar.isNull());
}

// --- The page ---------------------------------------------------------------------------------

class GroupPageDispatchTest : public GroupDialogTest {
 protected:
  void SetUp() override {
    // Away from the screen's edges, so that a box is centred on it whole.
    tab_.setGeometry(250, 100, 300, 400);
    tab_.show();
    tab_.init();
    // Waits for the tab's own list request before the tests feed in answers. The loading test at
    // the end counts on this having been the only one.
    ASSERT_TRUE(rig_.waitForRequest("GetGroupList"));
    // The openers are replaced for the whole class, not for one page. Recording what would be
    // opened keeps chat and settings windows out of the test and lets the values passed be
    // compared.
    GroupListWidget::setOpeners(
        {[this](quint64 groupId) { opened_ << QString("chat %1").arg(groupId); },
         [this](quint64 groupId, const GetGroupCardResponse_UI& card, int page) {
           opened_
               << QString("settings %1 page %2 card %3 %4").arg(groupId).arg(page).arg(card.groupId).arg(card.nickname);
         },
         [this](const QString& address) { opened_ << "search " + address; }});
  }
  void TearDown() override {
    // Restores the openers before anything else, because the recording ones hold a pointer to this
    // fixture and must not outlive it.
    GroupListWidget::setOpeners(installed_);
    GroupDialogTest::TearDown();
  }

  GroupListWidget& page() { return *tab_.groupList(); }
  // Checks both halves, so a page showing the list and the empty page together, or neither, does
  // not count as empty.
  bool emptyPageShown() { return page().emptyPage()->isVisibleTo(&page()) && !page().listView()->isVisibleTo(&page()); }

  // Initialised while the fixture is built, which is before SetUp replaces the openers, so it
  // holds the real ones.
  const GroupListWidget::Openers installed_ = GroupListWidget::openers();
  MainGroupWidget tab_;
  QStringList opened_;
};

// One table for the page's slots: each case lists some rows, calls a slot, answers the information
// it asked for, and compares rows, empty page, prompts and dialogs. Every expectation is checked
// in every case, so an event that should change nothing is tested as strictly as the others.
TEST_F(GroupPageDispatchTest, EveryAnswerAndNotificationChangesTheListOpensADialogOrPrompts) {
  const quint64 me = rig_.userId();
  const auto creation = [&](int result) {
    CreateGroupResponse_UI created;
    created.result = result;
    created.groupId = kG3;
    // The number differs clearly from the id kG3, so the prompt's [500007] shows that the user is
    // told the group number and not the id.
    created.groupNumber = 500007;
    created.userId = me;
    created.name = "new";
    return created;
  };
  struct Case {
    const char* name;
    std::vector<quint64> listed;  // rows before, owned by Bob
    std::function<void(GroupListWidget&)> event;
    std::vector<quint64> rows;  // after, the information asked for answered
    bool empty;                 // the empty page shows instead of the list
    QStringList prompts;
    QStringList dialogs;
  };
  const Case cases[] = {
      {"list",
       {},
       [&](GroupListWidget& p) {
         p.slot_onGetGroupList(
             {me, {GroupListItem_UI{kG1, "one", 0, "", "r1"}, GroupListItem_UI{kG2, "two", 0, "", "r2"}}});
       },
       {kG1, kG2},
       false,
       {},
       {}},
      {"empty list",
       {kG1},
       [&](GroupListWidget& p) {
         // An empty answer shows the empty page but leaves the row in the list, which is why kG1
         // is still expected although it is hidden.
         p.slot_onGetGroupList({me, {}});
       },
       {kG1},
       true,
       {},
       {}},
      {"created",
       {},
       [&](GroupListWidget& p) { p.slot_onCreateGroup(creation(0)); },
       {kG3},
       false,
       {"创建群成功|您创建的群号为:[500007]"},
       {}},
      {"creation refused", {}, [&](GroupListWidget& p) { p.slot_onCreateGroup(creation(5)); }, {}, true, {}, {}},
      {"quit",
       {kG1},
       [&](GroupListWidget& p) {
         p.slot_onQuitGroup({0, kG1, me});
       },
       {},
       true,
       {},
       {}},
      {"quit failed",
       {kG1},
       [&](GroupListWidget& p) {
         // Any result other than 0 is a failure: the row stays and the prompt names the group by
         // its id.
         p.slot_onQuitGroup({5, kG1, me});
       },
       {kG1},
       false,
       {QString("退出群失败|您退出群[%1]发生错误，请检查网络").arg(kG1)},
       {}},
      {"dissolved",
       {kG1, kG2},
       [&](GroupListWidget& p) {
         p.slot_onDropGroup({0, me, kG2});
       },
       {kG1},
       false,
       {},
       {}},
      {"dissolve failed",
       {kG1},
       [&](GroupListWidget& p) {
         p.slot_onDropGroup({5, me, kG1});
       },
       {kG1},
       false,
       {QString("解散群失败|您解散群[%1]发生错误。").arg(kG1)},
       {}},
      {"joined at once",
       {},
       [&](GroupListWidget& p) {
         // The last value decides what follows. With 1 the group is added and announced, with 2
         // the user must apply to the managers, with 3 the group is closed to everyone, and 4
         // leads to nothing.
         p.slot_onJoinGroup({kG3, me, 1});
       },
       {kG3},
       false,
       {},
       {QString("GroupJoinSysmsg %1 您已加入群 G%1").arg(kG3)}},
      {"join needs a manager",
       {},
       [&](GroupListWidget& p) {
         p.slot_onJoinGroup({kG3, me, 2});
       },
       {},
       true,
       {},
       {QString("GroupJoinApply %1 您将申请加入群 G%1 为了您的账号安全，在执行操作之前需要确认您的身份").arg(kG3)}},
      {"join closed",
       {},
       [&](GroupListWidget& p) {
         p.slot_onJoinGroup({kG3, me, 3});
       },
       {},
       true,
       {},
       {QString("GroupJoinPrompt %1 群 G%1 不允许任何人加入！").arg(kG3)}},
      {"join type 4",
       {},
       [&](GroupListWidget& p) {
         p.slot_onJoinGroup({kG3, me, 4});
       },
       {},
       true,
       {},
       {}},
      {"admitted",
       {kG1},
       [&](GroupListWidget& p) {
         // A verdict of 1 adds the group next to the rows already there, 2 shows the refusal with
         // its reason, and an unknown 3 is ignored.
         p.slot_onNotifyJoinGroupAudit({1, "ok", me, kG3, kBob});
       },
       {kG1, kG3},
       false,
       {},
       {QString("GroupJoinSysmsg %1 您已加入群 G%1").arg(kG3)}},
      {"refused",
       {},
       [&](GroupListWidget& p) {
         p.slot_onNotifyJoinGroupAudit({2, "full up", me, kG3, kBob});
       },
       {},
       true,
       {},
       {QString("GroupJoinReject %1 管理员 拒绝您加入群 G%1 的请求 拒绝理由： full up").arg(kG3)}},
      {"audit 3",
       {},
       [&](GroupListWidget& p) {
         p.slot_onNotifyJoinGroupAudit({3, "?", me, kG3, kBob});
       },
       {},
       true,
       {},
       {}},
      {"an application",
       {kG1},
       [&](GroupListWidget& p) {
         p.slot_onNotifyJoinGroupVerify({kBob, kG1, 2, "let me in", me});
       },
       {kG1},
       false,
       {},
       {QString("GroupJoinReply %1 用户 %2 申请加入群 G%1 附加消息： let me in").arg(kG1).arg(kBob)}},
      {"an application of type 1",
       {kG1},
       [&](GroupListWidget& p) {
         // Only type 2 asks for the manager's decision, as in the case before; type 1 must open
         // nothing.
         p.slot_onNotifyJoinGroupVerify({kBob, kG1, 1, "x", me});
       },
       {kG1},
       false,
       {},
       {}},
      {"invitation sent",
       {kG1},
       [&](GroupListWidget& p) {
         // The outcome dialog is given no group, so the expected text shows 0 in the place of the
         // id.
         p.slot_onInviteJoinGroup({0, me, kG1, {kBob}});
       },
       {kG1},
       false,
       {},
       {"GroupInviteRequest 0 向好友发送群组邀请成功，请等待好友加入。"}},
      {"invitation failed",
       {kG1},
       [&](GroupListWidget& p) {
         p.slot_onInviteJoinGroup({5, me, kG1, {kBob}});
       },
       {kG1},
       false,
       {},
       {"GroupInviteRequest 0 当前向好友发送群组邀请 失败 ，请稍后再进行邀请。"}},
      {"invitation accepted",
       {},
       [&](GroupListWidget& p) {
         // Two values count here. The result must be 0 and the answer 1 before the group is added.
         // The following cases change one of them at a time: a declined invitation and a failed
         // request both leave the list alone.
         p.slot_onInviteJoinGroupReply({0, me, kG3, kBob, 1, "x"});
       },
       {kG3},
       false,
       {"群组邀请|您已经加入该群"},
       {}},
      {"invitation declined",
       {},
       [&](GroupListWidget& p) {
         p.slot_onInviteJoinGroupReply({0, me, kG3, kBob, 0, "x"});
       },
       {},
       true,
       {},
       {}},
      {"invitation answer failed",
       {},
       [&](GroupListWidget& p) {
         p.slot_onInviteJoinGroupReply({5, me, kG3, kBob, 1, ""});
       },
       {},
       true,
       {},
       {}},
      {"invited",
       {},
       [&](GroupListWidget& p) {
         p.slot_onNotifyInviteJoinGroup({kG3, kBob});
       },
       {},
       true,
       {},
       {QString("GroupInviteReply %1 群管理员 邀请您加入群 G%1 ，您是否接收邀请？").arg(kG3)}},
      {"a friend's answer",
       {kG1},
       [&](GroupListWidget& p) {
         // The friend's words go into the prompt with their tags unchanged; the page does not
         // strip or alter them.
         p.slot_onNotifyInviteJoinGroupReply({kG1, me, "<i>不了</i>", 0, kBob});
       },
       {kG1},
       false,
       {"群组邀请|<i>不了</i>"},
       {}},
      {"dissolved by the owner",
       {kG1, kG2},
       [&](GroupListWidget& p) {
         p.slot_onNotifyDropGroup({kG1, kBob});
       },
       {kG2},
       false,
       {},
       {}},
      {"put out",
       {kG1},
       [&](GroupListWidget& p) {
         p.slot_onNotifyKickoutGroupUser({kG1, me, kBob});
       },
       {},
       true,
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page().listView()->clearGroups();
    for (const quint64 id : c.listed) page().listView()->addGroup(id, info(id, groupName(id)));
    // Rows added directly do not go through the page's slots, so the matching page is chosen by
    // hand to give each case a proper start.
    page().showEmptyPage(c.listed.empty());
    // Drops the calls recorded so far, so promptsShown() reports only what this event causes.
    GlimraCalls::take();
    c.event(page());
    // Must come before the dialogs are compared, because they show the group's name only once its
    // information has arrived.
    answerInformation();
    EXPECT_EQ(page().listView()->groupIds(), QList<quint64>(c.rows.begin(), c.rows.end()));
    EXPECT_EQ(emptyPageShown(), c.empty);
    EXPECT_EQ(promptsShown(), c.prompts);
    EXPECT_EQ(openDialogs(), c.dialogs);
    EXPECT_EQ(boxesOffCentre(&tab_), QStringList());
    // The dialogs would otherwise still be open in the next case and appear in its list.
    closeWindows();
  }
}

TEST_F(GroupPageDispatchTest, WhatTheListAndTheEmptyPageAskForOpensItsWindowWithTheirValues) {
  GroupListView* list = page().listView();
  list->addGroup(kG1, info(kG1, "<i>one</i>"));
  // Fills the menu for the row and triggers an entry by caption. A failed ASSERT leaves only this
  // lambda, and the test carries on with the next step.
  const auto choose = [&](quint64 groupId, const char* caption) {
    ASSERT_TRUE(list->fillGroupMenu(indexOf(list, groupId)));
    QAction action(QString::fromUtf8(caption));
    list->onMenuTriggered(&action);
  };
  // Without a card the settings open with card 0 and an empty nickname. After the card has arrived
  // the same group passes "Alice in G1". The two entries also differ in the page they open, 1 for
  // the information and 4 for the message settings.
  choose(kG1, "查看群资料");  // before the card
  page().slot_onGetGroupCard({rig_.userId(), kG1, "Alice in G1", "", "", ""});
  choose(kG1, "群消息设置");
  choose(kG1, "进入群");
  // The icon and the caption are two separate buttons and both must open the same search address,
  // hence the two equal entries expected.
  page().emptyPage()->findChild<QPushButton*>("btn_searchGrpIcon")->click();
  page().emptyPage()->findChild<QPushButton*>("btn_searchGrp")->click();
  EXPECT_EQ(opened_,
            (QStringList{QString("settings %1 page 1 card 0 ").arg(kG1),
                         QString("settings %1 page 4 card %1 Alice in G1").arg(kG1), QString("chat %1").arg(kG1),
                         "search " + SiteAddresses::base(SiteAddresses::LiveApi) + "/Indexroom/searchgroup",
                         "search " + SiteAddresses::base(SiteAddresses::LiveApi) + "/Indexroom/searchgroup"}));

  choose(kG1, "退出群");
  choose(kG1, "解散该群");  // the menu's entry, whoever owns the row
  // Quitting was chosen first, but openDialogs() sorts its result, so the dissolve dialog leads.
  // The name's tags must appear as typed.
  EXPECT_EQ(
      openDialogs(),
      (QStringList{
          QString("GroupDrop %1 您确定要解散群 <i>one</i> 吗？本次操作不可逆，解散后将删除所有群消息。").arg(kG1),
          QString("GroupQuit %1 您确定要退出群 <i>one</i> 吗？本次操作不可逆，退出后将不再收到该群消息。").arg(kG1)}));
  EXPECT_EQ(boxesOffCentre(&tab_), QStringList());
  closeWindows();
  page().emptyPage()->findChild<QPushButton*>("btn_createGrp")->click();
  bool created = false;
  for (QWidget* top : QApplication::topLevelWidgets()) created |= qobject_cast<GroupCreate*>(top) && top->isVisible();
  EXPECT_TRUE(created);

  // The page's own opener shows the service's search window on that page.
  GroupListWidget::setOpeners(installed_);
  GlimraCalls::take();
  page().emptyPage()->findChild<QPushButton*>("btn_searchGrp")->click();
  EXPECT_TRUE(GlimraCalls::take().contains("QSearchChanel::instance " + SiteAddresses::base(SiteAddresses::LiveApi) +
                                           "/Indexroom/searchgroup"));

  // Loaded once: no second list request, no second empty page.
  tab_.init();
  // Gives a wrongly repeated request time to arrive before the total is compared with the one from
  // SetUp.
  rig_.settle();
  EXPECT_EQ(rig_.count("GetGroupList"), 1u);
  EXPECT_EQ(page().findChildren<GroupListEmptyWidget*>().size(), 1);
}

TEST_F(GroupPageDispatchTest, ARowsOwnerComesFromTheInformationAndTheCreatorOwnsHisGroupAtOnce) {
  const quint64 me = rig_.userId();
  GroupListView* list = page().listView();
  CreateGroupResponse_UI created;
  created.groupId = kG1;
  created.groupNumber = 500009;
  created.name = "mine";
  // The answer's user is left unset here, yet the row must belong to the rig's user at once, so
  // that the menu offers dissolving before any information has come.
  page().slot_onCreateGroup(created);
  EXPECT_EQ(list->groupInfo(kG1).ownerId, me);
  EXPECT_EQ(menuCaptions(list, indexOf(list, kG1)).last(), "解散该群");
  answerInformation(me);
  EXPECT_EQ(list->groupInfo(kG1).ownerId, me);
  EXPECT_EQ(list->groupInfo(kG1).subtitle, "intro");

  // Bob, a manager, changes the information: name, second line and avatar follow, the owner stays.
  page().slot_onNotifyUpdateGroupInfo({kBob, kG1, "renamed", "", 0, "new intro", "", "", 0, 0});
  EXPECT_EQ(list->groupInfo(kG1).name, "renamed");
  EXPECT_EQ(list->groupInfo(kG1).subtitle, "new intro");
  EXPECT_EQ(list->groupInfo(kG1).ownerId, me);
  EXPECT_EQ(menuCaptions(list, indexOf(list, kG1)).last(), "解散该群");

  // A group listed before its information: owner 0 ("退出群") until the information names one.
  page().slot_onGetGroupList({me, {GroupListItem_UI{kG2, "theirs", 0, "", "remark"}}});
  // The group list does not say who owns a group. Until the information does, 0 matches no user
  // and the row gets the quit entry.
  EXPECT_EQ(list->groupInfo(kG2).ownerId, 0u);
  EXPECT_EQ(menuCaptions(list, indexOf(list, kG2)).last(), "退出群");
  // The information names Bob, and with the owner the second line is replaced too, from the list's
  // text to "intro".
  answerInformation(kBob);
  EXPECT_EQ(list->groupInfo(kG2).ownerId, kBob);
  EXPECT_EQ(list->groupInfo(kG2).subtitle, "intro");
}

}  // namespace
