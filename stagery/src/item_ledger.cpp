/*
 * Decides ownership by membership in unshown_: an item still in that set is the ledger's to free,
 * any other is left alone.
 */
#include "item_ledger.h"

#include <QStandardItem>

void ItemLedger::file(quint64 userId, QStandardItem* item) {
  // The former item goes first, so the new one must not be the same pointer: while unshown it
  // would be freed and then filed again.
  forget(byUser_.value(userId));
  byUser_.insert(userId, item);
  unshown_.insert(item);
}

void ItemLedger::adopt(quint64 userId, QStandardItem* item) {
  forget(byUser_.value(userId));
  byUser_.insert(userId, item);
}

QMap<quint64, QStandardItem*> ItemLedger::handOutAll() {
  unshown_.clear();
  return byUser_;
}

QStandardItem* ItemLedger::take(quint64 userId, bool* handedBefore) {
  QStandardItem* item = byUser_.take(userId);
  *handedBefore = item != nullptr && !unshown_.remove(item);
  return item;
}

void ItemLedger::forget(QStandardItem* item) {
  // Only the pointer's value is compared, so an item the window has already freed is never read.
  if (item != nullptr && unshown_.remove(item)) delete item;
}

void ItemLedger::forgetAll() {
  for (QStandardItem* item : qAsConst(byUser_)) forget(item);
  byUser_.clear();
}
