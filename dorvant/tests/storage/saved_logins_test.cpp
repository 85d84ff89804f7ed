// Saved logins through the system database manager, with passwords in a fake secret store.
#include <memory>

#include "db_login_record_table.h"
#include "storage_test_support.h"
#include "system_db_mgr.h"

namespace {

// Drives the saved-login table and compares three views of it: the records it answers with, the
// secrets in the fake store and the bytes of the database file. Answers arrive as signals
// collected in lists, and records() doubles as the point where all earlier requests are done. The
// secret store is handed over on the first call of table(), so a test that plants rows or swaps
// the store does so before that. This statement creates the table for tests that need rows in the
// file before the manager opens it.
const char* const kCreateLoginTable =
    "CREATE TABLE loginRecord (loginId nvarchar PRIMARY KEY, password nvarchar, isRemeberPWD char, "
    "isAutoLogin char, userImage nvarchar, userId int);";

class SavedLoginsTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    store_ = std::make_shared<FakeSecretStore>();
  }

  // Reaches the table the way the login agent does, which opens the database first.
  DbLoginRecordTable* table() {
    DbLoginRecordTable* table = SystemDbMgr::instance()->loginRecordTable();
    // Connecting again on each call would deliver every answer several times.
    if (!connected_) {
      connected_ = true;
      // Happens once per test: assigning store_ after the first table() call would leave the login
      // table with the old store.
      table->setSecretStore(store_);
      QObject::connect(table, &DbLoginRecordTable::sig_onGetLoginRecords, &receiver_,
                       [this](const QList<LoginRecord>& list) { lists_.append(list); });
      QObject::connect(table, &DbLoginRecordTable::sig_onGetAutoLoginSet, &receiver_,
                       [this](bool autoLogin) { autoLoginAnswers_.append(autoLogin); });
      QObject::connect(table, &DbLoginRecordTable::sig_onPasswordNotRemembered, &receiver_,
                       [this](const QString& loginId) { notRemembered_.append(loginId); });
    }
    return table;
  }

  // Every answer to requests made before it has arrived once this returns.
  QList<LoginRecord> records() {
    // Index at which the coming answer will land, which keeps it apart from lists fetched earlier
    // in the same test.
    const int before = lists_.size();
    table()->getLoginRecords();
    EXPECT_TRUE(waitUntil([&] { return lists_.size() > before; }));
    return lists_.value(before);
  }
  static QStringList idsOf(const QList<LoginRecord>& list) {
    QStringList ids;
    for (const LoginRecord& record : list) ids << record.loginId;
    return ids;
  }
  // Asks the file itself through a connection of its own. SQLite's typeof() tells how the value is
  // held: a password written as plain text would show as "text".
  QString storedType(const QString& loginId) {
    RawDb raw(systemDbFile());
    return raw.scalar(
        QString("SELECT typeof(password) FROM loginRecord WHERE loginId = '%1'").arg(loginId).toUtf8().constData());
  }

  std::shared_ptr<FakeSecretStore> store_;
  QObject receiver_;
  bool connected_ = false;
  QList<QList<LoginRecord>> lists_;
  QList<bool> autoLoginAnswers_;
  QStringList notRemembered_;
};

TEST_F(SavedLoginsTest, StoringALoginAgainReplacesItAndMovesItLast) {
  table()->insertLoginRecord("alice", "pw-a", true, false, "img-a", 1);
  table()->insertLoginRecord("bob", "pw-b", false, false, "img-b", 2);
  table()->insertLoginRecord("alice", "pw-a2", true, true, "img-a2", 1);
  // Deleting an unknown login changes nothing and disturbs no other row.
  table()->deleteLoginRecord("nobody");

  const QList<LoginRecord> list = records();
  // Alice was stored first, but storing her again puts her behind bob.
  ASSERT_EQ(idsOf(list), QStringList({"bob", "alice"}));
  EXPECT_EQ(list[1].password, "pw-a2");
  EXPECT_TRUE(list[1].isRemeberPWD);
  EXPECT_TRUE(list[1].isAutoLogin);
  EXPECT_EQ(list[1].userImage, "img-a2");
  EXPECT_EQ(list[1].userId, 1u);
  // Bob's password was passed in but not to be remembered, so it is dropped.
  EXPECT_EQ(list[0].password, "");

  table()->deleteLoginRecord("alice");
  EXPECT_EQ(idsOf(records()), QStringList({"bob"}));
  // Alice's secret goes with her row, and bob never had one.
  EXPECT_TRUE(store_->secrets().isEmpty());
}

TEST_F(SavedLoginsTest, RememberedPasswordsLiveOnlyInTheSecretStore) {
  const QString password = "it's a \"pass\\word\" \xf0\x9f\x94\x91 ZqX81";
  // The user id is 4294967301, beyond 32 bits, and has to come back whole although the column is
  // declared int.
  table()->insertLoginRecord("carol@example.com", password, true, true, "img", (1ULL << 32) + 5);
  table()->insertLoginRecord("dave", "Unremembered-Pw-77", false, false, "img", 9);

  const QList<LoginRecord> list = records();
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].password, password);
  EXPECT_EQ(list[0].userId, (1ULL << 32) + 5);
  EXPECT_EQ(list[1].password, "");
  EXPECT_EQ(store_->secrets(), (QMap<QString, QString>{{"carol@example.com", password}}));
  EXPECT_EQ(storedType("carol@example.com"), "blob");
  // Searches the raw files, so a clear copy left anywhere in them would be found, not just one in
  // the row.
  EXPECT_FALSE(databaseFilesContain(systemDbFile(), password));
  EXPECT_FALSE(databaseFilesContain(systemDbFile(), "Unremembered-Pw-77"));

  // Switching "remember" off forgets the password in the store as well.
  table()->insertLoginRecord("carol@example.com", password, false, false, "img", (1ULL << 32) + 5);
  // Carol is the last record because storing her again moved her there.
  EXPECT_EQ(records().last().password, "");
  EXPECT_TRUE(store_->secrets().isEmpty());
  // Not remembering by choice is no failure, so nothing is reported.
  EXPECT_TRUE(notRemembered_.isEmpty());
}

// The login stays, as not remembered: the next login window shows the boxes unticked and tells
// nothing until the user asks to remember the password again.
TEST_F(SavedLoginsTest, UnreachableSecretStoreKeepsTheAccountWithoutItsPasswordAndNotRemembered) {
  store_->setReachable(false);
  table()->insertLoginRecord("erin", "Erin-Secret-42", true, true, "img", 11);

  const QList<LoginRecord> list = records();
  ASSERT_EQ(idsOf(list), QStringList({"erin"}));
  EXPECT_EQ(list[0].password, "");
  // Both flags were passed as true. Without a stored password neither can be honoured, so
  // automatic login is switched off as well.
  EXPECT_FALSE(list[0].isRemeberPWD);
  EXPECT_FALSE(list[0].isAutoLogin);
  EXPECT_EQ(list[0].userImage, "img");
  EXPECT_EQ(list[0].userId, 11u);
  EXPECT_EQ(notRemembered_, QStringList({"erin"}));
  EXPECT_FALSE(databaseFilesContain(systemDbFile(), "Erin-Secret-42"));
}

TEST_F(SavedLoginsTest, ClearPasswordsOfAnEarlierVersionAreReadOnceAndStoredProtected) {
  {
    // The block closes this connection before the manager opens the same file.
    RawDb raw(systemDbFile());
    raw.exec(kCreateLoginTable);
    raw.exec(
        "INSERT INTO loginRecord VALUES ('old', 'Old-Clear-Pw-31', '1', '1', 'img', 42);"
        "INSERT INTO loginRecord VALUES ('unflagged', 'Unflagged-Pw-17', '0', '0', 'img', 43);"
        "INSERT INTO loginRecord VALUES ('blocked', 'Blocked-Pw-99', '1', '0', 'img', 44);");
    // A login the earlier version deleted: its clear password stays in the file's free space.
    raw.exec(
        "PRAGMA secure_delete=OFF;"
        "INSERT INTO loginRecord VALUES ('gone', 'Gone-Clear-Pw-58', '1', '0', printf('%.600c', 'i'), 41);"
        "DELETE FROM loginRecord WHERE loginId = 'gone';");
  }
  // Makes sure the deleted password really is in the file. Otherwise its absence further down
  // would prove nothing.
  ASSERT_TRUE(databaseFilesContain(systemDbFile(), "Gone-Clear-Pw-58"));
  // The store takes the first password, then becomes unreachable for the third.
  struct FlakyStore : FakeSecretStore {
    bool write(const QString& key, const QString& secret) override {
      return key != "blocked" && FakeSecretStore::write(key, secret);
    }
  };
  // Swapped in before the first table() call, which passes the store on.
  store_ = std::make_shared<FlakyStore>();

  // This first read also converts the old rows: "old" moves to the secret store, "unflagged" loses
  // its password, and "blocked" cannot be moved.
  const QList<LoginRecord> first = records();
  ASSERT_EQ(idsOf(first), QStringList({"old", "unflagged", "blocked"}));
  EXPECT_EQ(first[0].password, "Old-Clear-Pw-31");
  EXPECT_TRUE(first[0].isRemeberPWD);
  EXPECT_TRUE(first[0].isAutoLogin);
  // The row was flagged as not remembered, so its clear password is not handed out even once.
  EXPECT_EQ(first[1].password, "");
  // Delivered this once for the sign-in, as not remembered from now on.
  EXPECT_EQ(first[2].password, "Blocked-Pw-99");
  EXPECT_FALSE(first[2].isRemeberPWD);
  EXPECT_EQ(notRemembered_, QStringList({"blocked"}));
  EXPECT_EQ(store_->secrets(), (QMap<QString, QString>{{"old", "Old-Clear-Pw-31"}}));
  // Covers the deleted login too: clearing the live rows alone would leave its password in the
  // file's free space.
  for (const char* clear : {"Old-Clear-Pw-31", "Unflagged-Pw-17", "Blocked-Pw-99", "Gone-Clear-Pw-58"})
    EXPECT_FALSE(databaseFilesContain(systemDbFile(), clear)) << clear;

  const QList<LoginRecord> second = records();
  EXPECT_EQ(idsOf(second), idsOf(first));
  EXPECT_EQ(second[0].password, "Old-Clear-Pw-31");
  // The clear copy is gone from the file and the store never took it, so nothing is left to
  // deliver.
  EXPECT_EQ(second[2].password, "");
  EXPECT_FALSE(second[2].isRemeberPWD);
  EXPECT_EQ(notRemembered_, QStringList({"blocked"})) << "told once";
  EXPECT_EQ(second[0].userId, 42u);
}

TEST_F(SavedLoginsTest, AutoLoginRewriteKeepsPasswordsAndOrder) {
  table()->insertLoginRecord("first", "pw-1", true, false, "img-1", 7);
  table()->insertLoginRecord("other", "pw-o", true, false, "img-o", 8);
  table()->insertLoginRecord("second", "", false, false, "img-2", 7);
  // User 7 has two logins with another user's between them. Both are rewritten and so move behind
  // "other", keeping their own order.
  table()->updateAutoLoginSet(true, 7);
  table()->updateUserImage("new-img", 7);
  // No login belongs to user 99, so no row changes.
  table()->updateUserImage("unused", 99);

  const QList<LoginRecord> list = records();
  ASSERT_EQ(idsOf(list), QStringList({"other", "first", "second"}));
  EXPECT_EQ(list[1].password, "pw-1");
  EXPECT_TRUE(list[1].isRemeberPWD);
  EXPECT_TRUE(list[1].isAutoLogin);
  EXPECT_EQ(list[1].userImage, "new-img");
  EXPECT_EQ(list[2].password, "");
  EXPECT_FALSE(list[2].isRemeberPWD);
  // Automatic login is set for all logins of the user, even this one without a remembered
  // password.
  EXPECT_TRUE(list[2].isAutoLogin);
  EXPECT_EQ(list[0].password, "pw-o");
  EXPECT_FALSE(list[0].isAutoLogin);
  EXPECT_EQ(list[0].userImage, "img-o");
}

TEST_F(SavedLoginsTest, AutoLoginReadAnswersWithTheFirstRowOnly) {
  table()->getAutoLoginSet(7);  // no rows: no answer
  table()->insertLoginRecord("first", "", false, true, "", 7);
  table()->insertLoginRecord("second", "", false, false, "", 7);
  table()->getAutoLoginSet(7);
  // Called only to wait: once its answer is in, those of the earlier requests are in as well.
  records();
  // Two rows match the second request, with true and false, but only the first row's value is
  // sent. The request made before any row existed adds nothing.
  EXPECT_EQ(autoLoginAnswers_, QList<bool>({true}));
}

TEST_F(SavedLoginsTest, EachOperationIsStoredWholeOrNotAtAll) {
  {
    // Rows and trigger are planted before the manager opens the file. The "refused" row is
    // inserted before the trigger exists, or it would be rejected itself.
    RawDb raw(systemDbFile());
    raw.exec(kCreateLoginTable);
    raw.exec(
        "INSERT INTO loginRecord VALUES ('plain', '', '0', '0', 'img', 7);"
        "INSERT INTO loginRecord VALUES ('refused', '', '0', '0', 'img', 7);"
        "INSERT INTO loginRecord VALUES ('last', '', '0', '0', 'img', 8);");
    // Stands in for a write that fails half-way (disk full, crash): the second statement
    // of a store is refused.
    raw.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON loginRecord WHEN NEW.loginId = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  // Storing an existing login removes its row and inserts a new one. The insert is refused, so the
  // removal has to be undone or the login would vanish.
  table()->insertLoginRecord("refused", "", false, true, "img", 7);
  // Rewrites "plain" successfully and then fails on "refused", which must take back the change to
  // "plain" too.
  table()->updateAutoLoginSet(true, 7);
  table()->insertLoginRecord("refused", "Refused-Pw-5", true, true, "img", 7);

  const QList<LoginRecord> list = records();
  // The old order shows that the rewrite was undone: had "plain" stayed rewritten, it would stand
  // behind "last".
  ASSERT_EQ(idsOf(list), QStringList({"plain", "refused", "last"}));
  EXPECT_FALSE(list[0].isAutoLogin);
  EXPECT_FALSE(list[1].isAutoLogin);
  // The password of a login that was not stored is not kept either.
  EXPECT_TRUE(store_->secrets().isEmpty());
}

TEST_F(SavedLoginsTest, ClosedDatabaseAnswersEmptyAndIgnoresWrites) {
  table()->insertLoginRecord("kept", "", false, true, "", 7);
  // Shows that the row was stored, so the empty answer after the close is not due to an empty
  // table.
  ASSERT_EQ(records().size(), 1);
  SystemDbMgr::instance()->close();
  table()->insertLoginRecord("lost", "", false, true, "", 7);
  table()->getAutoLoginSet(7);
  // A closed database still answers with an empty list; silence would fail the wait inside
  // records().
  EXPECT_TRUE(records().isEmpty());
  // Checked after records(), so a late answer would already have arrived. As with no rows, the
  // request simply gets none.
  EXPECT_TRUE(autoLoginAnswers_.isEmpty());
}

}  // namespace
