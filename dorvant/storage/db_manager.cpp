/*
 * Gives callers one entry point to the system and user databases and keeps no state of its own.
 * Each call is passed on to one of two singleton managers; history requests go on to the queue of
 * the direct or the group chat table. Callers open the user database first, and results arrive
 * later through the handler they pass.
 */
#include "db_manager.h"

#include "system_db_mgr.h"
#include "user_db_mgr.h"

DBManager* DBManager::instance() {
  // C++ initialises a local static once even when several threads get here together, which matters
  // because callers may be on any thread.
  static DBManager manager;
  return &manager;
}

SystemDbMgr* DBManager::getSystemDB() { return SystemDbMgr::instance(); }

void DBManager::closeSystemDB() { SystemDbMgr::instance()->close(); }

void DBManager::openUserDB() { UserDbMgr::instance()->open(); }

void DBManager::closeUserDB() { UserDbMgr::instance()->close(); }

void DBManager::insertChatMsg(quint64 friendId, const QString& friendName, bool sent, int kind, const QString& content,
                              const QDateTime& time) {
  UserDbMgr::instance()->chatTable()->queueInsert(friendId, friendName, sent, kind, content, time);
}

void DBManager::getChatMsgCount(IDbHandler* handler, quint64 friendId) {
  UserDbMgr::instance()->chatTable()->queueCount(handler, friendId);
}

void DBManager::getChatMsgList(int page, int pageSize, quint64 friendId, IDbHandler* handler) {
  UserDbMgr::instance()->chatTable()->queuePage(page, pageSize, friendId, handler);
}

void DBManager::getReceivedChatMsgsSince(quint64 friendId, const QDateTime& since, quint64 requestId,
                                         IDbHandler* handler) {
  // The request id travels with the query, so a caller with several open can match each answer.
  UserDbMgr::instance()->chatTable()->queueReceivedSince(friendId, since, requestId, handler);
}

void DBManager::insertGroupMsg(quint64 groupId, quint64 senderId, const QString& senderName, int kind,
                               const QString& content, const QDateTime& time) {
  UserDbMgr::instance()->groupChatTable()->queueInsert(groupId, senderId, senderName, kind, content, time);
}

void DBManager::getGroupMsgCount(IDbHandler* handler, quint64 groupId) {
  UserDbMgr::instance()->groupChatTable()->queueCount(handler, groupId);
}

void DBManager::getGroupMsgList(int page, int pageSize, quint64 groupId, IDbHandler* handler) {
  UserDbMgr::instance()->groupChatTable()->queuePage(page, pageSize, groupId, handler);
}
