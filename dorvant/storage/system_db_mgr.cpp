/*
 * Gives the shared manager its connection name, file and login table, and asks for an open on each
 * access, so a failed open is retried.
 */
#include "system_db_mgr.h"

#include "gearbin/file_path_mgr.h"

SystemDbMgr* SystemDbMgr::instance() {
  static SystemDbMgr* const mgr = new SystemDbMgr;
  mgr->open();
  return mgr;
}

SystemDbMgr::SystemDbMgr() : LocalDbMgr(QStringLiteral("systemDbConnectName")) {}

QString SystemDbMgr::databaseFile() const {
  return FilePathMgr::instance()->getSystemDBPath() + QStringLiteral("vySystem.db");
}

void SystemDbMgr::attachTables(QSqlDatabase* db) { loginRecordTable_.setDatabase(db); }
