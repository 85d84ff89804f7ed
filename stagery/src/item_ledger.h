// The list items a view made, by user, with those handed to the window marked: an item handed
// out (in a signal or a getter's copy) is the window's from then on and is never touched again
// once forgotten, since the window may have freed it; the others are freed when forgotten and
// when the ledger goes. No lock of its own: its owner's guards it.
#pragma once

#include <QMap>
#include <QSet>

class QStandardItem;

class ItemLedger {
 public:
  ItemLedger() = default;
  ItemLedger(const ItemLedger&) = delete;
  ItemLedger& operator=(const ItemLedger&) = delete;
  ~ItemLedger() { forgetAll(); }

  QMap<quint64, QStandardItem*> byUser;

  void handOut(QStandardItem* item) { handed_.insert(item); }
  QMap<quint64, QStandardItem*> handOutAll();
  // Takes the user's item out of the ledger (the caller hands it on or frees it); whether the
  // window had it already goes into `handedBefore`. Null when the user has none.
  QStandardItem* take(quint64 userId, bool* handedBefore);
  // Forgets the item (freeing it unless it was handed out).
  void forget(QStandardItem* item);
  void forgetAll();

 private:
  QSet<QStandardItem*> handed_;  // never dereferenced
};
