/*
 * Stores one-to-one messages and answers requests for them. Each queue method wraps its arguments
 * in a lambda that runs later on the database thread, where a private method does the work and the
 * handler is called. Inserts and pages use the base class's kept statements, while receivedSince
 * prepares a query of its own on each call.
 */
#include "db_chat_msg.h"

#include <QSqlQuery>

#include "agent_thread_mgr.h"
#include "sql_values.h"
#include "thread_check.h"

// messageSeq is missing from the row columns because SQLite fills in an integer primary key
// itself. The order of the row columns is a contract: insertMsg passes its values in it and
// getMsgList reads by position, so a change here needs the same change in both.
DBChatMsg::DBChatMsg()
    : ChatHistoryTable(QStringLiteral("chatTable"), QStringLiteral("friendID"),
                       QStringLiteral("messageSeq integer PRIMARY KEY UNIQUE NOT NULL, friendID int, "
                                      "friendName nvarchar, sendOrRecv char, type int, content ntext, "
                                      "thenTime datetime"),
                       {QStringLiteral("friendID"), QStringLiteral("friendName"), QStringLiteral("sendOrRecv"),
                        QStringLiteral("type"), QStringLiteral("content"), QStringLiteral("thenTime")}) {}

void DBChatMsg::queueInsert(quint64 friendUserID, const QString& friendNickname, bool isSendMsg, int msgType,
                            const QString& msgContent, const QDateTime& dateTime) {
  // Captures by value, because the caller's strings and date may be gone when the request runs.
  queueRequest([=] { insertMsg(friendUserID, friendNickname, isSendMsg, msgType, msgContent, dateTime); });
}

void DBChatMsg::queuePage(int curPage, int msgCount, quint64 frindUserID, IDbHandler* handleAddr) {
  // The handler is captured as a bare pointer, so it must outlive the queued request.
  queueRequest([=] { getMsgList(curPage, msgCount, frindUserID, handleAddr); });
}

void DBChatMsg::queueReceivedSince(quint64 friendUserID, const QDateTime& since, quint64 requestId,
                                   IDbHandler* handleAddr) {
  queueRequest([=] {
    QList<MessageInfo> received = receivedSince(friendUserID, since);
    if (handleAddr) handleAddr->onGetReceivedMsgs(requestId, received);
  });
}

void DBChatMsg::insertMsg(quint64 friendUserID, const QString& friendNickname, bool isSendMsg, int msgType,
                          const QString& msgContent, const QDateTime& dateTime) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  // The id is passed twice: the first selects the cached count to raise, the second is the value
  // of the friendID column.
  insertRow(friendUserID, idToInteger(friendUserID), friendNickname, flagToColumn(isSendMsg), msgType, msgContent,
            timeToColumn(dateTime));
}

void DBChatMsg::getMsgList(int curPage, int msgCount, quint64 frindUserID, IDbHandler* handleAddr) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  QList<MessageInfo> page = readPage<MessageInfo>(curPage, msgCount, frindUserID, [](const SqliteStatement& row) {
    MessageInfo message;
    // Columns are read from 0, while insertRow binds parameters from 1, so friendID is column 0
    // here and parameter 1 there.
    message.friendID = idFromInteger(row.integer(0));
    message.friendName = row.text(1);
    // Any text other than the one for true reads as a received message.
    message.sendOrRecv = row.textEquals(2, flagText(true));
    message.type = static_cast<int>(row.integer(3));
    message.content = row.text(4);
    message.thenTime = timeFromColumn(row.text(5));
    return message;
  });
  if (handleAddr) handleAddr->onGetMsgList(page);
}

QList<MessageInfo> DBChatMsg::receivedSince(quint64 friendUserID, const QDateTime& since) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  QList<MessageInfo> received;
  QSqlDatabase* db = openDatabase();
  if (!db) return received;
  QSqlQuery query(*db);
  // Times are texts that sort as the times do.
  if (!prepare(query,
               QStringLiteral("SELECT type, content, thenTime FROM %1 WHERE friendID = ? AND sendOrRecv = ? "
                              "AND thenTime >= ? ORDER BY messageSeq")
                   .arg(tableName()),
               "received"))
    return received;
  // Bound in the order of the marks. The false flag selects received messages, as insertMsg stores
  // the same flag for isSendMsg false.
  query.addBindValue(idToColumn(friendUserID));
  query.addBindValue(flagToColumn(false));
  query.addBindValue(timeToColumn(since));
  if (!run(query, "received")) return received;
  while (query.next()) {
    MessageInfo message;
    // Taken from the argument, since the WHERE clause already fixes the friend and the query does
    // not select that column.
    message.friendID = friendUserID;
    message.type = query.value(0).toInt();
    message.content = query.value(1).toString();
    message.thenTime = timeFromColumn(query.value(2));
    received.append(message);
  }
  return received;
}
