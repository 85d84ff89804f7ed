// A room window for tests: it makes the room's list views as the room window does, with itself as
// their parent, and keeps what they show. The audience, manager and supporter items go into one
// QStandardItemModel each, on this (the UI) thread: inserted, re-sorted and taken out as the
// signals say, and freed when taken out or when the model goes, so LeakSanitizer sees every item
// a view hands out. The records (contributions, VIP box, car park) and the counts the hub carries
// are kept as they were last read.
//
// Threads: the UI thread. The views on the third view thread are disposed of with deleteLater.
#pragma once

#include "dorvant/records/room_converted_records.h"
#include "service_records/user_info_datas_def.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStandardItemModel>
#include <QStringList>

class AdminListView;
class AudiencesView;
class CarParkListView;
class ContributionListView;
class QStandardItem;
class SupportTeamListView;
class VipBoxListView;

class TestRoomWindow : public QObject {
  Q_OBJECT
 public:
  TestRoomWindow();
  ~TestRoomWindow() override;

  AudiencesView* audience() const { return audience_; }
  AdminListView* managers() const { return managers_; }
  CarParkListView* carPark() const { return carPark_; }
  ContributionListView* contributions() const { return contributions_; }
  SupportTeamListView* supporters() const { return supporters_; }
  VipBoxListView* vipBox() const { return vipBox_; }

  // The models, in their shown order: audience and managers by sort key, supporters by intimacy.
  QStandardItemModel& audienceModel() { return audienceModel_; }
  QStandardItemModel& managerModel() { return managerModel_; }
  QStandardItemModel& supporterModel() { return supporterModel_; }

  // The sort keys (role 257) of the audience and the managers, in order.
  QStringList audienceKeys() const { return keysOf(audienceModel_); }
  QStringList managerKeys() const { return keysOf(managerModel_); }
  // The user ids of the audience, in order.
  QList<quint64> audienceIds() const;
  // The audience member's record (role 258), or a default one.
  SHOW_USER_INFO audienceRecord(quint64 userId) const;
  // The supporters as "nickname:intimacy", in order.
  QStringList supporterLines() const;

  QList<ExpendTopUser> contributionList;  // as of the last sig_updateExpendTopUser
  QList<SHOW_USER_INFO> vipList;          // as of the last sig_updateVipUsers
  QList<int> audienceCounts;              // every sig_updateAudienceCount
  QList<int> carCounts;                   // every updateCarCount
  QStringList carParkLines;               // "updateCarPark id key" and "carLeave id key", in order
  int audienceUpdates = 0;                // sig_updateAudience
  int managerUpdates = 0;                 // sig_updateChannelManage
  int contributionUpdates = 0;
  int vipUpdates = 0;

 private:
  static QStringList keysOf(const QStandardItemModel& model);
  // Adds the items the model lacks; removes (and frees) those the view no longer lists.
  template <typename Key>
  void sync(QStandardItemModel& model, const QMap<Key, QStandardItem*>& listed, bool dropUnlisted);
  // Takes the item out of the model, if there, and frees it.
  static void drop(QStandardItemModel& model, QStandardItem* item);
  void sortAudience();
  void sortManagers();
  void sortSupporters();

  QStandardItemModel audienceModel_;
  QStandardItemModel managerModel_;
  QStandardItemModel supporterModel_;
  AudiencesView* audience_;
  AdminListView* managers_;
  CarParkListView* carPark_;
  ContributionListView* contributions_;
  SupportTeamListView* supporters_;
  VipBoxListView* vipBox_;
};
