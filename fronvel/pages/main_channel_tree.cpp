/*
 * Keeps the channel rows in a two-level item model, a section row on top and its channel rows
 * below. A row is reached through items_, keyed by section and channel id, while its record lives
 * in the item under kRecordRole; the type of that record tells a section row from a channel row.
 * Additions and updates end in addChannelItem and single removals in removeChannelItem, so map and
 * model change together. A context click stores its target in menuRecord_ and menuRoot_, which the
 * menu's slots read afterwards. The add and remove methods emit none of the tree's signals.
 */
#include "fronvel/pages/main_channel_tree.h"

#include "fronvel/pages/input_info_widget.h"
#include "fronvel/pages/local_channel_list.h"
#include "fronvel/pages/main_channel_delegate.h"
#include "fronvel/pages/main_channel_menu.h"
#include "fronvel/pages/page_texts.h"
#include "fronvel/pages/tree_expansion.h"
#include "glimra/centred_box.h"
#include "glimra/prompt_widget.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace {

constexpr int kRootRowHeight = 30;
constexpr int kChannelRowHeight = 60;

// Indexed by the Section value, so the order here must be that of the enum.
const QString& nameOf(int section) {
  static const QString names[] = {page_texts::kMyChannels, page_texts::kCollection, page_texts::kRecentVisits};
  return names[section];
}

// A null item, or one that has no record yet, answers false, so callers may pass the result of a
// failed lookup straight in.
bool holdsChannel(const QStandardItem* item) {
  return item != nullptr && item->data(MainChannelTree::kRecordRole).userType() == qMetaTypeId<CHANLLISTCELLINFO>();
}

bool holdsRootName(const QStandardItem* item) {
  return item != nullptr && item->data(MainChannelTree::kRecordRole).userType() == QMetaType::QString;
}

// Returns a copy; a change to it reaches the row only when it is written back with setData. Call
// it after holdsChannel has said yes, since the item is dereferenced unchecked.
CHANLLISTCELLINFO channelOf(const QStandardItem* item) {
  return item->data(MainChannelTree::kRecordRole).value<CHANLLISTCELLINFO>();
}

// What the remark dialog was opened for.
struct RemarkSubject {
  CHANLLISTCELLINFO channel;
  // The section's shown name, compared with the page_texts constants when the dialog is confirmed.
  QString root;
};

}  // namespace

// Lets a QVariant carry the subject through the dialog. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(RemarkSubject)

MainChannelTree::MainChannelTree(QWidget* parent) : QTreeView(parent) {
  qRegisterMetaType<CHANLLISTCELLINFO>("CHANLLISTCELLINFO");
  delegate_ = new MainChannelDelegate(nullptr);
  // The view does not take ownership of a delegate, so the parent is what deletes it.
  delegate_->setParent(this);
  setItemDelegateForColumn(0, delegate_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  model_ = new QStandardItemModel(this);
  setModel(model_);
  setIndentation(0);
  // A left press already toggles a section; the view's own toggle on a double click would act on
  // top of that.
  setExpandsOnDoubleClick(false);
  header()->hide();
  setMouseTracking(true);
  pages::followExpansion(this, model_, kExpandedRole);
  // Enum order matters: createRoot inserts at the row equal to the section's value, which needs
  // the earlier sections to be there.
  for (Section section : {MyChannels, Collection, RecentVisits}) createRoot(section);
}

// Both dialogs are created without a parent, so nothing else in the tree's ownership deletes them.
// The QPointers are null if a dialog was never opened or is already gone.
MainChannelTree::~MainChannelTree() {
  if (remarkDialog_) remarkDialog_->deleteLater();
  if (prompt_) prompt_->deleteLater();
}

// Collection with channel 42 gives "collection+42". The prefix keeps the same channel apart in
// different sections, and the prefixes follow the enum's order.
QString MainChannelTree::keyOf(Section section, quint64 channelId) {
  static const char* const prefixes[] = {"myChannel", "collection", "recentVisit"};
  return QStringLiteral("%1+%2").arg(QLatin1String(prefixes[section])).arg(channelId);
}

QStandardItem* MainChannelTree::root(Section section) const { return roots_[section]; }

// Does nothing for a section that already has its root, so a second call cannot insert a
// duplicate.
void MainChannelTree::createRoot(Section section) {
  if (model_ == nullptr || roots_[section] != nullptr) return;
  auto* item = new QStandardItem();
  item->setSizeHint(QSize(0, kRootRowHeight));
  item->setData(nameOf(section), kRecordRole);
  item->setData(false, kExpandedRole);
  model_->insertRow(int(section), item);
  roots_[section] = item;
}

// --- Rows ---------------------------------------------------------------------------------------

void MainChannelTree::addChannelItem(int row, const CHANLLISTCELLINFO& info, Section section) {
  QStandardItem* parent = root(section);
  if (parent == nullptr) return;
  const QString key = keyOf(section, info.channelId);
  // value() gives a null pointer for an unknown key, which here means the channel is new to this
  // section.
  QStandardItem* item = items_.value(key);
  if (item == nullptr) {
    // A row beyond the end is clamped: with 3 rows, 9 becomes 3 and appends. For a known channel
    // the requested row is ignored.
    row = qBound(0, row, parent->rowCount());
    item = new QStandardItem();
    // The map only borrows the pointer; the model owns the item once it is inserted. Whoever
    // removes the row must drop the key as well, or the map keeps a dangling pointer.
    items_.insert(key, item);
    parent->insertRow(row, item);
    item->setSizeHint(QSize(0, kChannelRowHeight));
  }
  // Shared by new and known rows. A new row has no record until here, so holdsChannel is false for
  // it while it is being inserted.
  item->setData(QVariant::fromValue(info), kRecordRole);
}

void MainChannelTree::removeChannelItem(Section section, quint64 channelId) {
  const QString key = keyOf(section, channelId);
  // The key leaves the map before removeRow deletes the item. An unknown channel yields null and
  // nothing happens.
  QStandardItem* item = items_.take(key);
  if (item != nullptr && item->parent() != nullptr) item->parent()->removeRow(item->row());
}

void MainChannelTree::addMyChannelItem(const CHANLLISTCELLINFO& info) {
  if (info.vestLevel == 0) return removeChannelItem(MyChannels, info.channelId);
  addChannelItem(root(MyChannels)->rowCount(), info, MyChannels);
}

void MainChannelTree::addCollectItem(const CHANLLISTCELLINFO& info) {
  addChannelItem(root(Collection)->rowCount(), info, Collection);
}

void MainChannelTree::addRecentVisitItem(const CHANLLISTCELLINFO& info, bool atTop) {
  addChannelItem(atTop ? 0 : root(RecentVisits)->rowCount(), info, RecentVisits);
  if (atTop) clearSelection();
}

void MainChannelTree::removeMyChannelItem(quint64 channelId) { removeChannelItem(MyChannels, channelId); }
void MainChannelTree::removeCollectItem(quint64 channelId) { removeChannelItem(Collection, channelId); }
void MainChannelTree::removeRecentVisitItem(quint64 channelId) { removeChannelItem(RecentVisits, channelId); }

// Leaves info untouched when the channel is not in the section, so callers have to look at found
// first.
void MainChannelTree::find(Section section, quint64 channelId, CHANLLISTCELLINFO& info, bool& found) const {
  const QStandardItem* item = items_.value(keyOf(section, channelId));
  found = holdsChannel(item);
  if (found) info = channelOf(item);
}

void MainChannelTree::getMyChannelInfo(quint64 channelId, CHANLLISTCELLINFO& info, bool& found) const {
  find(MyChannels, channelId, info, found);
}
void MainChannelTree::getCollectInfo(quint64 channelId, CHANLLISTCELLINFO& info, bool& found) const {
  find(Collection, channelId, info, found);
}
void MainChannelTree::getRecentVisitInfo(quint64 channelId, CHANLLISTCELLINFO& info, bool& found) const {
  find(RecentVisits, channelId, info, found);
}

bool MainChannelTree::isCollected(const CHANLLISTCELLINFO& info) const {
  return items_.contains(keyOf(Collection, info.channelId));
}

// Writes a changed record back through the section's normal add path. Callers have found the row
// before, so it is updated in place; for recent visits that means no move to the top, but the
// selection is still cleared.
void MainChannelTree::store(Section section, const CHANLLISTCELLINFO& info) {
  switch (section) {
    case MyChannels: addMyChannelItem(info); break;
    case Collection: addCollectItem(info); break;
    case RecentVisits: addRecentVisitItem(info, true); break;
  }
}

void MainChannelTree::updateChannelInfo(const QString& name, const QString& picName, quint64 channelId, int shortId) {
  for (Section section : {MyChannels, Collection, RecentVisits}) {
    // Read afresh for each section, because each row has its own copy; the fields not set below,
    // such as the remark, stay as that section has them.
    CHANLLISTCELLINFO info;
    bool found = false;
    find(section, channelId, info, found);
    if (!found) continue;
    info.channelName = name;
    info.headerPicId = picName;
    info.shortId = shortId;
    store(section, info);
    LocalChannelList::instance()->addChannel(info);
  }
}

// Starts from the record stored now and replaces only the remark, so other changes made while the
// dialog was open survive.
void MainChannelTree::updateRemark(Section section, quint64 channelId, const QString& remark) {
  CHANLLISTCELLINFO info;
  bool found = false;
  find(section, channelId, info, found);
  if (!found) return;
  info.remark = remark;
  store(section, info);
}

void MainChannelTree::updateMyChannelRemark(quint64 channelId, const QString& remark) {
  updateRemark(MyChannels, channelId, remark);
}

void MainChannelTree::updateCollectRemark(quint64 channelId, const QString& remark) {
  updateRemark(Collection, channelId, remark);
}

// --- Mouse and menus ------------------------------------------------------------------------------

void MainChannelTree::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QTreeView::mousePressEvent(event);
  const QModelIndex index = indexAt(event->pos());
  // A press on the empty area stops here and never reaches the base class, so the selection stays
  // as it is.
  if (!index.isValid()) return;
  QStandardItem* item = model_->itemFromIndex(index);
  if (holdsRootName(item)) {
    // Read before setExpanded changes it; the view's state and the role are then both set from
    // this one value.
    const bool wasExpanded = isExpanded(index);
    setExpanded(index, !wasExpanded);
    item->setData(!wasExpanded, kExpandedRole);
  }
  QTreeView::mousePressEvent(event);
}

void MainChannelTree::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QTreeView::mouseDoubleClickEvent(event);
  const QModelIndex index = indexAt(event->pos());
  if (!index.isValid()) return;
  QStandardItem* item = model_->itemFromIndex(index);
  if (holdsChannel(item)) emit sig_enterChannel(channelOf(item).channelId);
  QTreeView::mouseDoubleClickEvent(event);
}

// Builds the menu on the first context click, so menu() is null until then. The early return also
// keeps the signals from being connected twice, which would run each action twice.
void MainChannelTree::initMenu() {
  if (menu_ != nullptr) return;
  menu_ = new MainChannelMenu(this);
  connect(menu_, &MainChannelMenu::sig_enterChannel, this, &MainChannelTree::slot_enterChannel);
  connect(menu_, &MainChannelMenu::sig_addCollect, this, &MainChannelTree::slot_addCollect);
  connect(menu_, &MainChannelMenu::sig_removeCollect, this, &MainChannelTree::slot_removeCollect);
  connect(menu_, &MainChannelMenu::sig_removeRecentVisit, this, &MainChannelTree::slot_removeRecentVisit);
  connect(menu_, &MainChannelMenu::sig_clearRecentVisit, this, &MainChannelTree::slot_clearRecentVisit);
  connect(menu_, &MainChannelMenu::sig_searchChannelInfor, this, &MainChannelTree::slot_searchChannelInfor);
  connect(menu_, &MainChannelMenu::sig_modifyChannelRemarkName, this,
          qOverload<>(&MainChannelTree::slot_modifyChannelRemarkName));
  connect(menu_, &MainChannelMenu::sig_addCreateChannel, this, &MainChannelTree::sig_addCreateChannel);
}

void MainChannelTree::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  // An invalid index has row -1, so a click outside the rows opens no menu.
  if (index.row() < 0) return;
  initMenu();
  QStandardItem* item = model_->itemFromIndex(index);
  if (holdsChannel(item) && holdsRootName(item->parent())) {
    // The slots act on this copy rather than on the current row. A section's menu leaves it at its
    // previous value.
    menuRecord_ = channelOf(item);
    // Known before the menu runs: what an entry opens (the remark dialog) keeps it.
    menuRoot_ = item->parent()->data(kRecordRole).toString();
    menu_->showChannelMenu(menuRoot_);
  } else if (holdsRootName(item)) {
    menuRoot_ = item->data(kRecordRole).toString();
    menu_->showRootMenu(menuRoot_);
  }
  QTreeView::contextMenuEvent(event);
}

// --- What the menu asks ----------------------------------------------------------------------------

void MainChannelTree::prompt(const QString& content) {
  // One prompt is kept and reused; it is created again if the earlier one has been destroyed.
  if (!prompt_) prompt_ = new PromptWidget(nullptr);
  prompt_->setTitle(page_texts::kPromptTitle);
  prompt_->setPromptContent(content);
  prompt_->showOver(this);
}

void MainChannelTree::slot_enterChannel() { emit sig_enterChannel(menuRecord_.channelId); }

// The check comes first so that a channel already in the favourites sends no second request; it
// only brings up the notice.
void MainChannelTree::slot_addCollect() {
  if (isCollected(menuRecord_)) return prompt(QStringLiteral("您已收藏该频道，无需重复操作！"));
  addCollectItem(menuRecord_);
  emit sig_addCollect(menuRecord_.channelId);
  prompt(QStringLiteral("加入收藏成功！"));
}

void MainChannelTree::slot_removeCollect() {
  removeCollectItem(menuRecord_.channelId);
  emit sig_removeCollect(menuRecord_.channelId);
}

void MainChannelTree::slot_removeRecentVisit() {
  removeRecentVisitItem(menuRecord_.channelId);
  emit sig_removeRecentVisit(menuRecord_.channelId);
}

void MainChannelTree::slot_clearRecentVisit() {
  QStandardItem* recent = root(RecentVisits);
  if (recent == nullptr) return;
  // Keys go first, while the rows still hold the ids they are built from; the rows are deleted
  // after that.
  for (int row = 0; row < recent->rowCount(); ++row)
    if (holdsChannel(recent->child(row))) items_.remove(keyOf(RecentVisits, channelOf(recent->child(row)).channelId));
  while (recent->rowCount() > 0) recent->removeRow(0);
  emit sig_clearRecentVisit();
}

void MainChannelTree::slot_searchChannelInfor() { emit sig_searchChannelInfor(menuRecord_); }

void MainChannelTree::slot_modifyChannelRemarkName() {
  if (!remarkDialog_) {
    remarkDialog_ = new ModifyChannelRemarkWidget(nullptr);
    // Connected only when the dialog is created, so reopening it does not make one confirmation
    // count twice.
    connect(remarkDialog_, &InputInfoWidget::sig_confirm, this,
            qOverload<QString>(&MainChannelTree::slot_modifyChannelRemarkName));
  }
  // The subject travels with the dialog as a copy, so a later context click may change menuRecord_
  // without redirecting an open dialog.
  remarkDialog_->setSubject(QVariant::fromValue(RemarkSubject{menuRecord_, menuRoot_}));
  remarkDialog_->setInputText(page_texts::hasRemark(menuRecord_.remark) ? menuRecord_.remark : menuRecord_.channelName);
  glimra::showCentredOn(remarkDialog_, this);
}

// Runs on the dialog's confirmation and needs remarkDialog_ to exist. The section name picks the
// signal and the row to update; a subject from the recent visits matches neither branch and
// changes nothing.
void MainChannelTree::slot_modifyChannelRemarkName(QString remark) {
  const RemarkSubject subject = remarkDialog_->subject().value<RemarkSubject>();
  const quint64 channelId = subject.channel.channelId;
  if (subject.root == page_texts::kMyChannels) {
    emit sig_modifyMyChannelRemarkName(channelId, remark);
    updateMyChannelRemark(channelId, remark);
  } else if (subject.root == page_texts::kCollection) {
    emit sig_modifyCollectRemarkName(channelId, remark);
    updateCollectRemark(channelId, remark);
  }
}
