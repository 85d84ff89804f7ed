/*
 * Saves, lists and deletes remembered logins, keeping the passwords themselves in a secret store.
 * The public operations only emit request signals, and the slots connected in the constructor do
 * the work on the database thread. What a row's password column holds (nothing, the marker or old
 * clear text) decides how it is read and whether a secret has to be removed with it. Inserting and
 * deleting commit the row first and touch the secret store afterwards, while listing moves old
 * clear passwords into the store inside its own transaction.
 */
#include "db_login_record_table.h"

#include <QSqlQuery>

#include "agent_thread_mgr.h"
#include "desktop_secret_store.h"
#include "sql_transaction.h"
#include "sql_values.h"
#include "thread_check.h"

namespace {

// The "password" column of a row whose password is in the secret store. Stored as a BLOB:
// passwords were only ever stored as text, so no clear password can look like it.
QVariant secretStoreMarker() { return QVariant(QByteArray("secret-store")); }
// The "password" column of a row without a remembered password.
QVariant noPassword() { return QVariant(QStringLiteral("")); }

// readRows picks these by position, 0 to 6, so a column added or moved here must be changed there
// too. typeof(password) reports the storage class, which is how the BLOB marker is told from text.
const char* const kRowColumns = "loginId, password, typeof(password), isRemeberPWD, isAutoLogin, userImage, userId";

}  // namespace

DbLoginRecordTable::DbLoginRecordTable() : DbBaseTable(QStringLiteral("loginRecord")) {
  // Qt copies the arguments of a queued signal by their registered type, so without these a record
  // list could not be delivered to a receiver on another thread.
  qRegisterMetaType<LoginRecord>("LoginRecord");
  qRegisterMetaType<QList<LoginRecord>>("QList<LoginRecord>");
  // These are automatic connections: a request made on another thread is queued, whereas one made
  // on the database thread runs its slot before the emit returns.
  connect(this, &DbLoginRecordTable::sig_insertLoginRecord, this, &DbLoginRecordTable::slot_insertLoginRecord);
  connect(this, &DbLoginRecordTable::sig_deleteLoginRecord, this, &DbLoginRecordTable::slot_deleteLoginRecord);
  connect(this, &DbLoginRecordTable::sig_getLoginRecords, this, &DbLoginRecordTable::slot_getLoginRecords);
  connect(this, &DbLoginRecordTable::sig_getAutoLoginSet, this, &DbLoginRecordTable::slot_getAutoLoginSet);
  connect(this, &DbLoginRecordTable::sig_updateAutoLoginSet, this, &DbLoginRecordTable::slot_updateAutoLoginSet);
  connect(this, &DbLoginRecordTable::sig_updateUserImage, this, &DbLoginRecordTable::slot_updateUserImage);
}

void DbLoginRecordTable::setDatabase(QSqlDatabase* db) {
  setConnection(db);
  // The primary key allows one row per login id, but several rows may share a userId. As the key
  // is text, the table also keeps its separate rowid, which readRows sorts by.
  createTableWithIndex(QStringLiteral("loginId nvarchar PRIMARY KEY, password nvarchar, isRemeberPWD char, "
                                      "isAutoLogin char, userImage nvarchar, userId int"),
                       QStringLiteral("loginId"));
}

void DbLoginRecordTable::setSecretStore(std::shared_ptr<SecretStore> store) {
  QMutexLocker lock(&storeMutex_);
  store_ = std::move(store);
}

std::shared_ptr<SecretStore> DbLoginRecordTable::secretStore() {
  QMutexLocker lock(&storeMutex_);
  // The desktop's store is created at the first need, so a store set earlier means it is not
  // created here at all. The returned shared_ptr keeps the store alive for its user even if
  // setSecretStore replaces it meanwhile.
  if (!store_) store_ = desktopSecretStore();
  return store_;
}

void DbLoginRecordTable::insertLoginRecord(const QString& loginId, const QString& password, bool remember,
                                           bool autoLogin, const QString& userImage, quint64 userId) {
  emit sig_insertLoginRecord(loginId, password, remember, autoLogin, userImage, userId);
}

void DbLoginRecordTable::deleteLoginRecord(const QString& loginId) { emit sig_deleteLoginRecord(loginId); }

void DbLoginRecordTable::getLoginRecords() { emit sig_getLoginRecords(); }

void DbLoginRecordTable::getAutoLoginSet(quint64 userId) { emit sig_getAutoLoginSet(userId); }

void DbLoginRecordTable::updateAutoLoginSet(bool autoLogin, quint64 userId) {
  emit sig_updateAutoLoginSet(autoLogin, userId);
}

void DbLoginRecordTable::updateUserImage(const QString& userImage, quint64 userId) {
  emit sig_updateUserImage(userImage, userId);
}

DbLoginRecordTable::PasswordForm DbLoginRecordTable::formOf(const StoredLogin& row) {
  // A BLOB other than the marker counts as no password, so unknown bytes are not delivered as one.
  // Among the rest, an empty or NULL column is None and a text such as "abc" is Clear.
  if (row.passwordIsBlob) return row.password == secretStoreMarker() ? PasswordForm::InSecretStore : PasswordForm::None;
  return row.password.toString().isEmpty() ? PasswordForm::None : PasswordForm::Clear;
}

bool DbLoginRecordTable::readRows(const QString& where, const QVariantList& values, QList<StoredLogin>* rows) const {
  QSqlQuery query(*database());
  // `where` becomes part of the statement, so it must be a fixed clause with placeholders, and the
  // data goes into `values` in the same order. An empty clause selects the whole table.
  if (!prepare(query,
               QStringLiteral("SELECT %1 FROM loginRecord %2 ORDER BY rowid").arg(QLatin1String(kRowColumns), where),
               "read"))
    return false;
  for (const QVariant& value : values) query.addBindValue(value);
  if (!run(query, "read")) return false;
  while (query.next()) {
    StoredLogin row;
    row.loginId = query.value(0).toString();
    row.password = query.value(1);
    row.passwordIsBlob = query.value(2).toString() == QLatin1String("blob");
    row.remember = flagFromColumn(query.value(3));
    row.autoLogin = flagFromColumn(query.value(4));
    row.userImage = query.value(5).toString();
    row.userId = idFromColumn(query.value(6));
    rows->append(row);
  }
  // Finding no row is a success too, which is why callers that need one also check for an empty
  // list.
  return true;
}

bool DbLoginRecordTable::deleteRow(const QString& loginId) const {
  QSqlQuery query(*database());
  // A DELETE that matches nothing is no error in SQL, so writeRow can call this for a login stored
  // for the first time.
  if (!prepare(query, QStringLiteral("DELETE FROM loginRecord WHERE loginId = ?"), "delete")) return false;
  query.addBindValue(loginId);
  return run(query, "delete");
}

// Deleting first and inserting anew gives the row a new place at the end of the order.
bool DbLoginRecordTable::writeRow(const StoredLogin& row) const {
  // The caller must hold a transaction, or a failed insert would lose the row just deleted. With
  // rows A, B, C at rowids 1, 2, 3, writing A again gives it rowid 4 and the order B, C, A.
  if (!deleteRow(row.loginId)) return false;
  QSqlQuery query(*database());
  if (!prepare(query,
               QStringLiteral("INSERT INTO loginRecord (loginId, password, isRemeberPWD, isAutoLogin, userImage, "
                              "userId) VALUES (?, ?, ?, ?, ?, ?)"),
               "insert"))
    return false;
  query.addBindValue(row.loginId);
  query.addBindValue(row.password);
  query.addBindValue(flagToColumn(row.remember));
  query.addBindValue(flagToColumn(row.autoLogin));
  query.addBindValue(row.userImage);
  query.addBindValue(idToColumn(row.userId));
  return run(query, "insert");
}

// An update in place keeps the rowid, so moving an old password out of the table does not change
// the order of the logins.
bool DbLoginRecordTable::setStoredPassword(const QString& loginId, const QVariant& password) const {
  QSqlQuery query(*database());
  if (!prepare(query, QStringLiteral("UPDATE loginRecord SET password = ? WHERE loginId = ?"), "update password"))
    return false;
  query.addBindValue(password);
  query.addBindValue(loginId);
  return run(query, "update password");
}

// Password and both flags change in one statement, so the row cannot be left marked as remembered
// without a password by a failure halfway.
bool DbLoginRecordTable::storeUnremembered(const QString& loginId) const {
  QSqlQuery query(*database());
  if (!prepare(
          query,
          QStringLiteral("UPDATE loginRecord SET password = ?, isRemeberPWD = ?, isAutoLogin = ? WHERE loginId = ?"),
          "forget password"))
    return false;
  query.addBindValue(noPassword());
  query.addBindValue(flagToColumn(false));
  query.addBindValue(flagToColumn(false));
  query.addBindValue(loginId);
  return run(query, "forget password");
}

// Ask this before the row is rewritten or deleted, because the marker that gives the answer goes
// with it.
bool DbLoginRecordTable::hasSecret(const QString& loginId) const {
  QList<StoredLogin> rows;
  return readRows(QStringLiteral("WHERE loginId = ?"), {loginId}, &rows) && !rows.isEmpty() &&
         formOf(rows.first()) == PasswordForm::InSecretStore;
}

void DbLoginRecordTable::slot_insertLoginRecord(const QString& loginId, const QString& password, bool remember,
                                                bool autoLogin, const QString& userImage, quint64 userId) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  if (!openDatabase()) return;
  // An empty password is not worth a secret, so it gets no marker even when remembering was asked
  // for.
  const bool remembers = remember && !password.isEmpty();
  StoredLogin row{loginId, remembers ? secretStoreMarker() : noPassword(), remembers, remember, autoLogin, userImage,
                  userId};
  bool hadSecret = false;
  {
    // The block ends the transaction before the secret store is called, so a slow store does not
    // keep the database locked. In the gap the row may hold a marker without a secret, which
    // takePassword reads as an empty password.
    SqlTransaction transaction(*database());
    hadSecret = hasSecret(loginId);
    // A row that is not stored leaves the secret store as it was: no secret without its row.
    if (!writeRow(row) || !transaction.commit()) return;
  }
  if (remembers) {
    if (secretStore()->write(loginId, password)) return;
    // The committed row still carries the marker here, so it has to be turned into an unremembered
    // one. Control then goes on to the removal below, since the store may still hold the password
    // of an earlier login.
    storeUnremembered(loginId);
    emit sig_onPasswordNotRemembered(loginId);
  }
  // A password remembered before and not now must not stay behind in the secret store.
  if (hadSecret) secretStore()->remove(loginId);
}

void DbLoginRecordTable::slot_deleteLoginRecord(const QString& loginId) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  if (!openDatabase()) return;
  SqlTransaction transaction(*database());
  const bool hadSecret = hasSecret(loginId);
  // The secret goes only after the commit, so a delete that fails leaves both the row and its
  // password usable.
  if (!deleteRow(loginId) || !transaction.commit()) return;
  if (hadSecret) secretStore()->remove(loginId);
}

// Only a clear password changes the row. `rowChanged` is set but not reset here, so one flag can
// gather the result over all rows of a read.
QString DbLoginRecordTable::takePassword(StoredLogin& row, bool* rowChanged) {
  switch (formOf(row)) {
    case PasswordForm::None: return QString();
    case PasswordForm::InSecretStore: {
      // A password the store cannot give back (locked, gone, another desktop user) is
      // delivered empty; the row stays as it is until the login is stored again.
      QString secret;
      return secretStore()->read(row.loginId, &secret) == SecretStore::ReadStatus::Found ? secret : QString();
    }
    case PasswordForm::Clear: break;
  }
  // An earlier version's clear password: delivered this once, then kept only protected.
  const QString clear = row.password.toString();
  // The update stands on the left of the || so that it runs for each such row; with the operands
  // swapped, a flag already set by an earlier row would skip it.
  if (!row.remember) {
    *rowChanged = setStoredPassword(row.loginId, noPassword()) || *rowChanged;
    return QString();
  }
  // The secret is written before the marker replaces the clear text, so a refused write does not
  // destroy the only copy. If the marker is not stored, the row stays clear and the next read
  // moves it again.
  if (secretStore()->write(row.loginId, clear)) {
    *rowChanged = setStoredPassword(row.loginId, secretStoreMarker()) || *rowChanged;
    return clear;
  }
  *rowChanged = storeUnremembered(row.loginId) || *rowChanged;
  // The caller builds its LoginRecord from this copy, so the flags must follow what was just
  // stored.
  row.remember = false;
  row.autoLogin = false;
  emit sig_onPasswordNotRemembered(row.loginId);
  return clear;
}

void DbLoginRecordTable::slot_getLoginRecords() {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  QList<LoginRecord> records;
  // When the database cannot be opened the signal below still goes out with an empty list, so the
  // asker is not left waiting.
  if (openDatabase()) {
    SqlTransaction transaction(*database());
    QList<StoredLogin> rows;
    bool rowChanged = false;
    if (readRows(QString(), {}, &rows)) {
      for (StoredLogin& row : rows) {
        // This must come before the record is built, because it may switch off the row's remember
        // and autoLogin flags.
        const QString password = takePassword(row, &rowChanged);
        records.append({row.loginId, password, row.remember, row.autoLogin, row.userImage, row.userId});
      }
    }
    if (transaction.commit() && rowChanged) {
      // The file was written by a version that kept clear passwords: free space may still
      // hold some that it deleted. Rebuild the file without its free space and copy it over
      // the database file now, so that no clear value is left in the file or the journal.
      QSqlQuery compact(*database());
      // SQLite refuses VACUUM inside a transaction, hence its place after the commit. In
      // write-ahead mode the rebuilt pages go to the log first, so the checkpoint has to follow.
      compact.exec(QStringLiteral("VACUUM"));
      compact.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
  }
  emit sig_onGetLoginRecords(records);
}

void DbLoginRecordTable::slot_getAutoLoginSet(quint64 userId) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  if (!openDatabase()) return;
  QList<StoredLogin> rows;
  // Rows come in rowid order, so with two logins of one user, the older one on and the newer one
  // off, the answer is on.
  if (readRows(QStringLiteral("WHERE userId = ?"), {idToColumn(userId)}, &rows) && !rows.isEmpty())
    emit sig_onGetAutoLoginSet(rows.first().autoLogin);
}

void DbLoginRecordTable::slot_updateAutoLoginSet(bool autoLogin, quint64 userId) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  if (!openDatabase()) return;
  SqlTransaction transaction(*database());
  // All rows are read before any is stored again, so each is rewritten exactly once.
  QList<StoredLogin> rows;
  if (!readRows(QStringLiteral("WHERE userId = ?"), {idToColumn(userId)}, &rows)) return;
  // The password value is written back as it was read, so a marker stays a marker and the secret
  // store is not involved. If A and C of the rows A, B, C belong to the user, the new order is B,
  // A, C; a failure on C leaves A unchanged as well.
  for (StoredLogin& row : rows) {
    row.autoLogin = autoLogin;
    if (!writeRow(row)) return;
  }
  transaction.commit();
}

void DbLoginRecordTable::slot_updateUserImage(const QString& userImage, quint64 userId) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  if (!openDatabase()) return;
  QSqlQuery query(*database());
  // A single UPDATE is atomic by itself, so no transaction object is needed, and the rows keep
  // their places in the order.
  if (!prepare(query, QStringLiteral("UPDATE loginRecord SET userImage = ? WHERE userId = ?"), "update picture"))
    return;
  query.addBindValue(userImage);
  query.addBindValue(idToColumn(userId));
  run(query, "update picture");
}
