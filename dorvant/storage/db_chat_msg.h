// The one-to-one history table "chatTable". Lives on the database thread; its requests may
// be made from any thread and are queued there, so requests run one at a time in the order
// each thread made them.
#pragma once

#include <QDateTime>

#include "chat_history_table.h"
#include "idb_handler.h"

class DBChatMsg : public ChatHistoryTable {
  Q_OBJECT
 public:
  DBChatMsg();

  // Any thread.
  void queueInsert(quint64 friendUserID, const QString& friendNickname, bool isSendMsg, int msgType,
                   const QString& msgContent, const QDateTime& dateTime);
  void queuePage(int curPage, int msgCount, quint64 frindUserID, IDbHandler* handleAddr);
  // The messages received from the friend that are stored with a time of `since` or later
  // (every column but the friend's name), answered through handleAddr->onGetReceivedMsgs with
  // `requestId`; empty when the statement fails.
  void queueReceivedSince(quint64 friendUserID, const QDateTime& since, quint64 requestId, IDbHandler* handleAddr);

 private:
  // Database thread.
  void insertMsg(quint64 friendUserID, const QString& friendNickname, bool isSendMsg, int msgType,
                 const QString& msgContent, const QDateTime& dateTime);
  void getMsgList(int curPage, int msgCount, quint64 frindUserID, IDbHandler* handleAddr);
  QList<MessageInfo> receivedSince(quint64 friendUserID, const QDateTime& since);
};
