// The door through which the agents reach the local databases. Any thread (the chat agents
// call it on the agent thread): it opens the databases on demand and queues every chat
// history request to the table objects on the database thread, so one caller's requests
// run in the order it made them. Counts and pages come back through the caller's
// IDbHandler, called on the database thread.
#pragma once

#include <QDateTime>
#include <QString>

class IDbHandler;
class SystemDbMgr;

class DBManager {
 public:
  static DBManager* instance();

  // The system database manager, with the database asked to open.
  SystemDbMgr* getSystemDB();
  void closeSystemDB();

  // Opens the signed-in user's database unless it has been opened; callers ask before each
  // chat-history request. A database that cannot be opened answers counts with 0 and pages
  // empty, and drops inserts.
  void openUserDB();
  void closeUserDB();

  void insertChatMsg(quint64 friendId, const QString& friendName, bool sent, int kind, const QString& content,
                     const QDateTime& time);
  void getChatMsgCount(IDbHandler* handler, quint64 friendId);
  void getChatMsgList(int page, int pageSize, quint64 friendId, IDbHandler* handler);
  // The messages received from the friend stored with a time of `since` or later, answered
  // through handler->onGetReceivedMsgs with `requestId`.
  void getReceivedChatMsgsSince(quint64 friendId, const QDateTime& since, quint64 requestId, IDbHandler* handler);

  void insertGroupMsg(quint64 groupId, quint64 senderId, const QString& senderName, int kind, const QString& content,
                      const QDateTime& time);
  void getGroupMsgCount(IDbHandler* handler, quint64 groupId);
  void getGroupMsgList(int page, int pageSize, quint64 groupId, IDbHandler* handler);

 private:
  DBManager() = default;
};
