// The room's VIP box: the users of the room with a noble title, highest noble level first (equal
// levels in no defined order), each listed once. Fed by the room agent's VIP list answer, the
// pushes that a user was given a title (taken whatever channel they name), the audience feeder's
// noble users and the departures; the end of the room (the hub's sig_exitChannel) empties it
// without a word. A title given to the signed-in user also goes into his own record.
//
// Entries from the answer and the pushes carry the user id, the noble level, the 64-bit user
// number and the nickname (trimmed; the user number when empty); the feeder's are whole records.
//
// Threads: the view takes no parent, moves onto the third view thread and runs its slots there;
// the window copies the list from any thread and disposes of the view with deleteLater.
#pragma once

#include "service_records/user_info_datas_def.h"
#include "stagery/stagery_export.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

class RoomAgent;
class SharedViewSigSender;
class UserInfoAgent;

class STAGERY_EXPORT VipBoxListView : public QObject {
  Q_OBJECT
 public:
  // The parent is not taken: the view moves to its thread.
  explicit VipBoxListView(QObject* parent = nullptr);
  ~VipBoxListView() override;

  void getVipBoxList(QList<SHOW_USER_INFO>& out);

 signals:
  void sig_updateVipUsers();
  // For the window; the view never emits it.
  void sig_leaveVipUsers();

 public slots:
  void slot_onGetVipUsers(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifySetNoble(QVariant res, int err_no, QString err_msg);
  void slot_updateVipBox(QVariant res);
  void slot_audienceLeave(qulonglong nUserId);
  void slot_exitChannel();

 private:
  static bool vipBoxListSort(SHOW_USER_INFO a, SHOW_USER_INFO b);
  // The user's entry replaced (or added) and the list sorted again; under the lock.
  void insert(const SHOW_USER_INFO& info);

  RoomAgent* const rooms_;
  UserInfoAgent* const users_;
  QMutex mutex_;
  QList<SHOW_USER_INFO> list_;
};
