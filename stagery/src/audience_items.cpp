/*
 * Turns the members the view posts into list items and keeps them in the ledger by user id and in
 * byKey_ by sort key. Each change edits both under mutex_, then releases it and raises the view's
 * signal through the gate inherited from ListItemSide.
 */
#include "audience_items.h"

#include "list_item_roles.h"

#include <QStandardItem>

AudienceItems::AudienceItems(AudiencesView* view, std::shared_ptr<ItemSideLink> link, QObject* window)
    : ListItemSide(std::move(link), window), view_(view) {}

QStandardItem* AudienceItems::newItem(const QString& key, const SHOW_USER_INFO& record) {
  auto* item = new QStandardItem;
  item->setData(key, kSortKeyRole);
  item->setData(QVariant::fromValue(record), kRecordRole);
  item->setSizeHint(kAudienceItemSize);
  return item;
}

QStandardItem* AudienceItems::add(const Member& member) {
  if (ledger_.contains(member.userId)) return nullptr;
  QStandardItem* item = newItem(member.key, member.record);
  ledger_.file(member.userId, item);
  byKey_.insert(member.key, item);
  return item;
}

void AudienceItems::filePage(const QList<Member>& members) {
  if (frozen_) return;
  {
    QMutexLocker lock(&mutex_);
    for (const Member& member : members) add(member);
  }
  // Signalled once for the page, even if each member was listed already.
  throughGate([this] { emit view_->sig_updateAudience(); });
}

void AudienceItems::fileArrival(const Member& member) {
  if (frozen_) return;
  QStandardItem* item = nullptr;
  {
    QMutexLocker lock(&mutex_);
    item = add(member);
  }
  // A repeated arrival makes no item and so sends no signal.
  if (item != nullptr) handOutThroughGate(item, [&] { emit view_->sig_audienceEnter(member.userId, item); });
}

void AudienceItems::refile(const Member& member) {
  if (frozen_) return;
  {
    QMutexLocker lock(&mutex_);
    QStandardItem* item = ledger_.item(member.userId);
    if (item == nullptr) return;
    const QString oldKey = item->data(kSortKeyRole).toString();
    item->setData(QVariant::fromValue(member.record), kRecordRole);
    item->setData(member.key, kSortKeyRole);
    // Removed before the insert: with an unchanged key the other order would delete the entry just
    // made.
    byKey_.remove(oldKey);
    byKey_.insert(member.key, item);
  }
  throughGate([this] { emit view_->sig_updateAudience(); });
}

void AudienceItems::takeOut(quint64 userId) {
  if (frozen_) return;
  QStandardItem* item = nullptr;
  bool handedBefore = false;
  {
    QMutexLocker lock(&mutex_);
    item = ledger_.take(userId, &handedBefore);
    if (item == nullptr) return;
    byKey_.remove(item->data(kSortKeyRole).toString());
  }
  handOverTaken(item, handedBefore, [&] { emit view_->sig_audienceLeave(userId, item); });
}

void AudienceItems::freeze() {
  frozen_ = true;
  forgetAll();
  QMutexLocker lock(&mutex_);
  // Its pointers are to items the ledger has just forgotten, so they must not stay.
  byKey_.clear();
}

QMap<QString, QStandardItem*> AudienceItems::handOutByKey() {
  QMutexLocker lock(&mutex_);
  // Called for its effect on the ledger; the map it returns is not needed, as byKey_ holds the
  // items by key.
  ledger_.handOutAll();
  return byKey_;
}
