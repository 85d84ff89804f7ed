// The list items a view made, by user, with those not yet handed to the window marked: an item
// handed out (in a signal or a getter's copy) is the window's from then on and is never touched
// again once forgotten, since the window may have freed it; the others are freed when forgotten
// and when the ledger goes. Handing out a whole list costs what was made since the last time. No
// lock of its own: its owner's guards it.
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

  const QMap<quint64, QStandardItem*>& byUser() const { return byUser_; }
  QStandardItem* item(quint64 userId) const { return byUser_.value(userId); }
  bool contains(quint64 userId) const { return byUser_.contains(userId); }

  // A new item of the view's, under the user (an item the user had before is forgotten).
  void file(quint64 userId, QStandardItem* item);
  // The window's own item, under the user (setAdmins).
  void adopt(quint64 userId, QStandardItem* item);
  void handOut(QStandardItem* item) { unshown_.remove(item); }
  // Every item, handed to the window.
  QMap<quint64, QStandardItem*> handOutAll();
  // Takes the user's item out of the ledger (the caller hands it on or frees it); whether the
  // window had it already goes into `handedBefore`. Null when the user has none.
  QStandardItem* take(quint64 userId, bool* handedBefore);
  // Forgets every item, freeing those the window never had.
  void forgetAll();

 private:
  // Frees the item unless it was handed out.
  void forget(QStandardItem* item);

  QMap<quint64, QStandardItem*> byUser_;
  QSet<QStandardItem*> unshown_;  // made and not handed out yet
};
