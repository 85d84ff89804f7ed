// What the group windows' lists share: rows keyed by a 64-bit id (a group, a member), in the
// order they were added, one row an id; each row holds the id (qulonglong) in kIdRole and its
// record in kRecordRole, and is painted by the list's delegate at a fixed height. Mouse tracking
// on, nothing editable, one row selected at a time, no horizontal scroll bar. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QList>
#include <QListView>
#include <QMap>
#include <QVariant>

class QStandardItem;
class QStandardItemModel;
class QStyledItemDelegate;

class FRONVEL_EXPORT GroupRowList : public QListView {
 public:
  static constexpr int kIdRole = Qt::UserRole + 1;
  static constexpr int kRecordRole = Qt::UserRole + 2;

  // The ids in row order.
  QList<quint64> rowIds() const;

 protected:
  // Takes the delegate, for column 0.
  GroupRowList(QWidget* parent, QStyledItemDelegate* delegate, int rowHeight);

  // False when the id has a row already (which stays as it is).
  bool addRow(quint64 id, const QVariant& record);
  // Rewrites the id's row in place; false when it has none.
  bool updateRow(quint64 id, const QVariant& record);
  // An invalid variant for an id without a row.
  QVariant rowRecord(quint64 id) const;
  // False when the id has no row.
  bool takeRow(quint64 id);
  bool isEmptyList() const { return items_.isEmpty(); }
  void clearRows();

 private:
  void fill(QStandardItem* item, quint64 id, const QVariant& record) const;

  QStandardItemModel* model_;
  QMap<quint64, QStandardItem*> items_;
  const int rowHeight_;
};
