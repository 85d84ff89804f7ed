// The desktop's secret store (its module, as the agent library loads it) when no session bus is
// there (as on a build machine): every operation fails cleanly within its bounded wait, and a
// login is saved without its password, with the caller told.
#include "db_login_record_table.h"
#include "desktop_secret_store.h"
#include "storage_test_support.h"
#include "system_db_mgr.h"

namespace {

class NoSessionBusTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    // Never the developer's own keyring: the bus address leads nowhere.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vy-test-bus");
  }
};

TEST_F(NoSessionBusTest, EveryOperationFailsCleanly) {
  const std::shared_ptr<SecretStore> store = desktopSecretStore();
  EXPECT_FALSE(store->write("account", "secret"));
  QString secret = "untouched";
  EXPECT_EQ(store->read("account", &secret), SecretStore::ReadStatus::Unavailable);
  EXPECT_EQ(secret, "untouched");
  EXPECT_FALSE(store->remove("account"));
}

TEST_F(NoSessionBusTest, LoginIsSavedWithoutItsPasswordAndTheCallerIsTold) {
  DbLoginRecordTable* table = SystemDbMgr::instance()->loginRecordTable();
  QObject receiver;
  QStringList notRemembered;
  QList<QList<LoginRecord>> lists;
  QObject::connect(table, &DbLoginRecordTable::sig_onPasswordNotRemembered, &receiver,
                   [&](const QString& loginId) { notRemembered << loginId; });
  QObject::connect(table, &DbLoginRecordTable::sig_onGetLoginRecords, &receiver,
                   [&](const QList<LoginRecord>& list) { lists << list; });

  table->insertLoginRecord("frank", "Frank-Pw-123", true, false, "img", 12);
  table->getLoginRecords();
  ASSERT_TRUE(waitUntil([&] { return !lists.isEmpty(); }));
  ASSERT_EQ(lists[0].size(), 1);
  EXPECT_EQ(lists[0][0].loginId, "frank");
  EXPECT_EQ(lists[0][0].password, "");
  EXPECT_EQ(notRemembered, QStringList({"frank"}));
  EXPECT_FALSE(databaseFilesContain(systemDbFile(), "Frank-Pw-123"));
}

}  // namespace
