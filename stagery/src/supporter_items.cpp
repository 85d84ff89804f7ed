/*
 * Owns the item side of the support team list: one QStandardItem per user id, filed in ledger_,
 * with signals to the window sent through the view. The view posts its changes here as tasks. Each
 * changes the ledger under mutex_ and signals through the gate only after releasing it, so a
 * handler can call back, for example to handOutAll(). Rebuilds, changes and renames signal without
 * an item; additions and removals pass the item itself.
 */
#include "supporter_items.h"

#include "list_item_roles.h"

#include <QStandardItem>

SupporterItems::SupporterItems(SupportTeamListView* view, std::shared_ptr<ItemSideLink> link, QObject* window)
    : ListItemSide(std::move(link), window), view_(view) {}

// Writes all roles anew, so it serves new items as well as changed ones.
void SupporterItems::setUp(QStandardItem* item, const supportteam& supporter) {
  item->setData(QVariant::fromValue(supporter._user_id), kUserIdRole);
  item->setData(supporter._calias, kNicknameRole);
  item->setData(QVariant::fromValue(supporter._intimate_value), kIntimacyRole);
  item->setSizeHint(kSupporterItemSize);
}

void SupporterItems::rebuild(const QList<supportteam>& supporters) {
  forgetAll();
  {
    QMutexLocker lock(&mutex_);
    for (const supportteam& supporter : supporters) {
      // Of two entries with one user id the first stays; filing a second would put two items under
      // one key.
      if (ledger_.contains(supporter._user_id)) continue;
      auto* item = new QStandardItem;
      setUp(item, supporter);
      ledger_.file(supporter._user_id, item);
    }
  }
  throughGate([this] { emit view_->sig_updateSupportTeam(); });
}

void SupporterItems::change(const supportteam& supporter) {
  {
    QMutexLocker lock(&mutex_);
    QStandardItem* item = ledger_.item(supporter._user_id);
    // The line may already be gone when the task runs; then no signal is sent either.
    if (item == nullptr) return;
    // Reuses the same item, so a pointer the window already holds remains the right one.
    setUp(item, supporter);
  }
  throughGate([this] { emit view_->sig_supportTeamChanged(); });
}

void SupporterItems::add(const supportteam& supporter) {
  auto* item = new QStandardItem;
  setUp(item, supporter);
  {
    QMutexLocker lock(&mutex_);
    // Filed before the signal, so a window that reads the whole list in its handler finds the new
    // line too.
    ledger_.file(supporter._user_id, item);
  }
  handOutThroughGate(item, [&] { emit view_->sig_AddLine(item); });
}

void SupporterItems::remove(quint64 userId) {
  QStandardItem* item = nullptr;
  bool handedBefore = false;
  {
    QMutexLocker lock(&mutex_);
    // Also reports whether the window had been given this item before, which handOverTaken()
    // needs.
    item = ledger_.take(userId, &handedBefore);
    if (item == nullptr) return;
  }
  // Out of the map first: the window may free it as soon as it hears of it.
  handOverTaken(item, handedBefore, [&] { emit view_->sig_DelLine(item); });
}

void SupporterItems::rename(quint64 userId, const QString& nickname) {
  {
    QMutexLocker lock(&mutex_);
    QStandardItem* item = ledger_.item(userId);
    if (item == nullptr) return;
    item->setData(nickname, kNicknameRole);
  }
  throughGate([this] { emit view_->sig_supportTeamChanged(); });
}

QMap<quint64, QStandardItem*> SupporterItems::handOutAll() {
  QMutexLocker lock(&mutex_);
  return ledger_.handOutAll();
}
