/*
 * Keeps the rows sorted by the order value recorded for each item when it was placed, not by the
 * item's present data. An item may thus change in place without upsetting the binary searches,
 * until follow or resort notices the difference and places it again. Single changes go through
 * takeRow and putRow, which tell the attached views; replaceAll does its work inside one model
 * reset.
 */
#include "room_list_model.h"

#include "member_row.h"

#include <QSet>
#include <QStandardItem>

#include <algorithm>

RoomListModel::RoomListModel(int orderRole, Order order, QObject* parent)
    : QAbstractListModel(parent), orderRole_(orderRole), order_(order) {}

RoomListModel::~RoomListModel() {
  for (QStandardItem* item : rows_) delete item;
}

int RoomListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RoomListModel::data(const QModelIndex& index, int role) const {
  const QStandardItem* held = item(index.row());
  // An invalid index has row -1, for which item() gives null.
  if (held == nullptr || index.column() != 0) return QVariant();
  if (role == kMemberRowRole) return QVariant::fromValue(memberRowOf(*held));
  if (role == Qt::DisplayRole) return memberRowOf(*held).name;
  return held->data(role);
}

QStandardItem* RoomListModel::item(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)] : nullptr;
}

// Compares the pointer only and never reads the item. With values 1, 3, 3, 5 and the second 3
// wanted, the search lands on row 1 and the scan stops at row 2.
int RoomListModel::rowOf(const QStandardItem* item) const {
  const auto placed = placedBy_.constFind(item);
  if (placed == placedBy_.cend()) return -1;
  // Among the items of its order value, by a binary search for the first of them.
  const auto first = std::lower_bound(
      rows_.begin(), rows_.end(), placed.value(),
      [this](const QStandardItem* held, const QVariant& value) { return before(placedBy_.value(held), value); });
  const auto found = std::find(first, rows_.end(), item);
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

// True only when a goes strictly ahead of b; equals give false both ways, as the binary searches
// need. Descending swaps the sides: for 9 and 4 it tests 4 < 9, so 9 goes first.
bool RoomListModel::before(const QVariant& a, const QVariant& b) const {
  const QVariant& low = order_ == Order::Ascending ? a : b;
  const QVariant& high = order_ == Order::Ascending ? b : a;
  return low.type() == QVariant::String ? low.toString() < high.toString() : low.toULongLong() < high.toULongLong();
}

// With values 1, 3, 3, 5 a new 3 goes to row 3, behind its equals.
int RoomListModel::placeFor(const QVariant& value) const {
  const auto after = std::upper_bound(
      rows_.begin(), rows_.end(), value,
      [this](const QVariant& wanted, const QStandardItem* held) { return before(wanted, placedBy_.value(held)); });
  return static_cast<int>(after - rows_.begin());
}

// Does not free the item: the caller must delete it or put it back.
void RoomListModel::takeRow(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  placedBy_.remove(rows_[static_cast<size_t>(row)]);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

// The item must not be held already, or it would stand in two rows. Its value is read once, so
// place and record agree.
void RoomListModel::putRow(QStandardItem* item) {
  const QVariant value = item->data(orderRole_);
  const int row = placeFor(value);
  beginInsertRows(QModelIndex(), row, row);
  rows_.insert(rows_.begin() + row, item);
  placedBy_.insert(item, value);
  endInsertRows();
}

// Views see a removal and an insertion, not a move, so a selection on the row is lost.
void RoomListModel::insert(QStandardItem* item) {
  const int held = rowOf(item);
  if (held >= 0) takeRow(held);
  putRow(item);
}

void RoomListModel::remove(QStandardItem* item) {
  const int held = rowOf(item);
  if (held >= 0) takeRow(held);
  delete item;
}

void RoomListModel::follow(const QList<QStandardItem*>& listed, bool dropUnlisted) {
  if (dropUnlisted) {
    const QSet<QStandardItem*> still(listed.cbegin(), listed.cend());
    // Backwards, because taking a row out shifts the ones after it.
    for (int row = static_cast<int>(rows_.size()) - 1; row >= 0; --row) {
      QStandardItem* held = rows_[static_cast<size_t>(row)];
      if (still.contains(held)) continue;
      takeRow(row);
      delete held;
    }
  }
  for (QStandardItem* item : listed) {
    const auto placed = placedBy_.constFind(item);
    if (placed == placedBy_.cend() || placed.value() != item->data(orderRole_)) insert(item);
  }
}

void RoomListModel::resort() {
  std::vector<QStandardItem*> moved;
  // Collected first, since insert changes rows_ and would break this loop.
  for (QStandardItem* held : rows_)
    if (placedBy_.value(held) != held->data(orderRole_)) moved.push_back(held);
  for (QStandardItem* held : moved) insert(held);
}

// The new items must be distinct and none of those held, which are freed first.
void RoomListModel::replaceAll(const QList<QStandardItem*>& items) {
  beginResetModel();
  for (QStandardItem* held : rows_) delete held;
  rows_.clear();
  placedBy_.clear();
  for (QStandardItem* item : items) {
    const QVariant value = item->data(orderRole_);
    rows_.insert(rows_.begin() + placeFor(value), item);
    placedBy_.insert(item, value);
  }
  endResetModel();
}
