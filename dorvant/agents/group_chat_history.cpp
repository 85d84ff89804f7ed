// The group chat agent's local history: requests queued to the user database's tables on the
// database thread, answers relayed from the database thread back to the agent's signals.
#include "chat_db_handler.h"
#include "db_manager.h"
#include "dorvant/agents/group_chat_agent.h"
#include "thread_check.h"

void GroupChatAgent::connectHistory() {
  connect(this, &GroupChatAgent::getDBMessageCount, this, &GroupChatAgent::slot_getDBMessageCount);
  connect(this, &GroupChatAgent::getDBMessages, this, &GroupChatAgent::slot_getDBMessages);
  connect(this, &GroupChatAgent::addMessageToDatabase, this, &GroupChatAgent::slot_addMessageToDatabase);
  // A signal joined straight to a signal: what history_ emits is emitted again by the agent, with
  // no slot between, so views need to know only the agent.
  connect(history_, &ChatDbHandler::sig_onGetMsgCount, this, &GroupChatAgent::sig_onGetDBMessageCount);
  connect(history_, &ChatDbHandler::sig_onGetGrpMsgList, this, &GroupChatAgent::sig_onGetGrpMsgList);
}

void GroupChatAgent::slot_getDBMessageCount(quint64 groupId) {
  VY_ASSERT_THREAD(thread());
  // The database is opened ahead of each request, so no slot depends on another having run first.
  // history_ goes along as the receiver of the count.
  DBManager::instance()->openUserDB();
  DBManager::instance()->getGroupMsgCount(history_, groupId);
}

void GroupChatAgent::slot_getDBMessages(quint64 groupId, int curPage, int msgCount) {
  VY_ASSERT_THREAD(thread());
  DBManager::instance()->openUserDB();
  // Page and page size are passed on unchanged; the rows come back through history_ as
  // sig_onGetGrpMsgList.
  DBManager::instance()->getGroupMsgList(curPage, msgCount, groupId, history_);
}

void GroupChatAgent::slot_addMessageToDatabase(quint64 groupId, quint64 senderId, QString senderNickName, int msgType,
                                               QString msgContent, QDateTime dateTime) {
  VY_ASSERT_THREAD(thread());
  // Unlike the two queries, an insert names no receiver, so nothing is reported back.
  DBManager::instance()->openUserDB();
  DBManager::instance()->insertGroupMsg(groupId, senderId, senderNickName, msgType, msgContent, dateTime);
}
