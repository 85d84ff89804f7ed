/*
 * Passes each history answer on as a signal, and registers the carried types on construction,
 * because a queued connection cannot copy arguments whose types Qt does not know.
 */
#include "chat_db_handler.h"

#include "chat_history_types.h"

ChatDbHandler::ChatDbHandler(QObject* parent) : IDbHandler(parent) { registerChatHistoryTypes(); }

void ChatDbHandler::onGetMsgCount(const int& msgCount, quint64 id) { emit sig_onGetMsgCount(msgCount, id); }

void ChatDbHandler::onGetMsgList(QList<MessageInfo>& msgList) { emit sig_onGetMsgList(msgList); }

void ChatDbHandler::onGetGrpMsgList(QList<GroupMessageInfo>& grpMsgList) { emit sig_onGetGrpMsgList(grpMsgList); }

void ChatDbHandler::onGetReceivedMsgs(quint64 requestId, QList<MessageInfo>& received) {
  emit sig_onGetReceivedMsgs(requestId, received);
}
