// The anchor's supporting teams in the room: one record and one list item per supporter whose
// intimacy is not 0, from the room agent's answer (which rebuilds the list) and its pushes about
// one supporter (which add, change or remove a line); answers and pushes about another anchor
// than the room's owner are dropped. A change of a supporter's audience record brings his
// nickname when it has one. The view defines no order: each item carries what to order by.
//
// Items: role 257 the user id (quint64), role 258 the intimacy value (uint), role 259 the
// nickname (trimmed; the user number when empty), size 423 x 25. They are made, changed and
// freed on the thread that made the view (the window's), where sig_AddLine and sig_DelLine come
// with them. An item in the window's model is the window's; one passed in sig_DelLine is the
// window's to free; the view frees those it forgets while they are in no model.
//
// Threads: the view takes no parent, moves onto the third view thread and runs its slots there;
// the window calls its methods from the thread that made it and disposes of it with deleteLater.
#pragma once

#include "dorvant/records/room_converted_records.h"
#include "stagery/stagery_export.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QVariant>

#include <memory>

struct ItemSideLink;
class QStandardItem;
class RoomAgent;
class SupporterItems;

// A supporter of the anchor, as the room agent describes him.
using supportteam = SupportingTeamUser;

class STAGERY_EXPORT SupportTeamListView : public QObject {
  Q_OBJECT
 public:
  // The parent is not taken: the view moves to its thread. Give the window: the part of the
  // view that keeps the items stays on the window's thread as its child.
  explicit SupportTeamListView(QObject* parent = nullptr);
  ~SupportTeamListView() override;

  void getSupportTeamsRequest();
  void getAllItems(QMap<quint64, QStandardItem*>& out);
  void clearList();

 signals:
  void sig_updateSupportTeam();
  void sig_supportTeamChanged();
  void sig_AddLine(QStandardItem* user_line);
  void sig_DelLine(QStandardItem* user_line);

 public slots:
  void slot_onGetSupportTeams(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onNotifyChangeSupportingTeam(QVariant res, int err_no, QString err_msg);
  void slot_audienceModify(qulonglong nUserId);
  void slot_gotAnchorInfo();

 private:
  void insertSupportTeam(QMap<quint64, supportteam> supporters);
  void updateSupporter(supportteam supporter);
  // Empties the supporter map; the item side follows.
  void forgetAll();
  quint64 roomOwner() const;

  RoomAgent* const rooms_;
  const std::shared_ptr<ItemSideLink> items_;  // to the item side (list_item_side.h)
  QMutex mutex_;
  QMap<quint64, supportteam> supporters_;
  QSet<quint64> lined_;  // the supporters with a line (an item on the item side)
};
