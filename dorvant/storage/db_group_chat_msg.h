// The group history table "groupChatTable". Lives on the database thread; its request
// signals may be emitted from any thread and are queued there, so requests run one at a
// time in the order each thread made them.
#pragma once

#include <QDateTime>

#include "chat_history_table.h"
#include "idb_handler.h"

class DBGroupChatMsg : public ChatHistoryTable {
  Q_OBJECT
 public:
  DBGroupChatMsg();

 signals:
  void sig_insertMsg(quint64 groupId, quint64 userId, QString userNickName, int msgType, QString msgContent,
                     QDateTime dateTime);
  void sig_getMsgList(int curPage, int msgCount, quint64 groupId, IDbHandler* handleAddr);

 private slots:
  // Database thread.
  void insertMsg(quint64 groupId, quint64 userId, const QString& userNickName, int msgType, const QString& msgContent,
                 const QDateTime& dateTime);
  void getMsgList(int curPage, int msgCount, quint64 groupId, IDbHandler* handleAddr);
};
