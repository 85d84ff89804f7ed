// The user database "user.db" in the signed-in user's database folder: one-to-one and group
// chat history. The manager lives on the database thread; instance(), open(), close() and
// the table getters may be used from any thread.
#pragma once

#include "db_chat_msg.h"
#include "db_group_chat_msg.h"
#include "insert_batch.h"
#include "local_db_mgr.h"

class UserDbMgr : public LocalDbMgr {
  Q_OBJECT
 public:
  // Created on first use, never destroyed. Does not open the database.
  static UserDbMgr* instance();

  // The table objects; their request signals are queued to the database thread.
  DBChatMsg* chatTable() { return &chatTable_; }
  DBGroupChatMsg* groupChatTable() { return &groupChatTable_; }

 protected:
  QString databaseFile() const override;
  void attachTables(QSqlDatabase* db) override;
  void beforeClose() override;

 private:
  UserDbMgr();

  InsertBatch batch_;
  DBChatMsg chatTable_;
  DBGroupChatMsg groupChatTable_;
};
