#include "item_ledger.h"

#include <QStandardItem>

QMap<quint64, QStandardItem*> ItemLedger::handOutAll() {
  for (QStandardItem* item : qAsConst(byUser)) handed_.insert(item);
  return byUser;
}

QStandardItem* ItemLedger::take(quint64 userId, bool* handedBefore) {
  QStandardItem* item = byUser.take(userId);
  *handedBefore = item != nullptr && handed_.remove(item);
  return item;
}

void ItemLedger::forget(QStandardItem* item) {
  if (item != nullptr && !handed_.remove(item)) delete item;
}

void ItemLedger::forgetAll() {
  for (QStandardItem* item : qAsConst(byUser)) forget(item);
  byUser.clear();
}
