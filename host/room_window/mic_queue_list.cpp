/*
 * Shows the microphone queue as numbered entries and offers those who manage it a menu on them.
 * showQueue rebuilds the list from each announcement and settles in manages_ whether
 * contextMenuEvent opens anything. An entry keeps its user's id, which the menu's actions send to
 * MicListView; the list itself changes only when the next announcement comes.
 */
#include "mic_queue_list.h"

#include "empty_note.h"
#include "stagery/mic_list_view.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

constexpr int kUserRole = Qt::UserRole;

}  // namespace

MicQueueList::MicQueueList(MicListView* view, QWidget* parent) : QListWidget(parent), view_(view) {
  setObjectName(QStringLiteral("list_micQueue"));
  setStyleSheet(
      QStringLiteral("QListWidget{background:#f7f9fc;border:1px solid #d5dbe5;font-size:13px;}"
                     "QListWidget::item{padding:4px;}"));
  showWhenEmpty(this, QStringLiteral("麦序上还没有人"));
  connect(view_, &MicListView::sig_setMiclistDataForUI, this, &MicQueueList::showQueue);
  // An announcement made before the connect is missed, so the queue already held is fetched once;
  // with no ids and manager false, the menu stays shut until the first announcement.
  MicUserList held;
  view_->getMicUserList(held);
  showQueue(held, 0, false, 0);
}

void MicQueueList::showQueue(const MicUserList& queue, qulonglong me, bool manager, qulonglong anchor) {
  // Without the test for 0, a room with no anchor would match a user id of 0, as the constructor
  // passes.
  manages_ = manager || (anchor != 0 && anchor == me);
  clear();
  int place = 0;
  for (const MicUserInfo& user : queue.users) {
    const QString name = user.calias.isEmpty() ? QString::number(user.vyid) : user.calias;
    auto* item = new QListWidgetItem(QStringLiteral("%1. %2 (%3)").arg(++place).arg(name).arg(user.uid), this);
    item->setData(kUserRole, QVariant::fromValue<qulonglong>(user.uid));
  }
}

void MicQueueList::contextMenuEvent(QContextMenuEvent* event) {
  if (!manages_) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("menu_micQueue"));
  buildMenu(menu, row(itemAt(event->pos())));
  menu.exec(event->globalPos());
}

void MicQueueList::buildMenu(QMenu& menu, int row) {
  if (QListWidgetItem* queued = item(row)) {
    // The id is copied out because an announcement may rebuild the queue and delete the item while
    // the menu is open.
    const quint64 user = queued->data(kUserRole).value<qulonglong>();
    menu.addAction(QStringLiteral("连麦"), this, [this, user] { view_->sendLinkMicRequest(user); });
    menu.addAction(QStringLiteral("取消连麦"), this, [this, user] { view_->sendUnLinkMicRequest(user); });
    menu.addAction(QStringLiteral("移到二麦"), this, [this, user] { view_->sendMoveToSecondRequest(user); });
    menu.addAction(QStringLiteral("下移"), this, [this, user] { view_->sendMoveDownRequest(user); });
    menu.addAction(QStringLiteral("上移"), this, [this, user] { view_->sendMoveUpRequest(user); });
    menu.addAction(QStringLiteral("加时"), this, [this, user] { view_->sendAddMicTimeRequest(user); });
    menu.addAction(QStringLiteral("移出麦序"), this, [this, user] { view_->sendRemoveMicRequest(user); });
    menu.addSeparator();
  }
  menu.addAction(QStringLiteral("清空麦序"), this, [this] { view_->sendCleanupMicRequest(); });
}
