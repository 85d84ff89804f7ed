/*
 * Shows a group's members as rows holding a typed record in a QVariant, which the delegates read
 * back to paint the badge and nickname. In the interactive list a right click turns the row under
 * the mouse into a menu target, and the caption picked there becomes a signal carrying the
 * member's and the group's ids. What the menu offers depends on the user's own record, which is
 * picked out as rows are added or updated. The settings list shares the row handling and painting
 * but has no menu of its own.
 */
#include "fronvel/groups/group_user_list_view.h"

#include "fronvel/groups/group_context_menus.h"
#include "paneva/groups_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QPainter>

namespace {

const QColor kHighlight(232, 210, 221);

template <typename Record>
std::optional<Record> recordOf(const QVariant& data) {
  // The exact type is compared, so a missing row or another record type gives nullopt instead of a
  // default record with user id 0.
  if (data.userType() != qMetaTypeId<Record>()) return std::nullopt;
  return data.value<Record>();
}

// One row: the highlight, then the badge and the nickname at their places relative to the row.
template <typename Record>
void paintMemberRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, QRect badge,
                    QRect name) {
  // The highlight, hints and offsets must not leak into the rows painted next with the same
  // painter, hence the save and restore around the row.
  painter->save();
  painter->setRenderHint(QPainter::TextAntialiasing);
  painter->setRenderHint(QPainter::Antialiasing);
  if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) painter->fillRect(option.rect, kHighlight);
  if (const std::optional<Record> row = recordOf<Record>(index.data(GroupRowList::kRecordRole))) {
    // The given rectangles are relative to the row: with a row starting at (0, 26), a badge at
    // (10, 5) is painted at (10, 31).
    const QPoint corner = option.rect.topLeft();
    painter->drawText(name.translated(corner), Qt::AlignLeft | Qt::AlignVCenter, row->nickName);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(badge.translated(corner), row->roleIcon);
  }
  painter->restore();
}

}  // namespace

QString groupRoleBadge(int role) {
  switch (role) {
    case 0: return QStringLiteral(":/vest/Resource/vest/vest_w_6.png");
    case 1: return QStringLiteral(":/vest/Resource/vest/vest_w_4.png");
    default: return QStringLiteral(":/vest/Resource/vest/vest_w_0.png");
  }
}

// --- The member panel's list ------------------------------------------------------------------

GroupUserListView::GroupUserListView(QWidget* parent)
    : GroupMemberListBase(parent, new GroupUserListViewDelegate(), 26), menu_(new GroupUserContextMenu(this)) {
  connect(menu_, &QMenu::triggered, this, &GroupUserListView::onMenuTriggered);
}

void GroupUserListView::addItem(quint64 userId, const GroupUserListViewInfo& info) {
  // The user's own record follows the row: when the member is already listed, addRow refuses the
  // data and the remembered role stays too.
  if (addRow(userId, QVariant::fromValue(info))) noteSelf(info);
}

void GroupUserListView::updateItem(quint64 userId, const GroupUserListViewInfo& info) {
  if (updateRow(userId, QVariant::fromValue(info))) noteSelf(info);
}

std::optional<GroupUserListViewInfo> GroupUserListView::item(quint64 userId) const {
  return recordOf<GroupUserListViewInfo>(rowRecord(userId));
}

void GroupUserListView::noteSelf(const GroupUserListViewInfo& info) {
  if (info.userId == GroupsView::instance()->getCurrentUserId()) selfInfo_ = info;
}

// The order of the tests matters: the user's own row gives 1 even for the owner. After that,
// anyone but the owner gets 2 for whatever target, while the owner gets 4 on a manager (role 1)
// and 3 on an ordinary member.
int GroupUserListView::menuKind(const GroupUserListViewInfo& target) const {
  if (!selfInfo_) return 2;
  if (target.userId == selfInfo_->userId) return 1;
  if (selfInfo_->role != 0) return 2;
  return target.role == 1 ? 4 : 3;
}

void GroupUserListView::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  if (index.row() < 0) return;
  menu_->clear();
  const std::optional<GroupUserListViewInfo> target =
      recordOf<GroupUserListViewInfo>(index.data(GroupRowList::kRecordRole));
  if (!target) return;
  menu_->addActions(menu_->getActions(menuKind(*target)));
  // The target must be stored before exec, which runs until the menu closes: the triggered signal
  // arrives during it, and onMenuTriggered reads the user id from the menu. An id rather than a
  // row index is kept, so rows may change while the menu is open.
  menu_->setUserId(target->userId);
  menu_->setUserLevel(target->role);
  menu_->exec(QCursor::pos());
  QListView::contextMenuEvent(event);
}

void GroupUserListView::onMenuTriggered(QAction* action) {
  // The entry is recognised by its caption, so a caption changed in the menu must be changed here
  // as well; a text without a branch emits nothing.
  const QString caption = action->text();
  const quint64 userId = menu_->getUserId();
  if (caption == QStringLiteral("查看资料")) {
    emit sig_viewGroupUserInfo(userId, groupId());
  } else if (caption == QStringLiteral("加为好友")) {
    emit sig_addGroupUserToFriend(userId, groupId());
  } else if (caption == QStringLiteral("查看群名片")) {
    emit sig_viewGroupUserCard(userId, groupId());
  } else if (caption == QStringLiteral("设置群管理")) {
    emit sig_setGroupManager(userId, groupId(), 1);
  } else if (caption == QStringLiteral("取消群管理")) {
    emit sig_setGroupManager(userId, groupId(), 2);
  } else if (caption == QStringLiteral("从本群移除")) {
    emit sig_kickGroupUser(userId, groupId());
  }
}

// --- The settings dialog's list ---------------------------------------------------------------

GroupUserListViewEx::GroupUserListViewEx(QWidget* parent)
    : GroupMemberListBase(parent, new GroupUserListViewExDelegate(), 32) {}

void GroupUserListViewEx::addItem(quint64 userId, const GroupUserListViewExInfo& info) {
  addRow(userId, QVariant::fromValue(info));
}

void GroupUserListViewEx::updateItem(quint64 userId, const GroupUserListViewExInfo& info) {
  updateRow(userId, QVariant::fromValue(info));
}

std::optional<GroupUserListViewExInfo> GroupUserListViewEx::item(quint64 userId) const {
  return recordOf<GroupUserListViewExInfo>(rowRecord(userId));
}

void GroupUserListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  // The badge is centred vertically in the 26 pixels given to the base class: 5 above, 16 for the
  // picture, 5 below. The settings list does the same with 8 + 16 + 8 = 32.
  paintMemberRow<GroupUserListViewInfo>(painter, option, index, QRect(10, 5, 16, 16), QRect(36, 5, 160, 20));
}

void GroupUserListViewExDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  paintMemberRow<GroupUserListViewExInfo>(painter, option, index, QRect(30, 8, 16, 16), QRect(76, 8, 160, 20));
}
