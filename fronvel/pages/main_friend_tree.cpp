/*
 * A two-level model holds the branches and their friends, with each row's record, sort value and
 * expanded flag kept in item roles. crowMap_ and friendMap_ find a row by id, and crowItems_ keeps
 * the branches in row order, so rows must be added and removed through the methods here or these
 * drift from the model. Adding an id that is already present updates its row in place. Adding or
 * changing a friend neither recounts nor sorts: updateCrowCount and sortCrow are separate steps.
 * Menu actions work on the friend or branch remembered when the menu opened, change the rows first
 * and then emit a signal.
 */
#include "fronvel/pages/main_friend_tree.h"

#include "fronvel/pages/input_info_widget.h"
#include "fronvel/pages/main_friend_delegate.h"
#include "fronvel/pages/main_friend_menu.h"
#include "fronvel/pages/page_seams.h"
#include "fronvel/pages/page_texts.h"
#include "fronvel/pages/tree_expansion.h"
#include "glimra/centred_box.h"
#include "glimra/prompt_widget.h"
#include "glimra/system_tray_manager.h"
#include "glimra/window_mgr.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kCrowRowHeight = 30;
constexpr int kFriendRowHeight = 60;

// Friend 12 has the key "friend+12" and branch 12 has "group+12".
QString friendKey(quint64 friendId) { return QStringLiteral("%1+%2").arg(QStringLiteral("friend")).arg(friendId); }
QString crowKey(quint64 crowId) { return QStringLiteral("%1+%2").arg(QStringLiteral("group")).arg(crowId); }

// The type of the stored record tells the two kinds of row apart; an item without a record is
// neither.
bool holdsCrow(const QStandardItem* item) {
  return item->data(MainFriendTree::kRecordRole).userType() == qMetaTypeId<FriendRootInfo>();
}
bool holdsFriend(const QStandardItem* item) {
  return item->data(MainFriendTree::kRecordRole).userType() == qMetaTypeId<FriendSelfInfo>();
}
// For a record of another type value() gives a default-constructed one, so the kind of row has to
// be known before this is called.
FriendRootInfo crowOf(const QStandardItem* item) {
  return item->data(MainFriendTree::kRecordRole).value<FriendRootInfo>();
}
FriendSelfInfo friendOf(const QStandardItem* item) {
  return item->data(MainFriendTree::kRecordRole).value<FriendSelfInfo>();
}

}  // namespace

MainFriendTree::MainFriendTree(QWidget* parent) : QTreeView(parent) {
  qRegisterMetaType<FriendRootInfo>("FriendRootInfo");
  qRegisterMetaType<FriendSelfInfo>("FriendSelfInfo");
  initModel();
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MainFriendTree::vScrollChanged);
}

// The dialogs are created without a parent, so Qt does not delete them along with the tree.
// deleteLater leaves the deletion to the event loop, in case one of them is still handling an
// event.
MainFriendTree::~MainFriendTree() {
  for (QWidget* window : {static_cast<QWidget*>(addCrowDialog_), static_cast<QWidget*>(renameCrowDialog_),
                          static_cast<QWidget*>(renameFriendDialog_), static_cast<QWidget*>(prompt_)})
    if (window != nullptr) window->deleteLater();
}

void MainFriendTree::initModel() {
  delegate_ = new MainFriendDelegate(this);
  setItemDelegateForColumn(0, delegate_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  model_ = new QStandardItemModel(this);
  model_->setSortRole(kSortRole);
  setModel(model_);
  setIndentation(0);
  // A press already toggles a branch in mousePressEvent, so expanding on double click would toggle
  // it a second time.
  setExpandsOnDoubleClick(false);
  setMouseTracking(true);
  pages::followExpansion(this, model_, kExpandedRole);
  initMenu();
}

// The guard keeps a second call from building another menu. Where a slot name is overloaded, the
// form without arguments answers the menu and the QString form answers the dialog.
void MainFriendTree::initMenu() {
  if (menu_ != nullptr) return;
  menu_ = new MainFriendMenu(this);
  connect(menu_, &MainFriendMenu::sigAddCrow, this, qOverload<>(&MainFriendTree::slot_addCrow));
  connect(menu_, &MainFriendMenu::sigRenameCrow, this, qOverload<>(&MainFriendTree::slot_renameCrow));
  connect(menu_, &MainFriendMenu::sigDeleteCrow, this, &MainFriendTree::slot_deleteCrow);
  connect(menu_, &MainFriendMenu::sigMoveFriend, this, &MainFriendTree::slot_moveFriend);
  connect(menu_, &MainFriendMenu::sigSendMsg, this, &MainFriendTree::slot_sendMsg);
  connect(menu_, &MainFriendMenu::sigSearchFriendInfo, this, &MainFriendTree::slot_searchFriendInfo);
  connect(menu_, &MainFriendMenu::sigRenameFriend, this, qOverload<>(&MainFriendTree::slot_renameFriend));
  connect(menu_, &MainFriendMenu::sigDeleteFriend, this, &MainFriendTree::slot_deleteFriend);
}

// --- Rows -------------------------------------------------------------------------------------

QStandardItem* MainFriendTree::crowItem(quint64 crowId) const { return crowMap_.value(crowKey(crowId)); }

QStandardItem* MainFriendTree::friendItem(quint64 friendId) const { return friendMap_.value(friendKey(friendId)); }

// Keeps "my friends" first and the blacklist last whatever the order of arrival. With three rows,
// the blacklist among them, the next ordinary branch goes in at row 2 and pushes the blacklist to
// row 3. For a branch already present the row worked out here is ignored.
void MainFriendTree::addCrowItem(const FriendRootInfo& crowInfo) {
  const int rows = crowItems_.size();
  if (crowInfo.crowName == page_texts::kMyFriends) {
    insertCrowItem(crowInfo, 0);
  } else if (crowInfo.crowName == page_texts::kBlacklist) {
    insertCrowItem(crowInfo, rows);
    blacklistAdded_ = true;
  } else if (blacklistAdded_) {
    insertCrowItem(crowInfo, rows - 1);
  } else {
    insertCrowItem(crowInfo, rows);
  }
}

void MainFriendTree::insertCrowItem(const FriendRootInfo& crowInfo, int row) {
  const QString key = crowKey(crowInfo.crowId);
  QStandardItem* item = crowMap_.value(key);
  if (item == nullptr) {
    // The row is clamped because an insert outside the list's range is not allowed; the same row
    // is then used for crowItems_ and the model, which keeps their orders equal.
    row = qBound(0, row, crowItems_.size());
    item = new QStandardItem();
    item->setSizeHint(QSize(0, kCrowRowHeight));
    item->setData(false, kExpandedRole);
    crowMap_.insert(key, item);
    crowItems_.insert(row, item);
    model_->insertRow(row, item);
    crowListsDirty_ = true;
  }
  item->setData(QVariant::fromValue(crowInfo), kRecordRole);
  item->setData(1, kSortRole);
  // remove() is true just once for a branch that clearAll noted as open, so later updates, such as
  // a new count, do not reopen it after the user has closed it.
  if (expandAgain_.remove(crowInfo.crowId)) expand(item->index());
}

// A friend for an unknown branch is dropped. A new one is appended at the end, out of state order
// until sortCrow runs.
void MainFriendTree::addFriendItem(quint64 crowId, const FriendSelfInfo& friendInfo) {
  QStandardItem* crow = crowItem(crowId);
  if (crow == nullptr) return;
  insertFriendItem(crow, friendInfo, crow->rowCount());
}

// The lookup covers the whole tree, not just crowItem: a friend who already has a row is updated
// where he is, even under another branch. Moving him therefore means removing him first.
void MainFriendTree::insertFriendItem(QStandardItem* crowItem, const FriendSelfInfo& friendInfo, int row) {
  const QString key = friendKey(friendInfo.friendId);
  QStandardItem* item = friendMap_.value(key);
  if (item == nullptr) {
    row = qBound(0, row, crowItem->rowCount());
    item = new QStandardItem();
    item->setSizeHint(QSize(0, kFriendRowHeight));
    friendMap_.insert(key, item);
    crowItem->insertRow(row, item);
  }
  item->setData(QVariant::fromValue(friendInfo), kRecordRole);
  // This value serves twice: sortCrow orders by it and updateCrowCount reads from it who is
  // online.
  item->setData(friend_rows::stateSortKey(friendInfo.onlineState), kSortRole);
}

void MainFriendTree::removeFriendItem(quint64 friendId) {
  const QString key = friendKey(friendId);
  QStandardItem* item = friendMap_.value(key);
  if (item == nullptr || !holdsFriend(item) || item->parent() == nullptr) return;
  // The key goes first because removeRow deletes the item, and the map must not keep a dead
  // pointer.
  friendMap_.remove(key);
  item->parent()->removeRow(item->row());
}

void MainFriendTree::removeCrowItem(quint64 crowId) {
  const QString key = crowKey(crowId);
  QStandardItem* item = crowMap_.value(key);
  if (item == nullptr) return;
  // Its friends go with it: no key may outlive its row.
  for (int row = item->rowCount() - 1; row >= 0; --row)
    if (QStandardItem* child = item->child(row); child != nullptr && holdsFriend(child))
      removeFriendItem(friendOf(child).friendId);
  crowMap_.remove(key);
  crowItems_.removeOne(item);
  // This comes last because removeRow deletes the item that the steps above still need.
  model_->removeRow(item->row());
  crowListsDirty_ = true;
}

// Empties the tree for a refill but remembers which branches were open, so that insertCrowItem can
// open them again when they come back.
void MainFriendTree::clearAll() {
  for (QStandardItem* item : crowItems_)
    if (isExpanded(item->index())) expandAgain_.insert(crowOf(item).crowId);
  // removeCrowItem takes entries out of crowItems_, so the loop runs over a copy.
  const QList<QStandardItem*> crows = crowItems_;
  for (QStandardItem* item : crows) removeCrowItem(crowOf(item).crowId);
  // With the flag left set, addCrowItem would place the next ordinary branch one row before the
  // end, as if the blacklist were still there.
  blacklistAdded_ = false;
}

// Recounts from the rows instead of adjusting the old numbers. Eight friends of whom three have
// the offline sort value give 5 online of 8. A child that is no friend ends the count and leaves
// the old numbers standing.
void MainFriendTree::updateCrowCount(quint64 crowId) {
  QStandardItem* item = crowItem(crowId);
  if (item == nullptr || !holdsCrow(item)) return;
  FriendRootInfo crow = crowOf(item);
  int online = 0;
  for (int row = 0; row < item->rowCount(); ++row) {
    const QStandardItem* child = item->child(row);
    if (!holdsFriend(child)) return;
    // A friend's sort value says whether he is shown online: 5 for invisible and offline alike.
    if (child->data(kSortRole).toInt() != friend_rows::stateSortKey(kUnknownOnlineState)) ++online;
  }
  crow.totalCount = item->rowCount();
  crow.onlineCount = online;
  // The branch exists, so this only replaces its record and the row keeps its place.
  addCrowItem(crow);
}

void MainFriendTree::sortCrow(quint64 crowId) {
  QStandardItem* item = crowItem(crowId);
  if (item == nullptr) return;
  // The stable order by state; when it differs from the rows' only in one friend's place (a state
  // notice), that one row moves, else the branch is sorted whole.
  const int count = item->rowCount();
  // After the sort order[i] is the present row of the friend who belongs in row i. Keys 1, 5, 2, 3
  // give the order 0, 2, 3, 1.
  QVector<int> keys(count);
  for (int row = 0; row < count; ++row) keys[row] = item->child(row)->data(kSortRole).toInt();
  QVector<int> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
  int first = 0;
  while (first < count && order[first] == first) ++first;
  // Nothing is out of place, which also covers an empty branch. Past this point some row is
  // misplaced, so the search for last from the end is sure to stop.
  if (first == count) return;
  int last = count - 1;
  while (order[last] == last) --last;
  // down means that the friend in row first belongs in row last and those between shift up by one.
  // For the order 0, 2, 3, 1 first is 1 and last is 3, so row 1 moves to row 3. up is the mirror
  // case: keys 1, 2, 3, 0 give 3, 0, 1, 2, and row 3 moves to row 0.
  bool down = order[last] == first;
  bool up = order[first] == last;
  for (int row = first; row < last; ++row) down = down && order[row] == row + 1;
  for (int row = first + 1; row <= last; ++row) up = up && order[row] == row - 1;
  if (down)
    moveFriendRow(item, first, last);
  else if (up)
    moveFriendRow(item, last, first);
  else
    item->sortChildren(0, Qt::AscendingOrder);
}

// Taking a row out of the model drops it from the selection and makes another index current, so
// both states are read before and put back after. The item itself survives takeRow, which keeps
// its pointer in friendMap_ valid.
void MainFriendTree::moveFriendRow(QStandardItem* crow, int from, int to) {
  const QModelIndex before = crow->child(from)->index();
  const bool current = currentIndex() == before;
  const bool selected = selectionModel() != nullptr && selectionModel()->isSelected(before);
  const QList<QStandardItem*> moved = crow->takeRow(from);
  // to counts rows after the removal. Moving row 1 to 3 among four rows leaves three, and
  // inserting at 3 puts the friend last.
  crow->insertRow(to, moved);
  const QModelIndex after = moved.first()->index();
  // NoUpdate moves the current index without selecting the row; selection is restored separately
  // below.
  if (current) selectionModel()->setCurrentIndex(after, QItemSelectionModel::NoUpdate);
  if (selected) selectionModel()->select(after, QItemSelectionModel::Select);
}

void MainFriendTree::collapseCrow(quint64 crowId) {
  if (QStandardItem* item = crowItem(crowId)) collapse(item->index());
}

// When the friend is not found, out is left as it was, which lets slot_moveFriend start from a
// fallback record.
void MainFriendTree::findFriendInfo(quint64 friendId, FriendSelfInfo& out, bool& found) const {
  const QStandardItem* item = friendItem(friendId);
  found = item != nullptr && holdsFriend(item);
  if (found) out = friendOf(item);
}

void MainFriendTree::findFriendCrowInfo(quint64 friendId, FriendRootInfo& out, bool& found) const {
  const QStandardItem* item = friendItem(friendId);
  found = item != nullptr && item->parent() != nullptr && holdsCrow(item->parent());
  if (found) out = crowOf(item->parent());
}

// An unknown branch does not count as empty.
bool MainFriendTree::isCrowEmpty(quint64 crowId) const {
  const QStandardItem* item = crowItem(crowId);
  return item != nullptr && item->rowCount() == 0;
}

// Ids and names stay parallel, one pair for each branch in row order, as the move submenu pairs
// them by index. They are rebuilt only when marked dirty, so whatever adds, removes or renames a
// branch has to set that flag.
void MainFriendTree::rebuildCrowLists() {
  if (!crowListsDirty_) return;
  crowIds_.clear();
  crowNames_.clear();
  for (const QStandardItem* item : crowItems_) {
    const FriendRootInfo crow = crowOf(item);
    crowIds_ << crow.crowId;
    crowNames_ << crow.crowName;
  }
  crowListsDirty_ = false;
}

bool MainFriendTree::hasCrowName(const QString& name) {
  rebuildCrowLists();
  return crowNames_.contains(name, Qt::CaseSensitive);
}

void MainFriendTree::prompt(const QString& title, const QString& content) {
  if (!prompt_) prompt_ = new PromptWidget(nullptr);
  prompt_->setTitle(title);
  prompt_->setPromptContent(content);
  prompt_->showOver(this);
}

// --- Mouse and menus --------------------------------------------------------------------------

void MainFriendTree::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QTreeView::mousePressEvent(event);
  const QModelIndex index = indexAt(event->pos());
  // A press on the empty area does not reach the base class, so the selection stays as it is.
  if (!index.isValid()) return;
  QStandardItem* item = model_->itemFromIndex(index);
  if (holdsCrow(item)) {
    setExpanded(index, !isExpanded(index));
    // While no branch holds any friend, pressing a branch also asks for the list again.
    if (friendMap_.isEmpty()) emit sig_getBranchListAgain();
  } else if (holdsFriend(item)) {
    pressedFriend_ = friendOf(item);
  }
  QTreeView::mousePressEvent(event);
}

void MainFriendTree::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QTreeView::mouseDoubleClickEvent(event);
  const QModelIndex index = indexAt(event->pos());
  if (!index.isValid()) return;
  QStandardItem* item = model_->itemFromIndex(index);
  if (holdsFriend(item)) {
    const quint64 friendId = friendOf(item).friendId;
    if (item->parent() != nullptr && crowOf(item->parent()).crowName == page_texts::kBlacklist) {
      prompt(QStringLiteral("提示"), QStringLiteral("黑名单中的好友不能进行聊天！"));
    } else {
      // The chat is opened from here only when opened comes back false.
      bool opened = true;
      SystemTrayManager::instance()->openFriendChatWindow(friendId, opened);
      if (!opened) pages::openFriendChat(friendId);
    }
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void MainFriendTree::contextMenuEvent(QContextMenuEvent* event) { showItemMenu(indexAt(event->pos())); }

void MainFriendTree::showItemMenu(const QModelIndex& index) {
  // Over the empty area indexAt gives an invalid index, whose row is -1.
  if (index.row() < 0) return;
  QStandardItem* item = model_->itemFromIndex(index);
  if (holdsFriend(item) && item->parent() != nullptr) {
    // The menu's signals carry no friend, so he is remembered before the menu runs. This is a
    // copy: slots that need his present state look him up again by id.
    contextFriend_ = friendOf(item);
    rebuildCrowLists();
    const FriendRootInfo crow = crowOf(item->parent());
    menu_->showFriendMenu(crowIds_, crowNames_, crow.crowId, crow.crowName);
  } else if (holdsCrow(item)) {
    showCrowMenu(crowOf(item));
  }
}

void MainFriendTree::showCrowMenu(const FriendRootInfo& crowInfo) {
  contextCrow_ = crowInfo;
  menu_->showRootMenu(crowInfo.crowName);
}

// --- What the menu asks -----------------------------------------------------------------------

template <typename Dialog>
Dialog* MainFriendTree::dialog(QPointer<InputInfoWidget>& kept, void (MainFriendTree::*confirmed)(QString)) {
  // The dialog is created at first use and connected only then, so showing it again does not add a
  // second connection. The static_cast is unchecked, so each kept pointer must go with one Dialog
  // type throughout.
  if (!kept) {
    kept = new Dialog(nullptr);
    connect(kept, &InputInfoWidget::sig_confirm, this, confirmed);
  }
  return static_cast<Dialog*>(kept.data());
}

void MainFriendTree::slot_addCrow() {
  auto* add = dialog<AddCrowNameWidget>(addCrowDialog_, qOverload<QString>(&MainFriendTree::slot_addCrow));
  // The dialog is reused, so text from its last use has to be cleared.
  add->setInputText(QString());
  glimra::showCentredOn(add, this);
}

void MainFriendTree::slot_addCrow(QString crowName) {
  if (hasCrowName(crowName)) return prompt(page_texts::kPromptTitle, QStringLiteral("分组名称重复，请更换其他名称！"));
  crowListsDirty_ = true;
  // No row is added here, since only a name is known so far and rows are keyed by id.
  emit sig_addCrow(crowName);
}

void MainFriendTree::slot_renameCrow() {
  auto* rename = dialog<RenameCrowNameWidget>(renameCrowDialog_, qOverload<QString>(&MainFriendTree::slot_renameCrow));
  // The id is stored in the dialog, so a right click on another branch while it is open does not
  // change which one gets renamed.
  rename->setSubject(QVariant::fromValue(contextCrow_.crowId));
  rename->setInputText(contextCrow_.crowName);
  glimra::showCentredOn(rename, this);
}

void MainFriendTree::slot_renameCrow(QString newCrowName) {
  if (hasCrowName(newCrowName))
    return prompt(page_texts::kPromptTitle, QStringLiteral("分组名称重复，请更换其他名称！"));
  // The branch the dialog was opened for, as it stands now.
  QStandardItem* item = crowItem(renameCrowDialog_->subject().value<quint64>());
  if (item == nullptr) return;
  FriendRootInfo crow = crowOf(item);
  crow.crowName = newCrowName;
  addCrowItem(crow);
  // Updating an existing row does not mark the lists dirty, and without this hasCrowName would go
  // on checking against the old name.
  crowListsDirty_ = true;
  emit sig_renameCrow(crow.crowId, newCrowName);
}

void MainFriendTree::slot_moveFriend(qlonglong crowId) {
  FriendRootInfo from;
  bool found = false;
  // His branch is found through his row, so this has to come before the removal.
  findFriendCrowInfo(contextFriend_.friendId, from, found);
  if (!found) return;
  FriendSelfInfo moved = contextFriend_;
  // Reads the record afresh, so a state that changed while the menu was open is not overwritten by
  // the remembered copy.
  findFriendInfo(contextFriend_.friendId, moved, found);
  const quint64 to = quint64(crowId);
  // He must leave the old branch first, or addFriendItem would find his row and update it there.
  // Moving one friend from a branch of 5 to one of 2 leaves totals of 4 and 3, so both are
  // recounted; only the target is sorted, as he was appended at its end.
  removeFriendItem(moved.friendId);
  updateCrowCount(from.crowId);
  addFriendItem(to, moved);
  updateCrowCount(to);
  sortCrow(to);
  emit sig_moveFriend(moved.friendId, from.crowId, to);
}

void MainFriendTree::slot_deleteCrow() {
  if (!isCrowEmpty(contextCrow_.crowId)) return prompt(page_texts::kPromptTitle, QStringLiteral("该分组还有成员！"));
  removeCrowItem(contextCrow_.crowId);
  emit sig_deleteCrow(contextCrow_.crowId);
}

void MainFriendTree::slot_deleteFriend() {
  FriendRootInfo crow;
  bool found = false;
  // The branch is looked up while his row still exists, because its count has to be renewed after
  // the removal.
  findFriendCrowInfo(contextFriend_.friendId, crow, found);
  if (!found) return;
  removeFriendItem(contextFriend_.friendId);
  updateCrowCount(crow.crowId);
  emit sig_deleteFriend(contextFriend_.friendId);
}

void MainFriendTree::slot_renameFriend() {
  auto* rename =
      dialog<RenameFriendNameWidget>(renameFriendDialog_, qOverload<QString>(&MainFriendTree::slot_renameFriend));
  rename->setSubject(QVariant::fromValue(contextFriend_.friendId));
  rename->setInputText(friend_rows::shownName(contextFriend_));
  glimra::showCentredOn(rename, this);
}

void MainFriendTree::slot_renameFriend(QString newFriendName) {
  // The friend the dialog was opened for, as he stands now.
  const quint64 friendId = renameFriendDialog_->subject().value<quint64>();
  FriendSelfInfo renamed;
  FriendRootInfo crow;
  bool found = false;
  findFriendInfo(friendId, renamed, found);
  if (found) findFriendCrowInfo(friendId, crow, found);
  if (!found) return;
  renamed.remarkName = newFriendName;
  // He already has a row, so this replaces his record in place. His state is unchanged, which is
  // why no recount or sort follows.
  addFriendItem(crow.crowId, renamed);
  emit sig_renameFriend(friendId, newFriendName);
}

// There is no blacklist check here, unlike on double click, because the menu does not offer this
// entry for blacklisted friends.
void MainFriendTree::slot_sendMsg() { pages::openFriendChat(contextFriend_.friendId); }

void MainFriendTree::slot_searchFriendInfo() { WindowMgr::instance()->openUserInfo(contextFriend_.friendId); }

// Drives a title that stands in for a branch scrolled out of sight. At the very top it is hidden;
// further down, a friend at the upper edge of the view means his branch's own row lies above, so
// that branch is announced. A branch row at the edge sends no signal.
void MainFriendTree::vScrollChanged(int value) {
  if (value == 0) {
    emit sigHideHoveringTitle();
    return;
  }
  QStandardItem* item = model_->itemFromIndex(indexAt(QPoint(0, 0)));
  if (item != nullptr && holdsFriend(item) && item->parent() != nullptr && holdsCrow(item->parent()))
    emit sigShowHoveringTitle(crowOf(item->parent()));
}
