/*
 * Shows groups as rows whose whole content is a GroupListViewInfo stored in a QVariant, and turns
 * clicks on them into signals. The view writes and reads these records through the row functions
 * of GroupRowList, while the delegate reads the same record by role and paints it. A right click
 * first fills the shared menu and stores the group's id and name in it; the chosen action then
 * comes back to onMenuTriggered, which reads them from there. Pictures that become ready later are
 * written into the matching records.
 */
#include "fronvel/groups/group_list_view.h"

#include "dorvant/records/skin_data.h"
#include "fronvel/groups/group_context_menus.h"
#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"
#include "paneva/groups_view.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/skin_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace {

constexpr int kRowHeight = 60;

// Menu kinds of GroupContextMenu.
constexpr int kEmptySpace = 1;
constexpr int kOthersGroup = 2;
constexpr int kOwnGroup = 3;

// Tests for the exact type because QVariant::value would return a default record for foreign or
// missing data, which could not be told from a real one.
std::optional<GroupListViewInfo> infoOf(const QVariant& data) {
  if (data.userType() != qMetaTypeId<GroupListViewInfo>()) return std::nullopt;
  return data.value<GroupListViewInfo>();
}

const char kListStyle[] =
    "QListView{border:none;}"
    "QScrollBar:vertical{width:8px;margin:12px 0px 12px 0px;border:none;background:transparent;}"
    "QScrollBar:vertical:hover{background:rgb(209, 209, 209);border-radius:4px;}"
    "QScrollBar::handle:vertical{background:rgb(192,195,199);border-radius:4px;min-height:40px;}"
    "QScrollBar::handle:vertical:hover{background:rgb(107,109,111);}"
    "QScrollBar::add-line:vertical{height:10px;background:transparent;subcontrol-position:bottom;"
    "subcontrol-origin:margin;}"
    "QScrollBar::sub-line:vertical{height:10px;background:transparent;subcontrol-position:top;"
    "subcontrol-origin:margin;}"
    "QScrollBar::up-arrow:vertical{width:10px;height:5px;"
    "border-image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_up.png);}"
    "QScrollBar::down-arrow:vertical{width:10px;height:5px;"
    "border-image:url(:/SceneAudienceWidget/image/CommonCtrls/arrow_down.png);}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
    "QScrollBar:horizontal{height:8px;margin:0px 12px 0px 12px;border:none;background:transparent;}"
    "QScrollBar::handle:horizontal{background:rgb(192,195,199);border-radius:4px;min-width:40px;}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}";

}  // namespace

// --- The list ---------------------------------------------------------------------------------

GroupListView::GroupListView(QWidget* parent)
    : GroupRowList(parent, new GroupListViewDelegate(), kRowHeight), menu_(new GroupContextMenu(this)) {
  connect(menu_, &QMenu::triggered, this, &GroupListView::onMenuTriggered);
  // The notifier is shared, so addresses that concern no row arrive here too; the slot filters
  // them.
  connect(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady, this, &GroupListView::slot_pixmapReady);
  setStyleSheet(QLatin1String(kListStyle));
}

void GroupListView::addGroup(quint64 groupId, const GroupListViewInfo& info) {
  addRow(groupId, QVariant::fromValue(info));
}

void GroupListView::updateGroup(quint64 groupId, const GroupListViewInfo& info) {
  // updateRow reports false when the group has no row, and only then is one appended.
  if (!updateRow(groupId, QVariant::fromValue(info))) addRow(groupId, QVariant::fromValue(info));
}

void GroupListView::removeGroup(quint64 groupId) {
  // The signal needs both a row really taken and an empty list, so removing an unknown group from
  // an already empty list emits nothing.
  if (takeRow(groupId) && isEmptyList()) emit sig_hideGroupList();
}

void GroupListView::clearGroups() { clearRows(); }

GroupListViewInfo GroupListView::groupInfo(quint64 groupId) const {
  return infoOf(rowRecord(groupId)).value_or(GroupListViewInfo());
}

void GroupListView::slot_pixmapReady(QString address) {
  // The loop does not stop at the first match, since several groups may share one picture address.
  for (const quint64 groupId : rowIds()) {
    GroupListViewInfo info = groupInfo(groupId);
    // Without the empty test, an empty address would match every row that has no picture address.
    if (info.avatarAddress.isEmpty() || info.avatarAddress != address) continue;
    // Only the picture is replaced; the rest of the record is written back as it was read.
    info.avatar = CommonFun::downloadPixmap(address, CommonFun::GroupHeadPicture, nullptr);
    updateRow(groupId, QVariant::fromValue(info));
  }
}

void GroupListView::openGroupChat(const QModelIndex& index) {
  // indexAt gives an invalid index, with row -1, for a point outside the rows, so a double click
  // on empty space ends here.
  if (index.row() < 0) return;
  const QVariant id = index.data(kIdRole);
  if (!id.canConvert<qulonglong>()) return;
  emit sig_openGroupChatWidget(id.toULongLong());
}

bool GroupListView::fillGroupMenu(const QModelIndex& index) {
  if (index.row() < 0) {
    menu_->clear();
    menu_->addActions(menu_->getActions(kEmptySpace));
    return true;
  }
  // Checked before the menu is cleared, so a row without a record leaves the menu's earlier
  // content in place.
  const std::optional<GroupListViewInfo> info = infoOf(index.data(kRecordRole));
  if (!info) return false;
  menu_->clear();
  // GroupListWidget first lists groups with owner 0 and fills in the real owner once the group's
  // information arrives. Until then a user's own group does not match the user's id and gets the
  // menu for other people's groups.
  const bool own = info->ownerId == GroupsView::instance()->getCurrentUserId();
  menu_->addActions(menu_->getActions(own ? kOwnGroup : kOthersGroup));
  // The triggered signal carries only the action, so the id and name must be in the menu before it
  // runs.
  menu_->setGroupId(info->groupId);
  menu_->setGroupName(info->name);
  return true;
}

void GroupListView::showGroupMenu(const QModelIndex& index) {
  if (fillGroupMenu(index)) menu_->exec(QCursor::pos());
}

void GroupListView::onMenuTriggered(QAction* action) {
  // Actions are recognised by their caption, so these strings must equal the texts of
  // GroupContextMenu's actions exactly; a caption not listed here does nothing.
  const QString caption = action->text();
  const quint64 groupId = menu_->getGroupId();
  if (caption == QStringLiteral("创建群")) {
    emit sig_createGroup();
  } else if (caption == QStringLiteral("查找群")) {
    emit sig_searchGroup();
  } else if (caption == QStringLiteral("进入群")) {
    emit sig_openGroupChatWidget(groupId);
  } else if (caption == QStringLiteral("查看群资料")) {
    emit sig_showGroupInfo(groupId);
  } else if (caption == QStringLiteral("群消息设置")) {
    emit sig_showGroupMsgSet(groupId);
  } else if (caption == QStringLiteral("退出群")) {
    emit sig_quitGroup(groupId, menu_->getGroupName());
  } else if (caption == QStringLiteral("解散该群")) {
    emit sig_dropGroup(groupId, menu_->getGroupName());
  }
}

void GroupListView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) openGroupChat(indexAt(event->pos()));
  QListView::mouseDoubleClickEvent(event);
}

void GroupListView::contextMenuEvent(QContextMenuEvent* event) {
  showGroupMenu(indexAt(event->pos()));
  QListView::contextMenuEvent(event);
}

// --- The rows' painter ------------------------------------------------------------------------

GroupListViewDelegate::GroupListViewDelegate(QObject* parent) : QStyledItemDelegate(parent) {
  // A skin set before this delegate existed is not signalled again, so it is fetched once here;
  // later changes come through the connection.
  if (SkinView::instance()->hasCurrentSkin())
    slot_skinChanged(QVariant::fromValue(SkinView::instance()->getCurrentSkin()));
  connect(SharedViewSigSender::instance(), &SharedViewSigSender::skinChanged, this,
          &GroupListViewDelegate::slot_skinChanged);
}

void GroupListViewDelegate::slot_skinChanged(QVariant skin) {
  if (!skin.canConvert<SkinData>()) return;
  const SkinData data = skin.value<SkinData>();
  // Each colour is taken by itself: a skin with an invalid one leaves the fill that was in use
  // before.
  if (data.getBgHoverColor().isValid()) hoverColor_ = data.getBgHoverColor();
  if (data.getBgSelColor().isValid()) selectedColor_ = data.getBgSelColor();
}

void GroupListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  // The view uses the same painter for other rows, so font, pen and hints are restored at the end.
  painter->save();
  painter->setRenderHint(QPainter::TextAntialiasing);
  painter->setRenderHint(QPainter::Antialiasing);
  const QRect r = option.rect;
  // Selection wins over hover, and the fill comes first so that text and picture lie on top of it.
  if (option.state & QStyle::State_Selected)
    painter->fillRect(r, selectedColor_);
  else if (option.state & QStyle::State_MouseOver)
    painter->fillRect(r, hoverColor_);
  if (const std::optional<GroupListViewInfo> info = infoOf(index.data(GroupRowList::kRecordRole))) {
    QFont font;
    font.setPointSize(10);
    painter->setFont(font);
    painter->setPen(QColor(QStringLiteral("#1c1c1c")));
    // Text starts at x 70: 10 of margin, 50 of avatar and 10 of gap. In a row of 60, offsets 5 and
    // 35 put the lines at 5 to 25 and 35 to 55, level with the avatar's 5 to 55. Elision measures
    // with the painter's font, so the font must be set beforehand.
    const auto line = [&](const QString& text, int y) {
      const QRect box(r.x() + 70, r.y() + y, 200, 20);
      painter->drawText(box, Qt::AlignLeft, painter->fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
    };
    line(info->name, 5);
    line(info->subtitle, 35);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(QRect(r.x() + 10, r.y() + 5, 50, 50), info->avatar.isNull() ? standIn_ : info->avatar);
  }
  painter->restore();
}
