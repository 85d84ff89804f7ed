// The room window's microphone queue: who is queued, in order, as MicListView announces it
// (nicknames as plain text), and for managers from chief manager up and for the anchor the menu
// of a queued user: link, cancel the link, move to microphone 2, move down or up, add time,
// remove, clear the queue. UI thread.
#pragma once

#include "service_records/room_datas_def.h"

#include <QListWidget>

class MicListView;
class QMenu;

class MicQueueList : public QListWidget {
  Q_OBJECT
 public:
  MicQueueList(MicListView* view, QWidget* parent = nullptr);

  // Whether the signed-in user may use the managers' menu.
  bool managesQueue() const { return manages_; }
  // The managers' menu for the queued user in `row` (-1 for none: clearing only).
  void buildMenu(QMenu& menu, int row);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void showQueue(const MicUserList& queue, qulonglong me, bool manager, qulonglong anchor);

  MicListView* const view_;
  bool manages_ = false;
};
