// The group windows' parts, offscreen over the view rig: the dialog frame (dragging, skin,
// title bar), the context menus, the member lists (rows, badges, the menu by roles and what its
// entries emit, role changes), the mode page and the create dialog (byte limits, empty texts,
// the one request).
#include "fronvel/groups/group_base_widget.h"
#include "fronvel/groups/group_context_menus.h"
#include "fronvel/groups/group_create.h"
#include "fronvel/groups/group_set_pages.h"
#include "fronvel/groups/group_user_list_view.h"
#include "fronvel/groups/group_users_widget_ex.h"
#include "group_window_test.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>

namespace {

using namespace group_test;

// Adds nothing to GroupWindowTest; it only gives these tests a suite name of their own.
class GroupPartsTest : public GroupWindowTest {};

// --- The dialog frame -------------------------------------------------------------------------

TEST_F(GroupPartsTest, TheFrameDragsItsParentWithTheLeftButtonOnly) {
  // One mouse event in global coordinates. Global points are used because the dialog moves under
  // the pointer, so a local point would change its meaning during a drag.
  struct Step {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint global;
  };
  // A drag keeps the pointer's distance from the dialog's corner. A press at (150, 110) on a
  // dialog at (100, 100) holds the offset (50, 10), so a move to (210, 160) puts the corner at
  // (160, 150).
  const QPoint start(100, 100);
  const auto press = [](Qt::MouseButton b, QPoint at) { return Step{QEvent::MouseButtonPress, b, at}; };
  // Qt reports NoButton as the changed button of a move; held buttons travel separately in the
  // button state.
  const auto move = [](QPoint at) { return Step{QEvent::MouseMove, Qt::NoButton, at}; };
  const auto release = [](Qt::MouseButton b, QPoint at) { return Step{QEvent::MouseButtonRelease, b, at}; };
  // The last case shows that releasing either button ends a drag: the left press arms it, the
  // right release disarms it, and the move that follows leaves the dialog at its start.
  const struct {
    const char* name;
    std::vector<Step> steps;
    QPoint expected;  // where the dialog ends
  } cases[] = {
      {"left drag", {press(Qt::LeftButton, {150, 110}), move({200, 150}), move({210, 160})}, {160, 150}},
      {"left drag released",
       {press(Qt::LeftButton, {150, 110}), move({200, 150}), release(Qt::LeftButton, {200, 150}), move({300, 300})},
       {150, 140}},
      {"right press", {press(Qt::RightButton, {150, 110}), move({200, 150})}, start},
      {"right release stops",
       {press(Qt::LeftButton, {150, 110}), release(Qt::RightButton, {150, 110}), move({250, 210})},
       start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new dialog and frame, so a drag left unreleased by one case, as in the
    // first, cannot reach the next.
    QWidget dialog;
    // Without a window frame pos() is also the corner of the dialog's contents, so the expected
    // points need no allowance for decorations.
    dialog.setWindowFlags(Qt::FramelessWindowHint);
    auto* frame = new GroupBaseWidget(&dialog);
    frame->resize(300, 200);
    dialog.resize(300, 200);
    dialog.move(start);
    dialog.show();
    for (const Step& step : c.steps)
      // Moves carry the left button, so that only the frame's own state decides.
      mouseAt(frame, step.type, step.global, step.button,
              step.type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(step.button));
    EXPECT_EQ(dialog.pos(), c.expected);
  }

  // Without a parent nothing moves and the buttons do nothing.
  GroupBaseWidget alone;
  alone.move(start);
  alone.show();
  mouseAt(&alone, QEvent::MouseButtonPress, {150, 110}, Qt::LeftButton, Qt::LeftButton);
  mouseAt(&alone, QEvent::MouseMove, {250, 210}, Qt::NoButton, Qt::LeftButton);
  // The click must leave the frame visible: with no parent there is no dialog to close, and the
  // frame must not close itself instead.
  alone.findChild<QPushButton*>("btn_close")->click();
  EXPECT_EQ(alone.pos(), start);
  EXPECT_TRUE(alone.isVisible());
}

TEST_F(GroupPartsTest, ASkinChangeRecoloursEveryOpenFrameAndTheCloseButtonClosesTheDialog) {
  // The first dialog lives on the heap and deletes itself on close, which the QPointer makes
  // observable. The second stays on the stack, so it must not carry WA_DeleteOnClose.
  QPointer<QWidget> first = new QWidget();
  first->setAttribute(Qt::WA_DeleteOnClose);
  QWidget second;
  // Each frame belongs to its dialog and dies with it, so frames[0] must not be touched once the
  // first dialog has been deleted.
  GroupBaseWidget* frames[] = {new GroupBaseWidget(first), new GroupBaseWidget(&second)};
  for (int i = 0; i < 2; ++i) {
    frames[i]->resize(300, 100);
    frames[i]->parentWidget()->resize(300, 100);
    frames[i]->parentWidget()->show();
    EXPECT_EQ(frames[i]->findChild<QLabel*>("label_title")->text(), QStringLiteral("群组"));
  }
  const QPoint bar(200, 5);
  SkinData skin;
  skin.setBgColorName("#2080c0");
  // The signal comes from one shared sender, so a single emission has to reach both frames. The
  // skin travels inside a QVariant, and a frame has to check that the variant really holds a
  // SkinData.
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pixel(frames[i], bar), QColor("#2080c0")) << i;
  emit SharedViewSigSender::instance()->skinChanged(QVariant(42));  // no skin: nothing changes
  EXPECT_EQ(pixel(frames[1], bar), QColor("#2080c0"));

  frames[0]->findChild<QPushButton*>("btn_close")->click();
  // Closing only schedules the deletion. Without flushing the DeferredDelete events here the
  // dialog would still exist and the QPointer would not yet be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
}

TEST_F(GroupPartsTest, HidingTheMinimiseButtonKeepsTitleAndCloseInPlace) {
  QWidget dialog;
  auto* frame = new GroupBaseWidget(&dialog);
  frame->setTitle(QStringLiteral("邀请好友"));
  frame->resize(560, 34);
  dialog.resize(560, 34);
  dialog.show();
  auto* title = frame->findChild<QLabel*>("label_title");
  auto* close = frame->findChild<QPushButton*>("btn_close");
  // The geometries are taken after show(), when the layout has placed the title and the button;
  // before that they would not be the positions the user sees.
  const QRect titleBefore = title->geometry();
  const QRect closeBefore = close->geometry();
  frame->hideMinButton();
  // Hiding a widget in a layout takes effect through a posted layout request. Without processing
  // it the geometries would be compared before anything had a chance to shift, and the test would
  // pass for nothing.
  QApplication::processEvents();
  EXPECT_FALSE(frame->findChild<QPushButton*>("btn_min")->isVisible());
  EXPECT_EQ(title->geometry(), titleBefore);
  EXPECT_EQ(close->geometry(), closeBefore);
  EXPECT_EQ(title->text(), QStringLiteral("邀请好友"));
}

// --- The context menus ------------------------------------------------------------------------

QStringList captions(const QList<QAction*>& actions) {
  // Callers join the result with '|', so one string comparison covers the texts, their number and
  // their order.
  QStringList out;
  for (const QAction* action : actions) out << action->text();
  return out;
}

TEST_F(GroupPartsTest, EachMenuKindHasItsCaptionsAndOtherKindsKeepThePreviousList) {
  QWidget list;
  GroupContextMenu groupMenu(&list);
  GroupUserContextMenu userMenu(&list);
  // Both menu classes are driven through their common base. A kind is meaningful only together
  // with its menu: kind 2 gives five entries for groups but two for members.
  const struct {
    GroupCaptionMenu* menu;
    int kind;
    const char* expected;
  } cases[] = {
      {&groupMenu, 1, "创建群|查找群"},
      {&groupMenu, 2, "创建群|进入群|查看群资料|群消息设置|退出群"},
      {&groupMenu, 3, "创建群|进入群|查看群资料|群消息设置|解散该群"},
      {&userMenu, 1, "查看资料|查看群名片"},
      {&userMenu, 2, "查看资料|加为好友"},
      {&userMenu, 3, "查看资料|加为好友|设置群管理|从本群移除"},
      {&userMenu, 4, "查看资料|加为好友|取消群管理|从本群移除"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(captions(c.menu->getActions(c.kind)).join('|'), QString::fromUtf8(c.expected)) << c.kind;

  // With nothing built yet, an unknown kind gives an empty list. After kind 2 has been built,
  // kinds 5 and 0 return that same list; the comparison is of QAction pointers, not of captions.
  GroupContextMenu fresh(&list);
  EXPECT_TRUE(fresh.getActions(0).isEmpty());
  const QList<QAction*> two = fresh.getActions(2);
  EXPECT_EQ(fresh.getActions(5), two);
  EXPECT_EQ(fresh.getActions(0), two);

  // The owner keeps the actions; a rebuild deletes the previous set.
  QWidget owner;
  // Kind 2 of the member menu has two entries, so two builds must leave 2 actions under the owner,
  // not 4.
  GroupUserContextMenu menu(&owner);
  menu.getActions(2);
  menu.getActions(2);
  EXPECT_EQ(owner.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
  GroupContextMenu groups(&owner);
  groups.getActions(2);
  groups.getActions(2);
  // The five group entries join the two member entries: 2 + 5 = 7. A rebuild therefore deletes
  // only the menu's own actions, not those of another menu with the same owner.
  EXPECT_EQ(owner.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size(), 7);
}

// --- The member lists -------------------------------------------------------------------------

template <typename Record>
Record row(quint64 id, const char* nickname, int role = 2) {
  // Record cannot be deduced from the arguments, so callers name it. Both lists' records have
  // these four fields, and the badge is derived from the role so that the two agree.
  Record record;
  record.userId = id;
  record.nickName = QString::fromUtf8(nickname);
  record.role = role;
  record.roleIcon = QPixmap(groupRoleBadge(role));
  return record;
}

// Runs the same checks on either list class through its nested Record type. Adding a known id
// changes nothing, updating an unknown id adds no row, and removeItem returns the number of rows
// it removed.
template <typename List>
void checkRowsKeepTheirFirstData() {
  using Record = typename List::Record;
  List list;
  list.addItem(1, row<Record>(1, "A"));
  list.addItem(2, row<Record>(2, "B"));
  list.addItem(3, row<Record>(3, "C"));
  // The id 2 is already listed, so the new nickname and the role 1 are both dropped and the row
  // keeps its place between 1 and 3.
  list.addItem(2, row<Record>(2, "B again", 1));
  EXPECT_EQ(list.userIds(), (QList<quint64>{1, 2, 3}));
  EXPECT_EQ(list.item(2)->nickName, QStringLiteral("B"));
  EXPECT_EQ(list.item(2)->role, 2);
  list.updateItem(9, row<Record>(9, "nobody"));
  EXPECT_EQ(list.userIds().size(), 3);
  EXPECT_EQ(list.removeItem(9), 0);
  EXPECT_EQ(list.removeItem(2), 1);
  EXPECT_EQ(list.userIds(), (QList<quint64>{1, 3}));
}

TEST_F(GroupPartsTest, AMemberIsShownOnceWithHisFirstDataInBothLists) {
  checkRowsKeepTheirFirstData<GroupUserListView>();
  checkRowsKeepTheirFirstData<GroupUserListViewEx>();
}

TEST_F(GroupPartsTest, TheSettingsListShowsEachRolesBadgeAndFollowsRoleChanges) {
  listGroup();
  GroupUsersWidgetEx members;
  // Binding the widget to the group sends the first member request, which the next line answers.
  // The rows arrive later, hence the wait before they are read.
  members.setGroupId(kGroup);
  // Role 7 stands for a value outside 0 to 2; such a member is still listed and gets the ordinary
  // member's badge.
  answerMembers({{rig_.userId(), "Alice", 0}, {kBob, "Bob", 1}, {kCarol, "Carol", 2}, {kBobTwin, "Twin", 7}});
  GroupUserListViewEx* list = members.list();
  ASSERT_TRUE(waitUntil([&] { return list->userIds().size() == 4; }));
  EXPECT_EQ(list->userIds(), (QList<quint64>{rig_.userId(), kBob, kCarol, kBobTwin}));
  const std::pair<quint64, const char*> badges[] = {
      {rig_.userId(), "vest_w_6"}, {kBob, "vest_w_4"}, {kCarol, "vest_w_0"}, {kBobTwin, "vest_w_0"}};
  // The badges are compared as images because QPixmap has no equality operator, while QImage
  // compares contents.
  for (const auto& badge : badges)
    EXPECT_EQ(list->item(badge.first)->roleIcon.toImage(),
              QPixmap(QStringLiteral(":/vest/Resource/vest/%1.png").arg(badge.second)).toImage())
        << badge.second;

  // A later list (another window's) adds the newcomer and brings Carol's new role.
  GroupsView::instance()->createGroupUsersView(kGroup)->getGroupUsersInfo();
  // The second answer is merged, not taken as a replacement. It names only Carol and Dan, yet the
  // four earlier rows stay and Dan makes five. For Carol only the role and its badge change; her
  // new nickname is ignored.
  answerMembers({{kCarol, "Carol renamed", 1}, {kDan, "Dan", 2}});
  ASSERT_TRUE(waitUntil([&] { return list->userIds().size() == 5; }));
  EXPECT_EQ(list->item(kCarol)->role, 1);
  EXPECT_EQ(list->item(kCarol)->nickName, QStringLiteral("Carol"));
  EXPECT_EQ(list->item(kCarol)->roleIcon.toImage(), QPixmap(groupRoleBadge(1)).toImage());
  // One request came from setGroupId and one from the explicit getGroupUsersInfo call; taking in
  // the later list asks for nothing more.
  EXPECT_EQ(rig_.count("GetGroupUserList"), 2u) << "one request per binding";
}

TEST_F(GroupPartsTest, TheMemberMenuFollowsTheUsersOwnRoleAndTheMembers) {
  const quint64 self = rig_.userId();
  // The user's own role is read from his own row in the list. Only role 0 gets the management
  // entries, and the target's role then picks between them: 1 offers the dismissal, 2 and the
  // unknown 5 the appointment. Without an own row the short menu is shown.
  const struct {
    const char* name;
    int ownRole;  // -1: the own row has not arrived
    quint64 target;
    int targetRole;
    const char* expected;
  } cases[] = {
      {"owner on a manager", 0, kBob, 1, "查看资料|加为好友|取消群管理|从本群移除"},
      {"owner on a member", 0, kBob, 2, "查看资料|加为好友|设置群管理|从本群移除"},
      {"owner on role 5", 0, kBob, 5, "查看资料|加为好友|设置群管理|从本群移除"},
      {"owner on the own row", 0, self, 0, "查看资料|查看群名片"},
      {"manager on the owner", 1, kBob, 0, "查看资料|加为好友"},
      {"manager on a member", 1, kBob, 2, "查看资料|加为好友"},
      {"member on a member", 2, kBob, 2, "查看资料|加为好友"},
      {"own row unknown", -1, kBob, 2, "查看资料|加为好友"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GroupUserListView list;
    list.resize(200, 200);
    if (c.ownRole >= 0) list.addItem(self, row<GroupUserListViewInfo>(self, "Alice", c.ownRole));
    // When the target is the user himself, his row has already been added with ownRole, so
    // targetRole plays no part in that case.
    if (c.target != self) list.addItem(c.target, row<GroupUserListViewInfo>(c.target, "Bob", c.targetRole));
    list.show();
    EXPECT_EQ(rightClick(&list, rowOf(&list, c.target)).join('|'), QString::fromUtf8(c.expected));
    EXPECT_TRUE(rightClick(&list, -1).isEmpty()) << "below the rows";
  }
}

TEST_F(GroupPartsTest, EachEntryOfTheMemberMenuEmitsItsSignal) {
  const quint64 self = rig_.userId();
  GroupUserListView list;
  // The list passes this id on as the second argument of its signals, so it has to be set before
  // an entry is chosen.
  list.setGroupId(kGroup);
  list.resize(200, 200);
  list.addItem(self, row<GroupUserListViewInfo>(self, "Alice", 0));
  list.addItem(kBob, row<GroupUserListViewInfo>(kBob, "Bob", 1));
  list.addItem(kCarol, row<GroupUserListViewInfo>(kCarol, "Carol", 2));
  list.show();
  QStringList heard;
  // Builds a slot for the signals that carry only a user and a group. The name is copied into the
  // slot because the parameter is gone when the signal fires, while the record of what was heard
  // is shared by reference.
  const auto note = [&heard](const char* name) {
    return [&heard, name](quint64 userId, quint64 groupId) {
      heard << QStringLiteral("%1 %2 %3").arg(name).arg(userId).arg(groupId);
    };
  };
  QObject::connect(&list, &GroupUserListView::sig_viewGroupUserInfo, note("info"));
  QObject::connect(&list, &GroupUserListView::sig_addGroupUserToFriend, note("friend"));
  QObject::connect(&list, &GroupUserListView::sig_viewGroupUserCard, note("card"));
  QObject::connect(&list, &GroupUserListView::sig_kickGroupUser, note("kick"));
  // This signal has a third argument, the role to be given: 1 for an appointment and 2 for a
  // dismissal, which makes the manager an ordinary member again.
  QObject::connect(&list, &GroupUserListView::sig_setGroupManager,
                   [&heard](quint64 userId, quint64 groupId, quint32 role) {
                     heard << QStringLiteral("manager %1 %2 %3").arg(userId).arg(groupId).arg(role);
                   });
  const struct {
    quint64 member;
    const char* caption;
    QString expected;
  } cases[] = {
      {kBob, "查看资料", QStringLiteral("info %1 %2").arg(kBob).arg(kGroup)},
      {kBob, "加为好友", QStringLiteral("friend %1 %2").arg(kBob).arg(kGroup)},
      {kBob, "取消群管理", QStringLiteral("manager %1 %2 2").arg(kBob).arg(kGroup)},
      {kCarol, "设置群管理", QStringLiteral("manager %1 %2 1").arg(kCarol).arg(kGroup)},
      {kCarol, "从本群移除", QStringLiteral("kick %1 %2").arg(kCarol).arg(kGroup)},
      {self, "查看群名片", QStringLiteral("card %1 %2").arg(self).arg(kGroup)},
  };
  for (const auto& c : cases) {
    heard.clear();
    rightClick(&list, rowOf(&list, c.member), QString::fromUtf8(c.caption));
    // The whole record is compared, so an entry that emitted a second signal besides its own would
    // fail too.
    EXPECT_EQ(heard, QStringList{c.expected}) << c.caption;
  }
  // The caption ends in an extra blank. The slot is called directly, since no menu offers such an
  // action.
  QAction stranger(QStringLiteral("设置群管理 "));
  heard.clear();
  list.onMenuTriggered(&stranger);
  EXPECT_TRUE(heard.isEmpty()) << "a caption that differs in any character";
}

// --- The mode page ----------------------------------------------------------------------------

TEST_F(GroupPartsTest, TheModePageChecksTheButtonsOfTheValuesInRange) {
  GroupSetMode page;
  // Lists the captions of the checked buttons, sorted so that the result does not depend on the
  // order in which findChildren meets them.
  const auto shown = [&page] {
    QStringList checked;
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>())
      if (button->isChecked()) checked << button->text();
    checked.sort();
    return checked.join('|');
  };
  EXPECT_EQ(shown(), QString());
  page.setModes(0, 0, 0);
  EXPECT_EQ(shown(), QString()) << "out of range on a fresh page";
  // All three values are in range here. The next call's 0, 4 and 3 are not, although 3 was
  // accepted in the second place: each argument has its own range.
  page.setModes(2, 3, 2);
  EXPECT_EQ(shown(), QStringLiteral("不提示消息只显示数目|仅管理员可以发言|需要身份验证才能加入该群"));
  page.setModes(0, 4, 3);
  EXPECT_EQ(shown(), QStringLiteral("不提示消息只显示数目|仅管理员可以发言|需要身份验证才能加入该群"))
      << "out of range keeps the earlier state";
  page.setModes(1, 1, 1);
  // Two captions, not three: the ones uncheck 仅管理员可以发言 and no other button is checked in its
  // place.
  EXPECT_EQ(shown(), QStringLiteral("允许任何身份加入该群|自动弹出消息"));
}

// --- The create dialog ------------------------------------------------------------------------

class GroupCreateTest : public GroupWindowTest {
 protected:
  // The dialog deletes itself after a successful creation, which the QPointer notices. It must be
  // declared before the two fields below, since their initialisers search it.
  QPointer<GroupCreate> dialog_ = new GroupCreate();
  QLineEdit* name_ = dialog_->findChild<QLineEdit*>("lineEdit_groupName");
  QTextEdit* intro_ = dialog_->findChild<QTextEdit*>("textEdit_intro");

  // Deletes the dialog if a test left it open; if it has already deleted itself the pointer is
  // null and the delete does nothing.
  ~GroupCreateTest() override { delete dialog_; }
  void create() { dialog_->findChild<QPushButton*>("btn_create")->click(); }
};

TEST_F(GroupCreateTest, NameAndIntroductionStayBelowTheirByteSizesWhole) {
  // The character takes three bytes in UTF-8, so 21 of them fill the 63 bytes exactly and a 22nd
  // would make 66.
  const QString cjk21 = QString(21, QChar(0x7FA4));  // 63 bytes
  // The cases share one dialog and run in order, each starting from the texts the previous one
  // left: "a 22nd refused" needs the 21 characters already in the field.
  const struct {
    const char* name;
    std::function<void()> change;
    // Named like the fixture's line edit, but this is the expected text; the lambdas in the table
    // refer to the line edit.
    QString name_;
    QString intro;
  } cases[] = {
      {"21 CJK kept", [&] { name_->setText(cjk21); }, cjk21, ""},
      {"a 22nd refused", [&] { name_->insert(QStringLiteral("群")); }, cjk21, ""},
      {"63 ASCII kept", [&] { name_->setText(QString(63, 'a')); }, QString(63, 'a'), ""},
      {"a 64th refused", [&] { name_->insert(QStringLiteral("b")); }, QString(63, 'a'), ""},
      {"a 100-byte paste into an empty field",
       [&] {
         // The field is emptied first so that the refusal can be told from a cut: the 100
         // characters are dropped whole, leaving nothing rather than the first 63.
         name_->clear();
         name_->insert(QString(100, 'x'));
       },
       "", ""},
      {"255 bytes of introduction", [&] { intro_->setPlainText(QString(255, 'i')); }, "", QString(255, 'i')},
      {"a 256th refused", [&] { intro_->insertPlainText(QStringLiteral("j")); }, "", QString(255, 'i')},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(name_->text(), c.name_) << c.name;
    EXPECT_EQ(intro_->toPlainText(), c.intro) << c.name;
  }
}

TEST_F(GroupCreateTest, AnEmptyNameOrIntroductionIsToldAndNothingIsSent) {
  for (const auto& texts : {std::pair<const char*, const char*>{"", "intro"}, {"name", ""}}) {
    name_->setText(QString::fromUtf8(texts.first));
    intro_->setPlainText(QString::fromUtf8(texts.second));
    create();
    // The click has returned while the message is still up, so the box does not block; it is found
    // as a child of the dialog.
    auto* box = dialog_->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("创建群"));
    EXPECT_EQ(box->text(), QStringLiteral("群名称与群简介不能为空"));
    // Removes this round's box, so that the search in the next round can only find a new one.
    delete box;
  }
  // Gives a request sent by mistake the time to arrive; counting at once could miss it.
  rig_.settle();
  EXPECT_EQ(rig_.count("CreateGroup"), 0u);
  EXPECT_FALSE(dialog_.isNull());
}

TEST_F(GroupCreateTest, CreateSendsOneRequestWithTheChosenVerificationAndCloses) {
  // The first case shows that an untouched dialog asks for verification 1, and the last that
  // choosing that button explicitly sends the same.
  const struct {
    const char* radio;  // nullptr: left as it opened
    uint16_t verify;
  } cases[] = {{nullptr, 1}, {"radioButton_verify2", 2}, {"radioButton_verify3", 3}, {"radioButton_verify1", 1}};
  size_t sent = 0;
  for (const auto& c : cases) {
    // The first round uses the fixture's dialog, the later ones a new one, since each creation
    // ends with the dialog deleted. For the same reason the fields are searched anew instead of
    // through name_ and intro_, which would point to deleted widgets.
    if (!dialog_) dialog_ = new GroupCreate();
    dialog_->show();
    EXPECT_TRUE(dialog_->findChild<QLineEdit*>("lineEdit_groupName")->text().isEmpty()) << "a fresh dialog";
    dialog_->findChild<QLineEdit*>("lineEdit_groupName")->setText(QStringLiteral("  "));
    // Set as plain text, the tags are ordinary characters and must reach the request unchanged,
    // neither interpreted nor turned into HTML.
    dialog_->findChild<QTextEdit*>("textEdit_intro")->setPlainText(QStringLiteral("<b>intro</b>"));
    if (c.radio) dialog_->findChild<QRadioButton*>(c.radio)->setChecked(true);
    dialog_->findChild<QPushButton*>("btn_create")->click();
    // The counter grows by one per dialog, so the wait is for this round's request and back() is
    // the one just sent.
    ASSERT_TRUE(rig_.waitForRequest("CreateGroup", ++sent));
    const CreateGroupRequest_s request = rig_.requests<CreateGroupRequest_s>("CreateGroup").back();
    EXPECT_EQ(vytest::Value(request.verify_type), c.verify);
    EXPECT_STREQ(request.group_name, "  ") << "blanks are sent as typed";
    EXPECT_STREQ(request.group_intro, "<b>intro</b>");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog_.isNull());
  }
  rig_.settle();
  // Checked after everything has settled, so that a second request from any of the four dialogs
  // would show.
  EXPECT_EQ(rig_.count("CreateGroup"), sent);
}

}  // namespace
