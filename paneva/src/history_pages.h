// Pages of stored messages, routed to the view that asked. The database answers pages in the
// order they were asked, and a page names its friend or group only in its rows: an empty page
// names nobody. Every page request of the chat views goes through here, so a page with rows
// goes to the views of its rows' id and an empty one to the views of the oldest request still
// waiting (none waiting: it goes nowhere). UI thread.
#pragma once

#include "dorvant/records/chat_history_records.h"

#include <QList>
#include <QObject>

class HistoryPages : public QObject {
  Q_OBJECT
 public:
  static HistoryPages* instance();

  void askFriendPage(quint64 friendId, int page, int count);
  void askGroupPage(quint64 groupId, int page, int count);

 signals:
  void sig_friendPage(quint64 friendId, QList<MessageInfo> page);
  void sig_groupPage(quint64 groupId, QList<GroupMessageInfo> page);

 private slots:
  void slot_friendPage(QList<MessageInfo> page);
  void slot_groupPage(QList<GroupMessageInfo> page);

 private:
  HistoryPages();
  // The id a page answers (its rows', else the oldest waiting request's), taken off the
  // waiting list; false when nobody waits for an empty page.
  static bool answered(QList<quint64>& waiting, bool empty, quint64 rowsId, quint64& id);

  QList<quint64> waitingFriends_;
  QList<quint64> waitingGroups_;
};
