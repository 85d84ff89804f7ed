/*
 * Turns what the six views signal into state a test can read back: rows in three item models, plus
 * plain lists and counters. Most update signals only say that something changed, so their handlers
 * ask the view for its current contents; for the item maps, sync then brings the model into line.
 * Leave and delete signals carry one item, which drop frees. Rows are sorted again after
 * additions, because the reading methods report plain row order.
 */
#include "test_room_window.h"

#include "poolrix/shared_view_sig_sender.h"
#include "stagery/admin_list_view.h"
#include "stagery/audiences_view.h"
#include "stagery/car_park_list_view.h"
#include "stagery/contribution_list_view.h"
#include "stagery/support_team_list_view.h"
#include "stagery/vip_box_list_view.h"

#include <QSet>
#include <QStandardItem>

namespace {

// Qt::UserRole is 256, so these are 257, 258 and 259. A number that differs from the one an item
// was filled under raises no error: data() gives an invalid QVariant, read as an empty string or a
// default record.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kRecordRole = Qt::UserRole + 2;
constexpr int kNicknameRole = Qt::UserRole + 3;

}  // namespace

TestRoomWindow::TestRoomWindow()
    : audience_(new AudiencesView(this)),
      managers_(new AdminListView(this)),
      carPark_(new CarParkListView(this)),
      contributions_(new ContributionListView(this)),
      supporters_(new SupportTeamListView(this)),
      vipBox_(new VipBoxListView(this)) {
  // With the window as context object, each handler runs on the window's thread even when a view
  // emits from another one, so the models and lists need no lock.
  connect(audience_, &AudiencesView::sig_audienceEnter, this, [this](quint64, QStandardItem* item) {
    // An update handled earlier may already have added this item through sync; an item that has a
    // model must not be appended twice.
    if (item->model() == nullptr) audienceModel_.appendRow(item);
    sortAudience();
  });
  connect(audience_, &AudiencesView::sig_audienceLeave, this,
          [this](quint64, QStandardItem* item) { drop(audienceModel_, item); });
  connect(audience_, &AudiencesView::sig_updateAudience, this, [this] {
    ++audienceUpdates;
    QMap<QString, QStandardItem*> listed;
    audience_->getAudienceMap(listed);
    // Only adds. A member missing from the map keeps its row until sig_audienceLeave brings the
    // item; freeing it here would leave that signal with a dangling pointer.
    sync(audienceModel_, listed, false);
    sortAudience();
  });

  connect(managers_, &AdminListView::sig_updateChannelManage, this, [this] {
    ++managerUpdates;
    QMap<qint64, QStandardItem*> listed;
    managers_->getAdmins(listed);
    sync(managerModel_, listed, true);
    sortManagers();
  });
  connect(managers_, &AdminListView::sig_channelManageUserLeave, this,
          [this](qulonglong, QStandardItem* item) { drop(managerModel_, item); });

  connect(supporters_, &SupportTeamListView::sig_updateSupportTeam, this, [this] {
    QMap<quint64, QStandardItem*> listed;
    supporters_->getAllItems(listed);
    sync(supporterModel_, listed, true);
    sortSupporters();
  });
  connect(supporters_, &SupportTeamListView::sig_AddLine, this, [this](QStandardItem* item) {
    supporterModel_.appendRow(item);
    sortSupporters();
  });
  connect(supporters_, &SupportTeamListView::sig_DelLine, this,
          [this](QStandardItem* item) { drop(supporterModel_, item); });
  // The set of rows is unchanged, but the values they are ordered by may not be.
  connect(supporters_, &SupportTeamListView::sig_supportTeamChanged, this, [this] { sortSupporters(); });

  connect(contributions_, &ContributionListView::sig_updateExpendTopUser, this, [this] {
    ++contributionUpdates;
    contributions_->getExpendTopUserList(contributionList);
  });
  connect(vipBox_, &VipBoxListView::sig_updateVipUsers, this, [this] {
    ++vipUpdates;
    vipBox_->getVipBoxList(vipList);
  });
  connect(carPark_, &CarParkListView::updateCarPark, this, [this](quint64 user, QString key) {
    carParkLines << QStringLiteral("updateCarPark %1 %2").arg(user).arg(key);
  });
  connect(carPark_, &CarParkListView::carLeave, this,
          [this](quint64 user, QString key) { carParkLines << QStringLiteral("carLeave %1 %2").arg(user).arg(key); });

  SharedViewSigSender* hub = SharedViewSigSender::instance();
  connect(hub, &SharedViewSigSender::sig_updateAudienceCount, this, [this](int count) { audienceCounts << count; });
  connect(hub, &SharedViewSigSender::updateCarCount, this, [this](int count) { carCounts << count; });
}

TestRoomWindow::~TestRoomWindow() {
  // The views on the view thread go there; the others are children and go with the window.
  audience_->deleteLater();
  // deleteLater leaves the deletion to the event loop of the view's own thread, so the view can
  // outlive this destructor.
  contributions_->deleteLater();
  supporters_->deleteLater();
  vipBox_->deleteLater();
}

QStringList TestRoomWindow::keysOf(const QStandardItemModel& model) {
  QStringList keys;
  for (int row = 0; row < model.rowCount(); ++row) keys << model.item(row)->data(kKeyRole).toString();
  return keys;
}

QList<quint64> TestRoomWindow::audienceIds() const {
  QList<quint64> ids;
  for (int row = 0; row < audienceModel_.rowCount(); ++row)
    ids << audienceModel_.item(row)->data(kRecordRole).value<SHOW_USER_INFO>().userId;
  return ids;
}

// Callers tell a missing member by the userId of the result, as no error is reported.
SHOW_USER_INFO TestRoomWindow::audienceRecord(quint64 userId) const {
  for (int row = 0; row < audienceModel_.rowCount(); ++row) {
    const SHOW_USER_INFO record = audienceModel_.item(row)->data(kRecordRole).value<SHOW_USER_INFO>();
    if (record.userId == userId) return record;
  }
  return SHOW_USER_INFO();
}

QStringList TestRoomWindow::supporterLines() const {
  QStringList lines;
  for (int row = 0; row < supporterModel_.rowCount(); ++row) {
    const QStandardItem* item = supporterModel_.item(row);
    lines << item->data(kNicknameRole).toString() + QLatin1Char(':') + item->data(kRecordRole).toString();
  }
  return lines;
}

template <typename Key>
void TestRoomWindow::sync(QStandardItemModel& model, const QMap<Key, QStandardItem*>& listed, bool dropUnlisted) {
  const QList<QStandardItem*> items = listed.values();
  const QSet<QStandardItem*> current(items.cbegin(), items.cend());
  if (dropUnlisted) {
    // Runs from the last row up because takeRow moves later rows down. With A, B, C and only A
    // listed, it takes row 2, then row 1; counting upwards would skip C. takeRow gives up
    // ownership, hence qDeleteAll.
    for (int row = model.rowCount() - 1; row >= 0; --row)
      if (!current.contains(model.item(row))) qDeleteAll(model.takeRow(row));
  }
  for (QStandardItem* item : items)
    if (item->model() == nullptr) model.appendRow(item);
}

// An item that left before it was ever appended has no model to own it, so it is deleted directly.
// Either way the pointer is dead afterwards.
void TestRoomWindow::drop(QStandardItemModel& model, QStandardItem* item) {
  if (item->model() == &model)
    qDeleteAll(model.takeRow(item->row()));
  else
    delete item;
}

void TestRoomWindow::sortAudience() {
  audienceModel_.setSortRole(kKeyRole);
  audienceModel_.sort(0);
}

void TestRoomWindow::sortManagers() {
  managerModel_.setSortRole(kKeyRole);
  managerModel_.sort(0);
}

void TestRoomWindow::sortSupporters() {
  supporterModel_.setSortRole(kRecordRole);
  // Descending puts the largest value first, unlike the two ascending sorts above.
  supporterModel_.sort(0, Qt::DescendingOrder);
}
