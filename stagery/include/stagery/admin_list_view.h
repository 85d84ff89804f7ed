// The room's channel managers (manage level 3 and more): one record and one list item per
// manager, from the room agent's answer to the manager request, its pushes about one user's
// management data, the audience feeder's managers and the audience's changes and departures.
// Every answer rebuilds the list; between answers it follows the audience one by one.
//
// Items: role 257 the sort key, role 258 the manager's SHOW_USER_INFO, size 423 x 22. The key is
// the manage level, the nickname (trimmed), the noble level, the VIP level, "_" and the user id,
// all decimal but the nickname. An entry's extra information (a JSON object in a text) gives the
// VIP and noble levels and the anchor type: each key unless it holds JSON null, a string's number,
// else 0. An item handed to the window (by getAdmins or sig_channelManageUserLeave) is the
// window's; the view frees the others when it forgets them.
//
// Threads: it stays on the thread that made it (the window's), where its slots and calls run.
#pragma once

#include "service_records/user_info_datas_def.h"
#include "stagery/stagery_export.h"

#include <memory>

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

class ItemLedger;
class QStandardItem;
class RoomAgent;

class STAGERY_EXPORT AdminListView : public QObject {
  Q_OBJECT
 public:
  explicit AdminListView(QObject* parent = nullptr);
  ~AdminListView() override;

  void getChannelManagerRequest();
  void getAdmins(QMap<qint64, QStandardItem*>& out);
  void setAdmins(QMap<qint64, QStandardItem*>& admins);
  void clearList();
  QString generateSortKey(SHOW_USER_INFO info);

 signals:
  void sig_updateChannelManage();
  void sig_channelManageUserLeave(qulonglong nUserId, QStandardItem* pItem);

 private slots:
  void slot_onGetChannelManager(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifyChannelManageUserInfo(QVariant res, int err_no, QString err_msg);
  void slot_channelManageUserLeave(qulonglong nUserId);
  void slot_audienceModify(qulonglong nUserid);
  void slot_updateAdmins(QVariant res);

 private:
  void insertChannelManageInfo(SHOW_USER_INFO info);
  void insertChannelManageMap(QMap<qint64, SHOW_USER_INFO> managers);
  // The item under the record's new key and with its record.
  void rekey(QStandardItem* item, const SHOW_USER_INFO& info);
  // The user's item out of both item maps, or null.
  QStandardItem* takeItem(qint64 userId);

  RoomAgent* const rooms_;
  QMap<qint64, SHOW_USER_INFO> managers_;
  const std::unique_ptr<ItemLedger> items_;  // the items by user (item_ledger.h)
  QMap<QString, QStandardItem*> byKey_;
  QMutex mutex_;
};
