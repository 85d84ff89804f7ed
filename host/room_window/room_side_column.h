// The room window's right-hand column: the list tabs (room_list_tabs.h), the public chat pane, the
// private pane with its partner, and the chat input, one above the other. It connects the panes
// to the chat views (made on first use, on this thread, after the agents) and records the room in
// the public view each time a room is entered; a member's menu (member_actions.h) opens on a
// right click in the lists, his card in a pop-up of its own. The window's menu (menu()) holds the
// user's own card, the rank lists and the going-live notices of the room's anchor.
// UI thread; made after the agents, before the room is entered.
#pragma once

#include <QWidget>

class LiveNoticeMeView;
class MemberActions;
class MyInfoView;
class QMenu;
class QSplitter;
class RankListsWindow;
class RoomChatInput;
class RoomChatPane;
class RoomListTabs;
class MemberCard;
class UserInfoView;

class RoomSideColumn : public QWidget {
  Q_OBJECT
 public:
  // The lists' tabs' first height, tab bar included.
  static constexpr int kTabsHeight = 300;

  explicit RoomSideColumn(QWidget* parent = nullptr);
  ~RoomSideColumn() override;

  RoomListTabs* tabs() const { return tabs_; }
  RoomChatPane* publicPane() const { return public_; }
  RoomChatPane* privatePane() const { return private_; }
  RoomChatInput* input() const { return input_; }
  MemberActions* actions() const { return actions_; }
  MemberCard* card() const { return card_; }
  // The window's menu: own card, rank lists, going-live notices.
  QMenu* menu() const { return menu_; }

  // Another tab of the window's, after the lists.
  void addTab(QWidget* page, const QString& title);

  // The menu on a member of the lists, shown at a global point.
  void showMemberMenu(quint64 userId, QPoint at);
  // Opens the member's card: what the room knows at once, the rest when his card arrives.
  void showCard(quint64 userId);

 private:
  void connectPanes();
  QMenu* makeMenu();

  QSplitter* split_;
  RoomListTabs* tabs_;
  RoomChatPane* public_;
  RoomChatPane* private_;
  RoomChatInput* input_;
  MemberActions* actions_;
  UserInfoView* users_;
  MyInfoView* myInfo_;
  LiveNoticeMeView* liveNotice_;
  MemberCard* card_;  // a window of its own, deleted with the column
  RankListsWindow* ranks_ = nullptr;
  QMenu* menu_;
  quint64 cardAsked_ = 0;  // the user whose card was asked for last
};
