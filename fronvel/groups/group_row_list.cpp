/*
 * Keeps rows in a standard item model, which gives their order and owns the items, and a map from
 * id to item, which gives quick lookup. The two must change together: a row is added to both and
 * removed from both. An update rewrites the shared item, so the row keeps its place.
 */
#include "fronvel/groups/group_row_list.h"

#include <QStandardItemModel>
#include <QStyledItemDelegate>

GroupRowList::GroupRowList(QWidget* parent, QStyledItemDelegate* delegate, int rowHeight)
    : QListView(parent), model_(new QStandardItemModel(this)), rowHeight_(rowHeight) {
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A view does not own its delegate, so it is made a child here to be deleted with the list.
  delegate->setParent(this);
  setItemDelegateForColumn(0, delegate);
  model_->setSortRole(kIdRole);
  setModel(model_);
}

void GroupRowList::fill(QStandardItem* item, quint64 id, const QVariant& record) const {
  item->setData(QVariant::fromValue<qulonglong>(id), kIdRole);
  item->setData(record, kRecordRole);
  item->setSizeHint(QSize(0, rowHeight_));
}

bool GroupRowList::addRow(quint64 id, const QVariant& record) {
  // A second insert would replace the map's pointer and leave the first row in the model with no
  // way to reach it by id.
  if (items_.contains(id)) return false;
  auto* item = new QStandardItem();
  fill(item, id, record);
  model_->appendRow(item);
  items_.insert(id, item);
  return true;
}

bool GroupRowList::updateRow(quint64 id, const QVariant& record) {
  QStandardItem* item = items_.value(id);
  if (item == nullptr) return false;
  fill(item, id, record);
  return true;
}

QVariant GroupRowList::rowRecord(quint64 id) const {
  const QStandardItem* item = items_.value(id);
  return item != nullptr ? item->data(kRecordRole) : QVariant();
}

bool GroupRowList::takeRow(quint64 id) {
  QStandardItem* item = items_.take(id);
  if (item == nullptr) return false;
  // The row number is asked for at this moment, since earlier removals shift it. removeRow() also
  // deletes the item.
  model_->removeRow(item->row());
  return true;
}

void GroupRowList::clearRows() {
  // This deletes the items, so the map's pointers are stale until the next line drops them.
  model_->clear();
  items_.clear();
}

QList<quint64> GroupRowList::rowIds() const {
  QList<quint64> ids;
  for (int row = 0; row < model_->rowCount(); ++row) ids << model_->item(row)->data(kIdRole).toULongLong();
  return ids;
}
