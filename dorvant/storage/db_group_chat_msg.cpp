/*
 * Stores group chat messages in one SQLite table and reads them back a page at a time. The queue
 * methods may be called off the database thread: they wrap their arguments in a closure, and
 * insertMsg or getMsgList does the work later on that thread. The generic row and paging work is
 * left to the base class, while ids and times pass through paired converters on the way in and
 * out.
 */
#include "db_group_chat_msg.h"

#include "agent_thread_mgr.h"
#include "sql_values.h"
#include "thread_check.h"

// The six names listed last share their order with the six values insertMsg passes and the column
// indexes getMsgList reads, so a change to one needs the others. messageSeq is not among them,
// because SQLite numbers an integer primary key by itself.
DBGroupChatMsg::DBGroupChatMsg()
    : ChatHistoryTable(QStringLiteral("groupChatTable"), QStringLiteral("groupID"),
                       QStringLiteral("messageSeq integer PRIMARY KEY UNIQUE NOT NULL, groupID int, userID int, "
                                      "userName nvarchar, type int, content ntext, thenTime datetime"),
                       {QStringLiteral("groupID"), QStringLiteral("userID"), QStringLiteral("userName"),
                        QStringLiteral("type"), QStringLiteral("content"), QStringLiteral("thenTime")}) {}

void DBGroupChatMsg::queueInsert(quint64 groupId, quint64 userId, const QString& userNickName, int msgType,
                                 const QString& msgContent, const QDateTime& dateTime) {
  // Captured by value, since the caller's strings may be gone when the request runs.
  queueRequest([=] { insertMsg(groupId, userId, userNickName, msgType, msgContent, dateTime); });
}

void DBGroupChatMsg::queuePage(int curPage, int msgCount, quint64 groupId, IDbHandler* handleAddr) {
  queueRequest([=] { getMsgList(curPage, msgCount, groupId, handleAddr); });
}

void DBGroupChatMsg::insertMsg(quint64 groupId, quint64 userId, const QString& userNickName, int msgType,
                               const QString& msgContent, const QDateTime& dateTime) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  insertRow(groupId, idToInteger(groupId), idToInteger(userId), userNickName, msgType, msgContent,
            timeToColumn(dateTime));
}

void DBGroupChatMsg::getMsgList(int curPage, int msgCount, quint64 groupId, IDbHandler* handleAddr) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  QList<GroupMessageInfo> page =
      readPage<GroupMessageInfo>(curPage, msgCount, groupId, [groupId](const SqliteStatement& row) {
        GroupMessageInfo message;
        message.groupID = groupId;
        message.userID = idFromInteger(row.integer(1));
        message.userName = row.text(2);
        message.type = static_cast<int>(row.integer(3));
        message.content = row.text(4);
        message.thenTime = timeFromColumn(row.text(5));
        return message;
      });
  if (handleAddr) handleAddr->onGetGrpMsgList(page);
}
