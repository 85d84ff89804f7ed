// The current room's audience as the room agent knows it: users who came online in the room,
// until they leave, are removed by a manager or the room is left.
// Incomplete: the audience pages, robots, the views' feeding timers and the transcoding
// thread belong to the audience feeder still to be built; this keeps only the list.
//
// Threads: the slots run on the room agent's thread; the getters and updateManageLevel from
// any thread, under the audience lock.
#pragma once

#include "service_records/user_info_datas_def.h"

#include <QMap>
#include <QMutex>
#include <QObject>

#include <functional>

class AudienceBridge : public QObject {
  Q_OBJECT
 public:
  AudienceBridge() = default;

  bool getAudienceInfo(SHOW_USER_INFO& out, quint64 userId) const;
  void getAudiences(QMap<quint64, SHOW_USER_INFO>& out) const;
  // Sets a listed user's management level; false when the user is not listed.
  bool updateManageLevel(quint64 userId, int level);
  void clearAll();

 signals:
  // A new room is being entered.
  void sig_ChangeChannel();
  // A user leaves the list (removed by a manager).
  void sig_AudienceLeave(quint64 userId);

 public slots:
  void slot_userEntered(const SHOW_USER_INFO& user);
  void slot_userLeft(quint64 userId);

 private:
  mutable QMutex mutex_;
  QMap<quint64, SHOW_USER_INFO> audience_;
};
