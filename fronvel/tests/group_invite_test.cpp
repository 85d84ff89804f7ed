// The invite dialog and its pieces, offscreen over the view rig: the friend list's three answers
// into the tree and the range box (branches kept by their whole ids), the search popup (ids and
// nicknames in any case, never remarks), choosing and removing friends, the one invitation with
// the ids in the order chosen, and the popup's rows.
#include "dorvant/records/skin_data.h"
#include "fronvel/groups/group_invite_friends.h"
#include "fronvel/groups/group_search_invitee.h"
#include "fronvel/pages/main_friend_tree.h"
#include "group_window_test.h"
#include "paneva/friend_list_view.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTextEdit>

#include <mutex>

namespace {

using namespace group_test;

// Two branches that share their low 32 bits.
constexpr quint64 kFamily = (quint64(1) << 32) + 5;
// Worked out, kWork is 8589934597 and kFamily is 4294967301. Cut to 32 bits both become 5, so a
// tree or range box keyed by a shortened id would mix the two branches up and the texts expected
// below would fail.
constexpr quint64 kWork = (quint64(2) << 32) + 5;

class GroupInviteTest : public GroupWindowTest {
 protected:
  // The hook is installed in the constructor, so it is in place before a test opens the dialog and
  // can send an invitation.
  GroupInviteTest() {
    // The invitation's ids trail its record: read them during the call.
    rig_.korvo().set_during_call([this](const std::string& method, const void* record) {
      if (method != "InviteJoinGroup") return;
      const auto* request = static_cast<const InviteJoinGroupRequest_s*>(record);
      // invited() takes the same mutex, so the list can be read by the test while a call is being
      // recorded on another thread.
      std::lock_guard<std::mutex> lock(invitedMutex_);
      invited_.push_back(QList<quint64>());
      // user_id marks where the ids begin, and user_count says how many follow. Each call opens
      // its own inner list, so a second invitation would appear as a second list instead of
      // lengthening the first.
      for (uint32_t i = 0; i < request->user_count; ++i) invited_.back() << request->user_id[i];
    });
  }
  // A dialog that has closed and gone leaves the QPointer null, and deleting null does nothing.
  // That lets the same destructor serve the tests in which inviting already destroyed the dialog.
  ~GroupInviteTest() override { delete dialog_; }

  // Opens the dialog for kGroup, answers its load and waits for the tree to fill. The group is set
  // before the window is shown. The answer names Work first while the tree must show Family first,
  // so the awaited text checks the order too. A failed ASSERT here leaves only this helper, and
  // the calling test runs on.
  void openLoaded() {
    dialog_ = new GroupInviteFriends();
    dialog_->setGroupId(kGroup, 500001);
    dialog_->show();
    answerLoad({{kWork, "Work", {{kCarol, ""}}}, {kFamily, "Family", {{kBob, "bee remark"}, {kDan, ""}}}},
               {{kBob, "Bob"}, {kCarol, "Carol"}, {kDan, "Dan"}});
    ASSERT_TRUE(waitUntil([&] { return shown() == "Family: Bob Dan | Work: Carol"; }));
  }
  // The tree as "branch: friends | branch: friends".
  QString shown() const {
    // The text is built from the records stored in the model and not from what is painted. Friends
    // appear by nickname, so Bob's remark "bee remark" does not show up in it.
    QStandardItemModel* model = dialog_->tree()->itemModel();
    QStringList branches;
    for (int row = 0; row < model->rowCount(); ++row) {
      QStandardItem* branch = model->item(row);
      QStringList friends;
      for (int child = 0; child < branch->rowCount(); ++child)
        friends << branch->child(child)->data(MainFriendTree::kRecordRole).value<FriendSelfInfo>().nickName;
      // A branch without friends still gets an entry, ending in a colon and a space.
      branches << branch->data(MainFriendTree::kRecordRole).value<FriendRootInfo>().crowName + ": " + friends.join(' ');
    }
    return branches.join(QStringLiteral(" | "));
  }
  template <typename W>
  W* control(const char* name) const {
    // The lookup needs both the object name and the widget class to match. Otherwise it gives
    // null, which most callers dereference directly.
    return dialog_->findChild<W*>(QLatin1String(name));
  }
  QStringList listed() const {
    QStringList names;
    QAbstractItemModel* model = dialog_->searchPopup()->list()->model();
    // The popup's model carries the whole friend record under the decoration role. The display
    // role holds the id as text, as the popup test at the end checks.
    for (int row = 0; row < model->rowCount(); ++row)
      names << model->index(row, 0).data(Qt::DecorationRole).value<FriendSelfInfo>().nickName;
    return names;
  }
  // Goes straight to the dialog's slot, so a test can offer friends the tree or popup would not
  // list, such as id 0 or a member.
  void choose(const FriendSelfInfo& friendInfo) { dialog_->slot_selFriend(friendInfo); }
  static FriendSelfInfo friendOf(quint64 id, const char* nickname) {
    FriendSelfInfo info;
    info.friendId = id;
    info.nickName = QString::fromUtf8(nickname);
    return info;
  }
  QList<QList<quint64>> invited() {
    std::lock_guard<std::mutex> lock(invitedMutex_);
    return invited_;
  }

  // Turns null by itself when the dialog is destroyed, which is how the tests see that inviting
  // closed and released it.
  QPointer<GroupInviteFriends> dialog_;
  std::mutex invitedMutex_;
  QList<QList<quint64>> invited_;
};

// Checks the range box against the tree, then reloads with fewer friends. The cases run from index
// 2 down to 0, so each selection is a real change and the full tree is reached from a narrowed
// one.
TEST_F(GroupInviteTest, BranchesAreKeptByTheirWholeIdsAndTheRangeShowsOneOrAll) {
  openLoaded();
  EXPECT_EQ(control<QTextEdit>("textEdit_tipInfo")->toPlainText(),
            QStringLiteral("大家好，我创建了新群。群号：500001赶紧来加入呀。"));
  auto* range = control<QComboBox>("cb_friendsBranch");
  // One entry for all users and one for each of the two branches.
  ASSERT_EQ(range->count(), 3);
  const struct {
    int index;
    const char* text;
    quint64 data;
    const char* tree;
  } cases[] = {{2, "Work", kWork, "Work: Carol"},
               {1, "Family", kFamily, "Family: Bob Dan"},
               {0, "所有用户", 0, "Family: Bob Dan | Work: Carol"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(range->itemText(c.index), QString::fromUtf8(c.text));
    // The entry carries the whole 64-bit branch id, with 0 standing for every branch. Shortened
    // ids would give 5 for both Work and Family.
    EXPECT_EQ(range->itemData(c.index).toULongLong(), c.data);
    range->setCurrentIndex(c.index);
    EXPECT_EQ(shown(), QString::fromUtf8(c.tree));
  }
  // A reload (the friend page asks again) returns to every branch; the chosen stay.
  range->setCurrentIndex(2);
  choose(friendOf(kCarol, "Carol"));
  FriendListView().getBranchListAndDetailInfo();
  // The second load has only Family with Bob, so the box shrinks from three entries to two. Carol
  // is in no loaded branch any more, yet she must stay among the chosen.
  answerLoad({{kFamily, "Family", {{kBob, ""}}}}, {{kBob, "Bob"}}, 2);
  ASSERT_TRUE(waitUntil([&] { return range->count() == 2; }));
  EXPECT_EQ(range->currentIndex(), 0);
  EXPECT_EQ(dialog_->selectedIds(), QList<quint64>{kCarol});
}

TEST_F(GroupInviteTest, TheSearchListsIdsAndNicknamesInAnyCaseButNotRemarks) {
  openLoaded();
  auto* search = control<QLineEdit>("lineEdit_search");
  const struct {
    QString text;
    QStringList listed;  // empty: the popup is hidden
  } cases[] = {
      {QString::number(kBob).mid(2, 6), {"Bob"}},
      {QStringLiteral("bOB"), {"Bob"}},
      {QStringLiteral("a"), {"Dan", "Carol"}},
      {QStringLiteral("remark"), {}},
      {QStringLiteral("nobody"), {}},
  };
  // The first case searches six digits out of Bob's id. "a" occurs in Dan and Carol but not in
  // Bob, and they come in the tree's order, Family before Work. "remark" occurs only in Bob's
  // remark and must find nobody.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    search->setText(c.text);
    EXPECT_EQ(dialog_->searchPopup()->isVisible(), !c.listed.isEmpty());
    if (!c.listed.isEmpty()) {
      EXPECT_EQ(listed(), c.listed);
    }
  }
  search->setText(QStringLiteral("dan"));
  control<QPushButton>("btn_clear")->click();
  EXPECT_FALSE(dialog_->searchPopup()->isVisible());
  EXPECT_FALSE(control<QPushButton>("btn_clear")->isVisible());
  EXPECT_FALSE(control<QPushButton>("btn_select")->isVisible());

  // A press on a listed friend chooses him and hides the popup; twice keeps one.
  for (int press = 0; press < 2; ++press) {
    // setText reports a change only when the text differs, so clearing first makes sure the second
    // "dan" starts a new search.
    search->clear();
    search->setText(QStringLiteral("dan"));
    GroupSearchInviteeView* list = dialog_->searchPopup()->list();
    // The press uses the right button, so choosing must not depend on the left one. The row's
    // rectangle is in viewport coordinates, which is why the viewport gets the click.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_FALSE(dialog_->searchPopup()->isVisible());
  }
  EXPECT_EQ(dialog_->selectedIds(), QList<quint64>{kDan});
}

TEST_F(GroupInviteTest, InviteSendsTheChosenInTheirOrderOnceAndCloses) {
  openLoaded();
  control<QPushButton>("btn_invite")->click();
  control<QPushButton>("btn_add")->click();  // no friend pressed in the tree yet
  // Lets pending work finish before counting, since a late request would otherwise escape the
  // check for zero.
  rig_.settle();
  EXPECT_EQ(rig_.count("InviteJoinGroup"), 0u);
  ASSERT_FALSE(dialog_.isNull());

  choose(friendOf(kDan, "Dan"));
  choose(friendOf(kBob, "Bob"));
  choose(friendOf(kCarol, "Carol"));
  // An id of 0 names no friend and must be refused, which leaves three rows and not four.
  choose(friendOf(0, "nobody"));
  auto* chosen = control<QListWidget>("list_selectedUsers");
  ASSERT_EQ(chosen->count(), 3);
  control<QPushButton>("btn_delete")->click();  // no current row
  EXPECT_EQ(chosen->count(), 3);
  // Row 1 is Bob. Removing him leaves Dan and Carol, and choosing him again puts him at the end,
  // so the order becomes Dan, Carol, Bob.
  chosen->setCurrentRow(1);
  control<QPushButton>("btn_delete")->click();
  choose(friendOf(kBob, "Bob"));
  EXPECT_EQ(dialog_->selectedIds(), (QList<quint64>{kDan, kCarol, kBob}));
  auto* row = qobject_cast<GroupInviteFriendsItem*>(chosen->itemWidget(chosen->item(2)));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getFriendId(), kBob);
  const QPixmap head = row->findChild<QLabel*>(QStringLiteral("label_friendHead"))->pixmap(Qt::ReturnByValue);
  EXPECT_FALSE(head.isNull()) << "the default head, no picture being at hand";

  control<QPushButton>("btn_invite")->click();
  ASSERT_TRUE(rig_.waitForRequest("InviteJoinGroup", 1));
  // The outer list must hold exactly one inner list: one invitation for all three friends, not one
  // for each.
  EXPECT_EQ(invited(), (QList<QList<quint64>>{{kDan, kCarol, kBob}}));
  EXPECT_EQ(vytest::Value(rig_.requests<InviteJoinGroupRequest_s>("InviteJoinGroup").back().group_id), kGroup);
  // Deferred deletions wait for the event loop, so they are run by hand before the pointer is
  // checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog_.isNull());
}

TEST_F(GroupInviteTest, MembersAreLeftOutAndNeverInvited) {
  openLoaded();
  // Dan is chosen while the member list is still unknown. The answer that names him as a member
  // must then take him out of the tree, the chosen and the search.
  choose(friendOf(kDan, "Dan"));
  answerMembers({{kViewRigUser, QStringLiteral("Alice"), 0}, {kDan, QStringLiteral("Dan"), 2}});
  ASSERT_TRUE(waitUntil([&] { return shown() == "Family: Bob | Work: Carol"; })) << shown().toStdString();
  EXPECT_TRUE(dialog_->selectedIds().isEmpty()) << "a member chosen before he was known goes";
  EXPECT_EQ(control<QListWidget>("list_selectedUsers")->count(), 0);
  control<QLineEdit>("lineEdit_search")->setText(QStringLiteral("dan"));
  EXPECT_TRUE(listed().isEmpty());
  // Choosing a known member again must have no effect, so only Bob is left to invite.
  choose(friendOf(kDan, "Dan"));
  choose(friendOf(kBob, "Bob"));
  EXPECT_EQ(dialog_->selectedIds(), QList<quint64>{kBob});
  control<QPushButton>("btn_invite")->click();
  ASSERT_TRUE(rig_.waitForRequest("InviteJoinGroup", 1));
  EXPECT_EQ(invited(), (QList<QList<quint64>>{{kBob}}));
}

TEST_F(GroupInviteTest, PopupRowsAreTheFriendsIdsAndTakeTheSkinsColours) {
  GroupSearchInvitee popup;
  FriendSelfInfo bob = friendOf(kBob, "Bob");
  bob.remarkName = QStringLiteral("Bee");
  popup.addFriend(bob);
  QAbstractItemModel* model = popup.list()->model();
  EXPECT_EQ(model->index(0, 0).data().toString(), QString::number(kBob));
  EXPECT_EQ(model->index(0, 0).data(Qt::DecorationRole).value<FriendSelfInfo>().remarkName, QStringLiteral("Bee"));

  // Without a head picture the row shows the default head before its text.
  auto* delegate = qobject_cast<GroupSearchInviteeDelegate*>(popup.list()->itemDelegateForColumn(0));
  ASSERT_NE(delegate, nullptr);
  QImage image(200, 22, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The block ends the painter before the picture's pixels are read.
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 22);
    delegate->paint(&painter, option, model->index(0, 0));
  }
  bool textDrawn = false;
  // Looks right of the head, from x 37 to 189, for a pixel that is not white. The row has no state
  // set, so a coloured pixel there comes from the text.
  for (int y = 0; y < 22; ++y)
    for (int x = 37; x < 190; ++x) textDrawn = textDrawn || image.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_EQ(image.pixelColor(12, 3), QColor(0x9c, 0xc9, 0xe8)) << "the default head's disc";
  EXPECT_TRUE(textDrawn);

  SkinData skin;
  skin.setBgHoverColor(QColor(1, 2, 3));
  skin.setBgSelColor(QColor(4, 5, 6));
  // The skin arrives through the shared sender and not by a call on the popup. The two colours
  // differ, so swapping hover and selection would be noticed.
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  EXPECT_EQ(delegate->hoverColor(), QColor(1, 2, 3));
  EXPECT_EQ(delegate->selectColor(), QColor(4, 5, 6));
  popup.clearFriends();
  EXPECT_EQ(model->rowCount(), 0);
}

}  // namespace
