// The half of a list view that stays on the thread that made the view (the room window's): the
// list items are made, changed and freed only there, so the window's model never sees an item
// change under it, and no item is freed while a signal carrying it is on its way. The view works
// on a view thread and posts its results here through their link; the item side applies them and
// emits the view's own signals, with the items, on this thread.
//
// Lifetimes: the item side is a child of the parent the window gave the view (so it goes with the
// window, and with the window's models, in one step), or is disposed of by the view. Either may go
// first; the link says which is still there, under its lock: the view closes it first thing when
// it goes, and the item side then emits nothing and takes no more posts.
//
// Items: kept in a ledger (item_ledger.h): an item handed to the window is the window's from then
// on; the item side frees the others when it forgets them and when it goes.
//
// Threads: the item side's methods run on its thread; the link is used from any thread.
#pragma once

#include "item_ledger.h"

#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QThread>

#include <memory>

class QStandardItem;
class ListItemSide;

// What a view and its item side share. Recursive: a window that runs an event loop inside a slot
// lets another delivery through while the first one holds it.
struct ItemSideLink {
  QRecursiveMutex mutex;
  QObject* view = nullptr;
  ListItemSide* items = nullptr;
};

class ListItemSide : public QObject {
  Q_OBJECT
 public:
  ~ListItemSide() override;

  // For the view: runs f(items) on the item side's thread (at once when that is this thread,
  // else queued), unless the item side is gone.
  template <typename Items, typename F>
  static void post(const std::shared_ptr<ItemSideLink>& link, F f) {
    QMutexLocker lock(&link->mutex);
    auto* items = static_cast<Items*>(link->items);
    if (items == nullptr) return;
    if (items->thread() == QThread::currentThread())
      f(items);
    else
      QMetaObject::invokeMethod(
          items, [items, f] { f(items); }, Qt::QueuedConnection);
  }
  // For the view: what f(items) returns, or `none` when the item side is gone. On its thread.
  template <typename Items, typename F, typename Result>
  static Result read(const std::shared_ptr<ItemSideLink>& link, F f, Result none) {
    QMutexLocker lock(&link->mutex);
    auto* items = static_cast<Items*>(link->items);
    return items != nullptr ? f(items) : none;
  }
  // For the view's destructor: the link closed, the item side disposed of.
  static void viewGone(const std::shared_ptr<ItemSideLink>& link);

 protected:
  ListItemSide(std::shared_ptr<ItemSideLink> link, QObject* window);

  // Runs `emitting` (which emits the view's signals) while the view exists; whether it ran.
  template <typename Emitting>
  bool throughGate(Emitting emitting) {
    QMutexLocker lock(&link_->mutex);
    if (link_->view == nullptr) return false;
    emitting();
    return true;
  }
  // The same for a signal that hands `item` (still filed) to the window.
  template <typename Emitting>
  bool handOutThroughGate(QStandardItem* item, Emitting emitting) {
    return throughGate([&] {
      {
        QMutexLocker lock(&mutex_);
        ledger_.handOut(item);
      }
      emitting();
    });
  }
  // The item, taken out of the ledger, goes to the window with the signal; when no signal can
  // carry it (the view is gone), it is freed unless the window had it already.
  template <typename Emitting>
  void handOverTaken(QStandardItem* item, bool handedBefore, Emitting emitting) {
    if (!throughGate(emitting) && !handedBefore) delete item;
  }
  void forgetAll() {
    QMutexLocker lock(&mutex_);
    ledger_.forgetAll();
  }

  mutable QMutex mutex_;  // guards the ledger and what a subclass keeps beside it
  ItemLedger ledger_;

 private:
  std::shared_ptr<ItemSideLink> link_;
};
