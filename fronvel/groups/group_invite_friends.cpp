/*
 * Loads the user's friend branches, lets friends be picked from them and passes the picked ids on
 * as one invitation. Answers from the friend view fill the tree and the maps m_crowInfos and
 * m_crowFriends; the range box redraws the tree from both maps, and the search reads
 * m_crowFriends. The tree and the search popup both end in slot_selFriend(), which keeps the rows
 * of chosen_ and m_selectedIds in step. Membership may become known before or after the friends
 * arrive, so it is tested when friends are added, chosen and invited, and leaveOut() removes those
 * already shown. setGroupId() has to come before an invitation can name its group.
 */
#include "fronvel/groups/group_invite_friends.h"

#include "fronvel/groups/group_base_widget.h"
#include "fronvel/groups/group_form.h"
#include "fronvel/groups/group_search_invitee.h"
#include "fronvel/pages/main_friend_tree.h"
#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"
#include "paneva/friend_list_view.h"
#include "paneva/group_join_and_invite_view.h"
#include "paneva/group_users_view.h"
#include "paneva/groups_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The 12-pixel margins at both ends of a scroll bar leave room for its 10-pixel arrow buttons;
// with smaller margins the handle would run into them.
const QString kTreeLook = QStringLiteral(
    "QTreeView{border:none;}"
    "QScrollBar:vertical{width:8px;margin:12px 0 12px 0;background:transparent;}"
    "QScrollBar:vertical:hover{background:rgb(209,209,209);border-radius:4px;}"
    "QScrollBar::handle:vertical{background:rgb(192,195,199);border-radius:4px;min-height:40px;}"
    "QScrollBar::handle:vertical:hover{background:rgb(107,109,111);}"
    "QScrollBar::sub-line:vertical,QScrollBar::add-line:vertical{background:transparent;height:10px;}"
    "QScrollBar::up-arrow:vertical{border-image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_up.png);"
    "width:10px;height:5px;}"
    "QScrollBar::down-arrow:vertical{border-image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_down.png);"
    "width:10px;height:5px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
    "QScrollBar:horizontal{height:8px;margin:0 12px 0 12px;background:transparent;}"
    "QScrollBar:horizontal:hover{background:rgb(209,209,209);border-radius:4px;}"
    "QScrollBar::handle:horizontal{background:rgb(192,195,199);border-radius:4px;min-width:40px;}"
    "QScrollBar::handle:horizontal:hover{background:rgb(107,109,111);}"
    "QScrollBar::sub-line:horizontal,QScrollBar::add-line:horizontal{background:transparent;width:10px;}"
    "QScrollBar::left-arrow:horizontal{border-image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_left.png);"
    "width:5px;height:10px;}"
    "QScrollBar::right-arrow:horizontal{border-image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_right.png);"
    "width:5px;height:10px;}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}");

// The scroll bars get no size, so the list scrolls without showing one. The item height of 30
// matches the size hint slot_selFriend() gives each row.
const QString kChosenLook = QStringLiteral(
    "QListWidget{border:none;}"
    "QListWidget::item{height:30px;margin-bottom:5px;border-bottom:2px solid rgb(255, 235, 249);}"
    "QListWidget::item:hover{background:rgba(45,154,213,25%);}"
    "QListWidget::item:focus{background:rgb(232, 237, 250);}"
    "QScrollBar{width:0px;height:0px;}");

// The button has a parent but no place yet; the caller adds it to a layout. initConnect() finds it
// again by objectName.
QPushButton* framedButton(QWidget* parent, const char* objectName, const QString& text) {
  auto* button = named<QPushButton>(parent, objectName);
  button->setText(text);
  button->setStyleSheet(framedButtonLook());
  return button;
}

// The answer's branches in its order, each once; ids the map lacks are skipped.
QList<BranchDetailInfo> branchesOf(const Vy_GetBranchListResponse& response) {
  QList<BranchDetailInfo> branches;
  QSet<quint64> seen;
  for (const quint64 id : response.branchIds) {
    // With the ids 7, 3, 7, 9 and a map that holds only 3 and 7, the result is branch 7, then
    // branch 3: the second 7 is already seen and 9 is not found.
    const auto found = response.branches.constFind(id);
    if (found == response.branches.constEnd() || seen.contains(id)) continue;
    seen.insert(id);
    branches << found.value();
  }
  return branches;
}

// Any part of the decimal number or of the nickname will do: "234" finds the number 12345. An
// empty text would match everyone, but slot_textChanged() returns before asking.
bool matches(const FriendSelfInfo& friendInfo, const QString& text) {
  return QString::number(friendInfo.friendId).contains(text, Qt::CaseInsensitive) ||
         friendInfo.nickName.contains(text, Qt::CaseInsensitive);
}

}  // namespace

GroupInviteFriends::GroupInviteFriends(QWidget* parent)
    : QWidget(parent), m_members(this, [this](GroupUsersView* members) {
        // Connects a member view's answer to the slot that takes members out. m_members is built
        // before buildForm() has made any widget, and this function needs none.
        connect(members, &GroupUsersView::sig_onGetGroupUsersInfo, this, &GroupInviteFriends::slot_onGetGroupUsersInfo);
      }) {
  buildForm();
  init();
}

// Defined here because the unique_ptr needs the whole FriendListView type to delete it, and the
// header only declares that class.
GroupInviteFriends::~GroupInviteFriends() = default;

void GroupInviteFriends::buildForm() {
  setObjectName(QStringLiteral("GroupInviteFriends"));
  setWindowTitle(QStringLiteral("邀请好友"));
  resize(560, 424);
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* top = named<GroupBaseWidget>(this, "widget_top");
  top->setFixedHeight(34);
  outer->addWidget(top);

  auto* body = named<QWidget>(this, "widget_body");
  body->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
  // The centre column is fixed at 75 pixels and the outer two share the rest evenly, 5 to 5. At
  // the starting width of 560 that leaves 485, so about 242 for each.
  auto* columns = new QHBoxLayout(body);
  columns->setSpacing(0);
  columns->setContentsMargins(0, 20, 0, 0);

  auto* left = named<QWidget>(body, "widget_left");
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setSpacing(0);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  auto* searchRow = named<QWidget>(left, "widget");
  searchRow->setFixedHeight(31);
  auto* searchLayout = new QHBoxLayout(searchRow);
  searchLayout->setContentsMargins(15, 7, 5, 7);
  search_ = named<QLineEdit>(searchRow, "lineEdit_search");
  search_->setPlaceholderText(QStringLiteral("输入查找关键字"));
  clear_ = named<QPushButton>(searchRow, "btn_clear");
  clear_->setFixedSize(11, 11);
  clear_->setStyleSheet(QStringLiteral("border-image: url(:/groups/icon_clear.png);"));
  select_ = named<QPushButton>(searchRow, "btn_select");
  select_->setFixedSize(20, 13);
  select_->setStyleSheet(QStringLiteral("border-image: url(:/groups/icon_enter.png);"));
  searchLayout->addWidget(search_);
  searchLayout->addWidget(clear_);
  searchLayout->addWidget(select_);
  leftColumn->addWidget(searchRow);
  auto* rangeRow = named<QWidget>(left, "widget_2");
  rangeRow->setFixedHeight(31);
  auto* rangeLayout = new QHBoxLayout(rangeRow);
  rangeLayout->setSpacing(0);
  // The left margin stays as the style sets it; the other three go to zero so that the 20-pixel
  // box fits the 31-pixel row.
  rangeLayout->setContentsMargins(rangeLayout->contentsMargins().left(), 0, 0, 0);
  auto* rangeLabel = named<QLabel>(rangeRow, "label_2");
  rangeLabel->setText(QStringLiteral("选择范围："));
  rangeLabel->setMaximumWidth(55);
  range_ = named<QComboBox>(rangeRow, "cb_friendsBranch");
  range_->setFixedHeight(20);
  rangeLayout->addWidget(rangeLabel);
  rangeLayout->addWidget(range_);
  leftColumn->addWidget(rangeRow);
  auto* friends = named<QWidget>(left, "widget_friends");
  auto* friendsColumn = new QVBoxLayout(friends);
  friendsColumn->setSpacing(0);
  friendsColumn->setContentsMargins(0, 0, 0, 0);
  tree_ = named<MainFriendTree>(friends, "treeView_friends");
  tree_->header()->hide();
  tree_->setStyleSheet(kTreeLook);
  friendsColumn->addWidget(tree_);
  leftColumn->addWidget(friends, 1);
  columns->addWidget(left, 5);

  auto* center = named<QWidget>(body, "widget_center");
  center->setFixedWidth(75);
  auto* centerColumn = new QVBoxLayout(center);
  centerColumn->setContentsMargins(1, 0, 1, 0);
  centerColumn->addSpacerItem(new QSpacerItem(20, 141, QSizePolicy::Minimum, QSizePolicy::Expanding));
  // setMinimumHeight() returns nothing to keep, so the two buttons are fetched by name for the
  // layout. The equal spacers above and below hold the pair in the middle.
  framedButton(center, "btn_add", QStringLiteral("添加 >"))->setMinimumHeight(24);
  framedButton(center, "btn_delete", QStringLiteral("< 删除"))->setMinimumHeight(24);
  centerColumn->addWidget(center->findChild<QPushButton*>(QStringLiteral("btn_add")));
  centerColumn->addWidget(center->findChild<QPushButton*>(QStringLiteral("btn_delete")));
  centerColumn->addSpacerItem(new QSpacerItem(20, 141, QSizePolicy::Minimum, QSizePolicy::Expanding));
  columns->addWidget(center, 1);

  auto* right = named<QWidget>(body, "widget_right");
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(5, 0, 1, 0);
  auto* chosenLabel = named<QLabel>(right, "label");
  chosenLabel->setText(QStringLiteral("已选择联系人："));
  chosen_ = named<QListWidget>(right, "list_selectedUsers");
  chosen_->setLineWidth(1);
  chosen_->setStyleSheet(kChosenLook);
  tip_ = named<QTextEdit>(right, "textEdit_tipInfo");
  tip_->setMaximumHeight(80);
  tip_->setAcceptRichText(false);
  tip_->setStyleSheet(QStringLiteral("border:0px"));
  rightColumn->addWidget(chosenLabel);
  rightColumn->addWidget(chosen_, 1);
  rightColumn->addWidget(tip_);
  columns->addWidget(right, 5);
  outer->addWidget(body, 1);

  auto* bottom = named<QWidget>(this, "widget_bottom");
  bottom->setFixedHeight(40);
  bottom->setAttribute(Qt::WA_StyledBackground);
  bottom->setStyleSheet(QStringLiteral("QWidget#widget_bottom{background-color:white;}") + framedButtonLook());
  auto* bottomRow = new QHBoxLayout(bottom);
  bottomRow->setSpacing(10);
  bottomRow->setContentsMargins(bottomRow->contentsMargins().left(), bottomRow->contentsMargins().top(), 25,
                                bottomRow->contentsMargins().bottom());
  bottomRow->addSpacerItem(new QSpacerItem(362, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  // The names must stay the same as those initConnect() looks up.
  for (const auto& choice : {std::pair<const char*, QString>{"btn_invite", QStringLiteral("邀请")},
                             std::pair<const char*, QString>{"btn_cancel", QStringLiteral("取消")}}) {
    QPushButton* button = framedButton(bottom, choice.first, choice.second);
    button->setMinimumSize(75, 24);
    bottomRow->addWidget(button);
  }
  outer->addWidget(bottom);
}

// Needs buildForm() to have run: the title strip is found by the name given there, and
// initConnect() uses the search field, the range box and the buttons.
void GroupInviteFriends::init() {
  // close() leads to deletion, so the dialog must be created with new, and no pointer to it may be
  // used once it has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::FramelessWindowHint);
  auto* top = findChild<GroupBaseWidget*>(QStringLiteral("widget_top"));
  top->setTitle(QStringLiteral("邀请好友"));
  top->hideMinButton();
  m_crowInfos.clear();
  m_crowFriends.clear();
  m_friendListView = std::make_unique<FriendListView>();
  m_friendListView->getBranchListAndDetailInfo();
  m_searchInvitee = new GroupSearchInvitee(this);
  m_searchInvitee->hide();
  // Comes after the friend view and the popup are made, since both are senders in the connections.
  initConnect();
}

void GroupInviteFriends::initConnect() {
  FriendListView* view = m_friendListView.get();
  connect(view, &FriendListView::sig_getBranchListResponse, this, &GroupInviteFriends::slot_getBranchListResponse);
  connect(view, &FriendListView::sig_getFriendBaseInfoListResponse, this,
          &GroupInviteFriends::slot_getFriendBaseInfoListResponse);
  connect(view, &FriendListView::sig_getBranchListAndDetailInfo, this,
          &GroupInviteFriends::slot_getBranchListAndDetailInfo);
  connect(search_, &QLineEdit::textChanged, this, &GroupInviteFriends::slot_textChanged);
  connect(clear_, &QPushButton::clicked, this, &GroupInviteFriends::slot_clear);
  // The enter button chooses the first friend the popup lists.
  connect(select_, &QPushButton::clicked, this, [this] {
    // Emptying the search hides the popup without clearing its rows, so the visibility test keeps
    // the button from choosing a friend left from an earlier search. The row carries the whole
    // friend record under DecorationRole.
    const QModelIndex first = m_searchInvitee->list()->model()->index(0, 0);
    if (m_searchInvitee->isVisible() && first.isValid())
      m_searchInvitee->slot_selFriend(first.data(Qt::DecorationRole).value<FriendSelfInfo>());
  });
  // A name that finds no button gives connect() a null sender: the program still builds and runs,
  // with only a warning at run time and a dead button.
  const auto onClick = [this](const char* name, void (GroupInviteFriends::*slot)()) {
    connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this, slot);
  };
  onClick("btn_add", &GroupInviteFriends::slot_add);
  onClick("btn_delete", &GroupInviteFriends::slot_delete);
  onClick("btn_invite", &GroupInviteFriends::slot_invite);
  onClick("btn_cancel", &GroupInviteFriends::slot_cancel);
  // QOverload picks the signal that carries the row, because in Qt 5 currentIndexChanged also
  // exists with a QString.
  connect(range_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &GroupInviteFriends::slot_onSelectCom);
  connect(m_searchInvitee, &GroupSearchInvitee::sig_selFriend, this, &GroupInviteFriends::slot_selFriend);
}

void GroupInviteFriends::setGroupId(quint64 groupId, quint64 shownNumber) {
  // Set before the members are requested, because slot_onGetGroupUsersInfo() drops an answer whose
  // group differs from m_groupId.
  m_groupId = groupId;
  m_members.bind(groupId);
  // Without a member view nothing is requested here, and isMember() says no for everyone until
  // there is one.
  if (GroupUsersView* members = m_members.take()) members->getGroupUsersInfo();
  tip_->setPlainText(QStringLiteral("大家好，我创建了新群。群号：%1赶紧来加入呀。").arg(shownNumber));
}

// --- Loading ----------------------------------------------------------------------------------

void GroupInviteFriends::slot_getBranchListResponse(Vy_GetBranchListResponse response) {
  m_crowInfos.clear();
  for (const BranchDetailInfo& branch : branchesOf(response)) {
    FriendRootInfo root;
    root.crowId = branch.branchId;
    root.crowName = branch.branchName;
    root.totalCount = branch.friends.size();
    tree_->addCrowItem(root);
    m_crowInfos.insert(branch.branchId, root);
  }
  // Must follow the loop: filling the range box selects its first row, which runs
  // slot_onSelectCom(0) and redraws the tree from m_crowInfos.
  initBranchCombo();
}

void GroupInviteFriends::slot_getFriendBaseInfoListResponse(Vy_GetBranchListResponse response) {
  m_crowFriends.clear();
  for (const BranchDetailInfo& branch : branchesOf(response))
    for (const Vy_FriendBaseInfoData& entry : branch.friends) {
      const FriendSelfInfo friendInfo = friend_rows::fromFriend(entry);
      // Catches only the members known by now; leaveOut() removes the others when the group's
      // answer comes.
      if (isMember(friendInfo.friendId)) continue;
      tree_->addFriendItem(branch.branchId, friendInfo);
      // Tree and map get the same friends. The map is what lets a branch be shown again after the
      // range box has taken it out of the tree, so a friend missing here could be neither searched
      // nor redrawn.
      m_crowFriends[branch.branchId].append(friendInfo);
    }
}

// Touches the tree alone; the friends that the search and the range box use come from
// slot_getFriendBaseInfoListResponse(). Each branch is counted and sorted once its friends are in.
void GroupInviteFriends::slot_getBranchListAndDetailInfo(Vy_GetBranchListResponse response) {
  for (const BranchDetailInfo& branch : branchesOf(response)) {
    for (const Vy_FriendBaseInfoData& entry : branch.friends)
      if (!isMember(entry.userId)) tree_->addFriendItem(branch.branchId, friend_rows::fromFriend(entry));
    tree_->updateCrowCount(branch.branchId);
    tree_->sortCrowFriends(branch.branchId);
  }
}

// --- The range --------------------------------------------------------------------------------

void GroupInviteFriends::initBranchCombo() {
  // If the box had rows, clearing it reports row -1, and slot_onSelectCom() then empties the tree.
  range_->clear();
  // The first row put into an empty box becomes the current one, so slot_onSelectCom(0) runs
  // inside this call. The 0 stored with it stands for no branch; the slot recognises "all" by the
  // row, not by this value.
  range_->insertItem(0, QStringLiteral("所有用户"), QVariant::fromValue<qulonglong>(0));
  // The map runs by ascending id, so branches 3 and 7 become rows 1 and 2. Adding them leaves row
  // 0 selected.
  for (const FriendRootInfo& root : m_crowInfos)
    range_->addItem(root.crowName, QVariant::fromValue<qulonglong>(root.crowId));
}

void GroupInviteFriends::clearFriendTree() {
  // Goes through all known branches, not just the one on show, so the tree is also asked to delete
  // items it may not hold. The maps stay untouched for showBranch() to read.
  for (auto branch = m_crowInfos.constBegin(); branch != m_crowInfos.constEnd(); ++branch) {
    for (const FriendSelfInfo& friendInfo : m_crowFriends.value(branch.key()))
      tree_->deleteFriendItem(friendInfo.friendId);
    tree_->deleteCrowItem(branch.key());
  }
}

void GroupInviteFriends::showBranch(const FriendRootInfo& branch) {
  // Works on a copy, so the zeroed online count does not reach m_crowInfos. The branch goes in
  // before the friends that are added under its id.
  FriendRootInfo root = branch;
  root.onlineCount = 0;
  tree_->addCrowItem(root);
  for (const FriendSelfInfo& friendInfo : m_crowFriends.value(branch.crowId))
    tree_->addFriendItem(branch.crowId, friendInfo);
}

void GroupInviteFriends::slot_onSelectCom(int irow) {
  // Without a selection, and for "all", this is 0. With branches 3 and 7 in the box, row 2 gives
  // 7, and only that branch is shown again.
  m_curCrowId = irow >= 0 ? range_->itemData(irow).toULongLong() : 0;
  clearFriendTree();
  if (irow < 0) return;
  if (irow == 0) {
    for (const FriendRootInfo& root : m_crowInfos) showBranch(root);
    return;
  }
  const auto found = m_crowInfos.constFind(m_curCrowId);
  if (found != m_crowInfos.constEnd()) showBranch(found.value());
}

// --- Searching and choosing -------------------------------------------------------------------

void GroupInviteFriends::slot_textChanged(QString str) {
  if (str.isEmpty()) {
    clear_->hide();
    select_->hide();
    m_searchInvitee->hide();
    return;
  }
  const QPoint corner = search_->pos();
  // search_->pos() counts from its row, which starts 54 pixels down the dialog: 34 for the title
  // strip and 20 for the body's top margin. Adding 60 therefore puts the popup 6 pixels below the
  // field.
  m_searchInvitee->move(corner.x() + 1, corner.y() + search_->height() + 60);
  m_searchInvitee->show();
  m_searchInvitee->raise();
  clear_->show();
  select_->show();
  m_searchInvitee->clearFriends();
  bool any = false;
  // Searches the friends of all branches, whatever the range box shows. Branches come by ascending
  // id, which also decides whom the enter button finds first.
  for (const QList<FriendSelfInfo>& friends : m_crowFriends)
    for (const FriendSelfInfo& friendInfo : friends)
      if (matches(friendInfo, str)) {
        m_searchInvitee->addFriend(friendInfo);
        any = true;
      }
  if (!any) m_searchInvitee->hide();
}

// The change of text does the rest: slot_textChanged() gets the empty string and hides the popup
// and both buttons.
void GroupInviteFriends::slot_clear() { search_->setText(QString()); }

void GroupInviteFriends::slot_selFriend(FriendSelfInfo friendInfo) {
  // The number 0 means there is no friend to choose, which matters for slot_add(), as it passes on
  // the tree's current record unchecked. A second choice of the same friend changes nothing.
  if (friendInfo.friendId == 0 || m_selectedIds.contains(friendInfo.friendId) || isMember(friendInfo.friendId)) return;
  auto* row = new QListWidgetItem(chosen_);
  auto* item = new GroupInviteFriendsItem(chosen_);
  item->setFriendId(friendInfo.friendId);
  item->setFriendName(friendInfo.nickName);
  // The head shows when it is at hand, now or once fetched.
  const QString head = friendInfo.headUrl;
  item->setHeadPixmap(CommonFun::downloadPixmap(head, CommonFun::HeadPicture, nullptr));
  // The signal tells of any picture, hence the comparison of addresses. With item as the context
  // the connection ends when the row's widget is deleted, so the captured pointer is not used
  // after that.
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, item, [item, head](const QString& address) {
    if (address == CommonFun::pictureAddress(head))
      item->setHeadPixmap(CommonFun::downloadPixmap(head, CommonFun::HeadPicture, nullptr));
  });
  // setItemWidget() does not fit the row to its widget, so the hint has to give the height.
  row->setSizeHint(QSize(item->width(), 30));
  chosen_->setItemWidget(row, item);
  item->show();
  // Appended together with the row, so ids and rows stand in the same order; code that removes one
  // must remove the other.
  m_selectedIds.append(friendInfo.friendId);
}

void GroupInviteFriends::slot_add() { slot_selFriend(tree_->getCurFriendInfo()); }

void GroupInviteFriends::slot_delete() {
  QListWidgetItem* row = chosen_->currentItem();
  if (!row) return;
  // The id is read before the row is deleted, because the row's widget goes with it.
  if (auto* item = qobject_cast<GroupInviteFriendsItem*>(chosen_->itemWidget(row)))
    m_selectedIds.removeOne(item->getFriendId());
  // Deleting a list item also takes it out of its list.
  delete row;
}

void GroupInviteFriends::slot_invite() {
  if (m_selectedIds.isEmpty()) return;
  // One who became a member since he was chosen is invited no more.
  QList<quint64> invited;
  // If 5, 8 and 9 were chosen and 8 has joined meanwhile, 5 and 9 are sent. If nobody remains,
  // nothing is sent, but the dialog still closes; only an empty choice keeps it open.
  for (const quint64 id : qAsConst(m_selectedIds))
    if (!isMember(id)) invited << id;
  if (!invited.isEmpty()) GroupsView::instance()->getGroupJoinAndInviteView()->inviteJoinGroup(m_groupId, invited);
  close();
}

// --- The group's members ----------------------------------------------------------------------

bool GroupInviteFriends::isMember(quint64 userId) {
  GroupUsersView* members = m_members.take();
  // A user counts as a member only when the view's record of him has its base info filled in. No
  // view means no, so a "no" may be overturned later by the group's answer.
  return members && members->getGroupUser(userId).isInitialized4MemberBaseInfo();
}

void GroupInviteFriends::slot_onGetGroupUsersInfo(GetGroupUsersInfoResponse_UI answer) {
  if (answer.groupId != m_groupId) return;
  for (const GroupUserItem_UI& member : qAsConst(answer.users)) leaveOut(member.userId);
}

void GroupInviteFriends::leaveOut(quint64 userId) {
  tree_->deleteFriendItem(userId);
  for (auto branch = m_crowFriends.begin(); branch != m_crowFriends.end(); ++branch) {
    // A friend can stand in several branches, so the loop does not stop at the first hit.
    // Comparing sizes limits the recount to branches that lost someone.
    const int before = branch.value().size();
    branch.value().erase(std::remove_if(branch.value().begin(), branch.value().end(),
                                        [userId](const FriendSelfInfo& f) { return f.friendId == userId; }),
                         branch.value().end());
    if (branch.value().size() != before) tree_->updateCrowCount(branch.key());
  }
  // Runs from the last row up, because taking a row out shifts those below it: after removing row
  // 2, row 1 is still where it was. takeItem() hands the item over, so it is deleted here.
  for (int row = chosen_->count() - 1; row >= 0; --row) {
    auto* item = qobject_cast<GroupInviteFriendsItem*>(chosen_->itemWidget(chosen_->item(row)));
    if (item && item->getFriendId() == userId) delete chosen_->takeItem(row);
  }
  m_selectedIds.removeAll(userId);
}

void GroupInviteFriends::slot_cancel() { close(); }

// --- Dragging ---------------------------------------------------------------------------------

void GroupInviteFriends::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_dragging = true;
  // Keeps the distance from the window's corner to the pointer. Pressed at (500,300) with the
  // window at (400,200), it is (100,100); a move to (520,310) then puts the window at (420,210).
  m_dragOffset = event->globalPos() - pos();
  event->accept();
}

void GroupInviteFriends::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging) move(event->globalPos() - m_dragOffset);
  event->accept();
}

void GroupInviteFriends::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing any button ends the drag, though only the left one starts it.
  m_dragging = false;
  event->accept();
}
