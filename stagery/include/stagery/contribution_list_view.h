// The room's contribution ranking: the users who spent most in the room, largest sum first (sums
// compared unsigned; equal sums in no defined order). Each answer of the room agent replaces the
// whole list; a push replaces or adds one user, however long the list grows; a change of a listed
// user's audience record brings his nickname and noble level. The window reads copies.
//
// An entry carries the user id, the sum, the noble level, the user number and the nickname
// (trimmed, the user number when empty); nothing else.
//
// Threads: the view takes no parent, moves onto the third view thread and runs its slots there;
// the window calls its methods from any thread (the list is copied and changed under the lock)
// and disposes of it with deleteLater.
#pragma once

#include "dorvant/records/room_converted_records.h"
#include "stagery/stagery_export.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

class RoomAgent;

class STAGERY_EXPORT ContributionListView : public QObject {
  Q_OBJECT
 public:
  // The parent is not taken: the view moves to its thread.
  explicit ContributionListView(QObject* parent = nullptr);
  ~ContributionListView() override;

  void getExpendTopUserRequest();
  void getExpendTopUserList(QList<ExpendTopUser>& out);
  void clearList();

 signals:
  void sig_updateExpendTopUser();

 public slots:
  void slot_onGetExpendTopUser(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifyExpendTopUserChange(QVariant res, int err_no, QString err_msg);
  void slot_audienceModify(qulonglong nUserId);

 private:
  static bool expendTopUserSort(ExpendTopUser a, ExpendTopUser b);

  RoomAgent* const rooms_;
  QMutex mutex_;
  QList<ExpendTopUser> list_;
};
