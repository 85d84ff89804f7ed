// The service's two rank lists, reachable from the room window's menu: the anchors by what they
// received and the users by what they spent, as HotOrderView hands them over (asked for each time
// the window is shown), drawn like the room's lists. Names are plain text. UI thread.
#pragma once

#include <QTabWidget>

class HotOrderView;
class RoomListModel;

class RankListsWindow : public QTabWidget {
  Q_OBJECT
 public:
  explicit RankListsWindow(QWidget* parent = nullptr);

  // Asks for both lists again and shows the window.
  void refresh();

 private:
  HotOrderView* ranks_;
  RoomListModel* anchors_;
  RoomListModel* rich_;
};
