#include "user_db_mgr.h"

#include "gearbin/file_path_mgr.h"

UserDbMgr* UserDbMgr::instance() {
  static UserDbMgr* const mgr = new UserDbMgr;
  return mgr;
}

UserDbMgr::UserDbMgr() : LocalDbMgr(QStringLiteral("userDb")) {}

QString UserDbMgr::databaseFile() const { return FilePathMgr::instance()->getUserDBPath() + QStringLiteral("user.db"); }

void UserDbMgr::attachTables(QSqlDatabase* db) {
  batch_.setDatabase(db);
  // Both tables insert through the one batch, so its rollback makes both forget their counts.
  batch_.setOnRolledBack([this] {
    chatTable_.forgetCounts();
    groupChatTable_.forgetCounts();
  });
  chatTable_.setDatabase(db, &batch_);
  groupChatTable_.setDatabase(db, &batch_);
}

void UserDbMgr::beforeClose() {
  // The batch is committed while the connection is still open; then the tables release their
  // statements, which would otherwise hold it open.
  batch_.commit();
  chatTable_.releaseStatements();
  groupChatTable_.releaseStatements();
}
