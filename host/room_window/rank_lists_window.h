// The rank lists, reachable from the room window's menu, in a pop-up of the room's (room_popup.h):
// first this room's contribution ranking, the column's own list, which the room's pushes keep up
// to date with every gift; then the service's two lists, the anchors by what they received and the
// users by what they spent, as HotOrderView hands them over (asked for each time the window
// opens), with the time of their last answer: the service counts them, not the room, so a gift
// just given may not be there yet. Drawn like the room's lists; names are plain text. UI thread.
#pragma once

#include "room_popup.h"

#include <QTime>

class HotOrderView;
class QAbstractItemModel;
class QLabel;
class QTabWidget;
class RoomListModel;

class RankListsWindow : public RoomPopup {
  Q_OBJECT
 public:
  // `roomRanking`: the room's contribution ranking as the column's tab shows it.
  explicit RankListsWindow(QAbstractItemModel* roomRanking, QWidget* parent = nullptr);

  // Asks for the service's lists again and opens the window by the room of `column`.
  void refresh(const QWidget* column);

 private:
  // What the footer says of the list shown: how the room's follows the gifts, when the
  // service's last answered.
  void showUpdated();

  HotOrderView* ranks_;
  QTabWidget* tabs_;
  QLabel* updated_;
  RoomListModel* anchors_;
  RoomListModel* rich_;
  QTime anchorsAnswered_;
  QTime richAnswered_;
};
