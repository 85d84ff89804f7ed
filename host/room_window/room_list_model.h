// One room list as its tab shows it: rows of list items kept in order by one data role of the
// items, which the model owns (each is freed when it is taken out and when the model goes). Items
// a room view hands out come in one at a time at their place (insert) or as the view's whole list
// (follow: new ones in, those whose order value changed since they were placed moved, and, when
// asked, those no longer listed freed); the window's own items (rankings made from records) come
// all at once (replaceAll). Equal order values keep the order they came in. A text role orders by
// UTF-16 code units, as the views' sort keys compare; any other by its unsigned value.
//
// Rows are read as MemberRow (member_row.h) under kMemberRowRole. UI thread.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QVariant>

#include <vector>

class QStandardItem;

class RoomListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum class Order { Ascending, Descending };

  RoomListModel(int orderRole, Order order, QObject* parent = nullptr);
  ~RoomListModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The item's own data; Qt::DisplayRole is the row's name, kMemberRowRole its MemberRow.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  QStandardItem* item(int row) const;
  // The item's row, or -1.
  int rowOf(const QStandardItem* item) const;
  bool contains(const QStandardItem* item) const { return placedBy_.contains(item); }

  // Puts the item at its place; one held already moves to its place.
  void insert(QStandardItem* item);
  // Takes the item out and frees it; an item the model does not hold is freed all the same (a
  // view hands it over to be freed).
  void remove(QStandardItem* item);
  // The view's whole list: items not held come in, items whose order value changed move, and with
  // `dropUnlisted` the items not in `listed` are freed.
  void follow(const QList<QStandardItem*>& listed, bool dropUnlisted);
  // Every item placed again by its current order value.
  void resort();
  // Frees every item and holds these instead.
  void replaceAll(const QList<QStandardItem*>& items);

 private:
  bool before(const QVariant& a, const QVariant& b) const;
  // The row a new item of this order value goes to: after its equals.
  int placeFor(const QVariant& value) const;
  void takeRow(int row);
  void putRow(QStandardItem* item);

  const int orderRole_;
  const Order order_;
  std::vector<QStandardItem*> rows_;
  QHash<const QStandardItem*, QVariant> placedBy_;  // the order value each held item was placed by
};
