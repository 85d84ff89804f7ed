/*
 * Ties the signals of six room views to the models of their lists. For the audience, managers and
 * supporters the rows are the views' own items: a handler passes an item to the model, has it
 * follow the view's map or sort again, and runs inside the emit, while the item is still valid.
 * For contributions, the VIP box and the car park the handlers build new items from the view's
 * records, and the model owns those from then on.
 */
#include "room_list_feeds.h"

#include "dorvant/thread_check.h"
#include "member_row.h"
#include "poolrix/room_common_data_mgr.h"
#include "room_list_model.h"
#include "stagery/admin_list_view.h"
#include "stagery/audiences_view.h"
#include "stagery/car_park_list_view.h"
#include "stagery/contribution_list_view.h"
#include "stagery/support_team_list_view.h"
#include "stagery/vip_box_list_view.h"

#include <QFileInfo>
#include <QHash>
#include <QStandardItem>
#include <QTimer>

#include <memory>

void feedAudience(AudiencesView* view, RoomListModel* model) {
  // True while a follow is waiting; shared because it must outlive this function. Three updates in
  // one turn give one follow: the first sets it and starts the timer, the other two return early.
  auto following = std::make_shared<bool>(false);
  QObject::connect(
      view, &AudiencesView::sig_audienceEnter, model,
      [view, model](quint64, QStandardItem* item) {
        VY_ASSERT_THREAD(model->thread());
        view->slotEntered();
        model->insert(item);
      },
      Qt::DirectConnection);
  QObject::connect(
      view, &AudiencesView::sig_audienceLeave, model,
      [model](quint64, QStandardItem* item) {
        VY_ASSERT_THREAD(model->thread());
        model->remove(item);
      },
      Qt::DirectConnection);
  QObject::connect(
      view, &AudiencesView::sig_updateAudience, model,
      [view, model, following] {
        VY_ASSERT_THREAD(model->thread());
        // Stands before the early return, so a notice folded into a waiting follow still reaches
        // the view.
        view->slotEntered();
        if (*following) return;
        *following = true;
        // Runs once control is back in the event loop. The flag drops before the map is read, so
        // an update raised during the follow starts another one.
        QTimer::singleShot(0, model, [view, model, following] {
          *following = false;
          QMap<QString, QStandardItem*> listed;
          view->getAudienceMap(listed);
          // Items missing from the map stay: departures come by sig_audienceLeave, and an item
          // freed here and then handed over there would be deleted twice.
          model->follow(listed.values(), false);
        });
      },
      Qt::DirectConnection);
}

void feedManagers(AdminListView* view, RoomListModel* model) {
  QObject::connect(
      view, &AdminListView::sig_updateChannelManage, model,
      [view, model] {
        VY_ASSERT_THREAD(model->thread());
        QMap<qint64, QStandardItem*> listed;
        view->getAdmins(listed);
        // The map counts as the whole list here, so an empty one empties the model.
        model->follow(listed.values(), true);
      },
      Qt::DirectConnection);
  QObject::connect(
      view, &AdminListView::sig_channelManageUserLeave, model,
      [model](qulonglong, QStandardItem* item) {
        VY_ASSERT_THREAD(model->thread());
        model->remove(item);
      },
      Qt::DirectConnection);
}

void feedSupporters(SupportTeamListView* view, RoomListModel* model) {
  QObject::connect(
      view, &SupportTeamListView::sig_updateSupportTeam, model,
      [view, model] {
        VY_ASSERT_THREAD(model->thread());
        QMap<quint64, QStandardItem*> listed;
        view->getAllItems(listed);
        model->follow(listed.values(), true);
      },
      Qt::DirectConnection);
  QObject::connect(
      view, &SupportTeamListView::sig_AddLine, model,
      [model](QStandardItem* item) {
        VY_ASSERT_THREAD(model->thread());
        model->insert(item);
      },
      Qt::DirectConnection);
  QObject::connect(
      view, &SupportTeamListView::sig_DelLine, model,
      [model](QStandardItem* item) {
        VY_ASSERT_THREAD(model->thread());
        model->remove(item);
      },
      Qt::DirectConnection);
  QObject::connect(
      view, &SupportTeamListView::sig_supportTeamChanged, model,
      [model] {
        VY_ASSERT_THREAD(model->thread());
        // No item comes with this signal: the model finds the moved ones by comparing each item's
        // present order value with the one it was placed by.
        model->resort();
      },
      Qt::DirectConnection);
}

void feedContributions(ContributionListView* view, RoomListModel* model) {
  // Without Qt::DirectConnection, Qt queues the call when the signal comes from another thread.
  // The ranking is read when the handler runs, not when the signal was sent.
  QObject::connect(view, &ContributionListView::sig_updateExpendTopUser, model, [view, model] {
    VY_ASSERT_THREAD(model->thread());
    QList<ExpendTopUser> ranking;
    view->getExpendTopUserList(ranking);
    QList<QStandardItem*> rows;
    for (const ExpendTopUser& user : ranking) {
      if (rows.size() == kRankingRows) break;
      MemberRow row;
      row.userId = user._uid;
      row.name = nameOrNumber(user._calias, user._vyid);
      row.headPicture = user._header_pic_id;
      row.nobleLevel = user._noble_level;
      row.value = QStringLiteral("贡献 %1").arg(user._expend_kb_sum);
      // The size before the append plus one: the first record gets 1, the hundredth 100, and the
      // next one ends the loop.
      rows << ownRowItem(row, rows.size() + 1);
    }
    model->replaceAll(rows);
  });
}

void feedVipBox(VipBoxListView* view, RoomListModel* model) {
  QObject::connect(view, &VipBoxListView::sig_updateVipUsers, model, [view, model] {
    VY_ASSERT_THREAD(model->thread());
    QList<SHOW_USER_INFO> box;
    view->getVipBoxList(box);
    QList<QStandardItem*> rows;
    // Numbered from 1 in the order of the view's list, with no cap on the rows.
    for (const SHOW_USER_INFO& user : box) rows << ownRowItem(memberRowOf(user), rows.size() + 1);
    model->replaceAll(rows);
  });
}

void feedCarPark(CarParkListView* view, RoomListModel* model) {
  // The window's rows by the view's car keys.
  auto byKey = std::make_shared<QHash<QString, QStandardItem*>>();
  QObject::connect(view, &CarParkListView::updateCarPark, model, [view, model, byKey](quint64 user, QString key) {
    VY_ASSERT_THREAD(model->thread());
    QMap<quint64, SHOW_USER_INFO> owners;
    view->getHaveCarUserMap(owners);
    // A user missing from the map gives a default record, and a row is still made for the key.
    const SHOW_USER_INFO owner = owners.value(user);
    MemberRow row = memberRowOf(owner);
    const int car = static_cast<int>(owner.carTypeId);
    QMap<int, CARCONFIG> cars;
    RoomCommonDataMgr::instance()->getCarConfig(cars);
    row.value = cars.value(car).carName;
    const QString picture = RoomCommonDataMgr::instance()->getCarLocalPath(car);
    if (!picture.isEmpty() && QFileInfo::exists(picture)) row.localPicture = picture;
    QStandardItem* item = ownRowItem(row, 0);
    // Must come before the insert, which reads the order value once to place the row.
    item->setData(key, kKeyRole);
    // A key reported again replaces its row. The hash only borrows the items, so the entry is
    // taken out before the model frees the item.
    if (QStandardItem* earlier = byKey->take(key)) model->remove(earlier);
    byKey->insert(key, item);
    model->insert(item);
  });
  QObject::connect(view, &CarParkListView::carLeave, model, [model, byKey](quint64, QString key) {
    VY_ASSERT_THREAD(model->thread());
    // An unknown key yields null and changes nothing.
    if (QStandardItem* gone = byKey->take(key)) model->remove(gone);
  });
}
