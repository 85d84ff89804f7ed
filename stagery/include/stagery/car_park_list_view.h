// The car park of a live room: the audience members who own a car, by id and in display order,
// and their number (the hub's updateCarCount). The room agent's audience feeder announces every
// car owner it files and every one who leaves; leaving the room (the hub's sig_exitChannel)
// empties the park without a word.
//
// Car keys, decimal texts joined: 8 - noble level, 7 - VIP level, the user number; compared as
// text, so higher noble levels come first, then higher VIP levels, then the number's characters.
// A member announced again under other levels is filed once, under the new key: the old one goes
// first, with carLeave.
//
// Threads: it stays on the thread that made it (the window's), where its slots run.
#pragma once

#include "service_records/user_info_datas_def.h"
#include "stagery/stagery_export.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class SharedViewSigSender;

class STAGERY_EXPORT CarParkListView : public QObject {
  Q_OBJECT
 public:
  explicit CarParkListView(QObject* parent = nullptr);
  ~CarParkListView() override;

  void getHaveCarUserMap(QMap<quint64, SHOW_USER_INFO>& out);
  void getHaveCarSortUserMap(QMap<QString, SHOW_USER_INFO>& out);

 signals:
  void updateCarPark(quint64 nUserId, QString sortKey);
  void carLeave(quint64 nUserId, QString sortKey);

 private slots:
  void slot_updateHaveCarAudiences(QVariant HaveCarAudiencesInfo);
  void slot_carLeave(quint64 nUserId);
  void slot_exitChannel();

 private:
  QString generateCarSortKey(SHOW_USER_INFO info);
  void reportCount();

  SharedViewSigSender* const hub_;
  QMap<quint64, SHOW_USER_INFO> byId_;
  QMap<QString, SHOW_USER_INFO> byKey_;
};
