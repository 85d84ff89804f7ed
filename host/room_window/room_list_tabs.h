// The room window's list tabs: the audience (people before robots, as the view orders them, with
// the audience count), the car park, the managers, the contribution ranking, the supporting
// team and the VIP box, each a QListView on a RoomListModel that its view feeds
// (room_list_feeds.h) and drawn by MemberRowDelegate. It makes the views with itself as their
// window (their item sides are its children) and disposes of those on the third view thread
// with deleteLater. A right click on a member of the audience or the managers asks for his menu.
// UI thread; made after the agents, before the room is entered.
#pragma once

#include <QTabWidget>

class AdminListView;
class AudiencesView;
class CarParkListView;
class ContributionListView;
class QListView;
class RoomListModel;
class SupportTeamListView;
class VipBoxListView;

// What the contribution ranking says while nobody in the room has given a gift; the rank lists'
// room tab says it too.
inline constexpr char kNoContributionsNote[] = "暂无贡献，送出礼物即可上榜";

class RoomListTabs : public QTabWidget {
  Q_OBJECT
 public:
  enum Tab { Audience, CarPark, Managers, Contributions, Supporters, VipBox, TabCount };

  explicit RoomListTabs(QWidget* parent = nullptr);
  ~RoomListTabs() override;

  AudiencesView* audience() const { return audience_; }
  RoomListModel* model(Tab tab) const { return models_[tab]; }
  QListView* list(Tab tab) const { return lists_[tab]; }

 signals:
  // The user asked for the menu of a member of the audience or the managers.
  void sig_memberMenu(quint64 userId, QPoint globalPosition);

 private:
  void addList(Tab tab, const char* objectName, RoomListModel* model, const QString& emptyNote);
  void showTitles();

  AudiencesView* audience_;
  AdminListView* managers_;
  CarParkListView* carPark_;
  ContributionListView* contributions_;
  SupportTeamListView* supporters_;
  VipBoxListView* vipBox_;
  RoomListModel* models_[TabCount] = {};
  QListView* lists_[TabCount] = {};
  int audienceCount_ = 0;
  int carCount_ = 0;
};
