/*
 * Enters the item side in the link it shares with its view and clears the entry again, each time
 * under the link's lock.
 */
#include "list_item_side.h"

#include <QStandardItem>

ListItemSide::ListItemSide(std::shared_ptr<ItemSideLink> link, QObject* window)
    : QObject(window), link_(std::move(link)) {
  QMutexLocker lock(&link_->mutex);
  link_->items = this;
}

ListItemSide::~ListItemSide() {
  {
    QMutexLocker lock(&link_->mutex);
    link_->items = nullptr;
  }
}

void ListItemSide::viewGone(const std::shared_ptr<ItemSideLink>& link) {
  QMutexLocker lock(&link->mutex);
  link->view = nullptr;
  if (link->items == nullptr) return;
  // The destructor takes the same lock again, which the recursive mutex allows; from another
  // thread the deletion is left to the items' own event loop.
  if (link->items->thread() == QThread::currentThread())
    delete link->items;
  else
    link->items->deleteLater();
}
