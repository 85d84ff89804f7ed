#include "db_group_chat_msg.h"

#include "agent_thread_mgr.h"
#include "sql_values.h"
#include "thread_check.h"

DBGroupChatMsg::DBGroupChatMsg()
    : ChatHistoryTable(QStringLiteral("groupChatTable"), QStringLiteral("groupID"),
                       QStringLiteral("messageSeq integer PRIMARY KEY UNIQUE NOT NULL, groupID int, userID int, "
                                      "userName nvarchar, type int, content ntext, thenTime datetime"),
                       {QStringLiteral("groupID"), QStringLiteral("userID"), QStringLiteral("userName"),
                        QStringLiteral("type"), QStringLiteral("content"), QStringLiteral("thenTime")}) {}

void DBGroupChatMsg::queueInsert(quint64 groupId, quint64 userId, const QString& userNickName, int msgType,
                                 const QString& msgContent, const QDateTime& dateTime) {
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
  QList<GroupMessageInfo> page;
  forEachPageRow(curPage, msgCount, groupId, [&page, groupId](const QSqlRecord& row) {
    GroupMessageInfo message;
    message.groupID = groupId;
    message.userID = idFromColumn(row.value(1));
    message.userName = row.value(2).toString();
    message.type = row.value(3).toInt();
    message.content = row.value(4).toString();
    message.thenTime = timeFromColumn(row.value(5));
    page.append(message);
  });
  if (handleAddr) handleAddr->onGetGrpMsgList(page);
}
