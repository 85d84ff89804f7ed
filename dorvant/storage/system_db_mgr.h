// The system database "vySystem.db" in the system database folder: the saved logins, usable
// before anybody has signed in. The manager lives on the database thread; instance(),
// open(), close() and loginRecordTable() may be used from any thread.
#pragma once

#include "db_login_record_table.h"
#include "local_db_mgr.h"

class SystemDbMgr : public LocalDbMgr {
  Q_OBJECT
 public:
  // Created on first use, never destroyed. Every call asks for the database to be opened
  // (which does nothing once it is), so whoever reaches the manager finds it open whenever
  // opening is possible; the open is queued ahead of the caller's later requests.
  static SystemDbMgr* instance();

  // Its operations are queued to the database thread.
  DbLoginRecordTable* loginRecordTable() { return &loginRecordTable_; }

 protected:
  QString databaseFile() const override;
  void attachTables(QSqlDatabase* db) override;

 private:
  SystemDbMgr();

  DbLoginRecordTable loginRecordTable_;
};
