// The saved logins of the login window: table "loginRecord" of the system database, one row
// per account text, in storing order. The object lives on the database thread and runs
// every statement there; its operations may be called from any thread and are queued to it
// in call order. Reads answer with signals emitted on the database thread.
//
// A remembered password never enters the database: it goes to the desktop's secret store,
// and the row's "password" column holds only a marker (a BLOB, which no clear password
// written as text can be mistaken for). Where no secret store is reachable the login is
// saved without its password and as not remembered, automatic login off, and
// sig_onPasswordNotRemembered says so: the next login window shows the boxes unticked and
// nothing is told again until the user asks to remember the password again. A clear password left
// in the column by an earlier version is moved to the secret store at its first read (or
// dropped when it cannot be), so it is delivered once and never kept in the clear. A secret
// store that does not answer holds the database thread for its bounded wait at most.
#pragma once

#include <QList>
#include <QMutex>
#include <QVariant>

#include <memory>

#include "db_base_table.h"
#include "dorvant/records/login_record.h"

class SecretStore;

class DbLoginRecordTable : public DbBaseTable {
  Q_OBJECT
 public:
  DbLoginRecordTable();

  // Database thread: takes the system database's connection (owned by its manager) and,
  // when it is open, creates the table if it is missing.
  void setDatabase(QSqlDatabase* db);
  // Any thread: where remembered passwords go from now on. Until it is called the desktop's
  // secret store (Qt Keychain) is used.
  void setSecretStore(std::shared_ptr<SecretStore> store);

  // Any thread. Each operation is one transaction: it is stored whole or not at all.
  // Stores the login, replacing an earlier row of the same login id; the row goes last.
  // The password is remembered only when `remember` is set.
  void insertLoginRecord(const QString& loginId, const QString& password, bool remember, bool autoLogin,
                         const QString& userImage, quint64 userId);
  void deleteLoginRecord(const QString& loginId);
  // Answers sig_onGetLoginRecords with every row (also when there is none).
  void getLoginRecords();
  // Answers sig_onGetAutoLoginSet with the flag of the user's first row; no answer when the
  // user has no row or the read fails.
  void getAutoLoginSet(quint64 userId);
  // Stores each of the user's rows again with the new flag: passwords and order are kept,
  // and the rows move to the end.
  void updateAutoLoginSet(bool autoLogin, quint64 userId);
  // Sets the head picture of the user's rows in place.
  void updateUserImage(const QString& userImage, quint64 userId);

 signals:
  void sig_onGetLoginRecords(QList<LoginRecord> loginRecordList);
  void sig_onGetAutoLoginSet(bool isAutoLogin);
  // The password of `loginId` was to be remembered but no secret store took it: the login
  // is saved without it, not remembered.
  void sig_onPasswordNotRemembered(QString loginId);

  // Requests, queued to the database thread; use the operations above.
  void sig_insertLoginRecord(QString loginId, QString password, bool remember, bool autoLogin, QString userImage,
                             quint64 userId);
  void sig_deleteLoginRecord(QString loginId);
  void sig_getLoginRecords();
  void sig_getAutoLoginSet(quint64 userId);
  void sig_updateAutoLoginSet(bool autoLogin, quint64 userId);
  void sig_updateUserImage(QString userImage, quint64 userId);

 private slots:
  // Database thread.
  void slot_insertLoginRecord(const QString& loginId, const QString& password, bool remember, bool autoLogin,
                              const QString& userImage, quint64 userId);
  void slot_deleteLoginRecord(const QString& loginId);
  void slot_getLoginRecords();
  void slot_getAutoLoginSet(quint64 userId);
  void slot_updateAutoLoginSet(bool autoLogin, quint64 userId);
  void slot_updateUserImage(const QString& userImage, quint64 userId);

 private:
  // A row as stored; `password` is the column's value as it stands.
  struct StoredLogin {
    QString loginId;
    QVariant password;
    bool passwordIsBlob = false;
    bool remember = false;
    bool autoLogin = false;
    QString userImage;
    quint64 userId = 0;
  };
  enum class PasswordForm { None, InSecretStore, Clear };
  static PasswordForm formOf(const StoredLogin& row);

  // Database thread, inside the operation's transaction.
  bool readRows(const QString& where, const QVariantList& values, QList<StoredLogin>* rows) const;
  bool writeRow(const StoredLogin& row) const;
  bool deleteRow(const QString& loginId) const;
  bool setStoredPassword(const QString& loginId, const QVariant& password) const;
  // The login without its password, not remembered and not signed in by itself.
  bool storeUnremembered(const QString& loginId) const;
  bool hasSecret(const QString& loginId) const;
  // The clear password of a row for the read, moving a legacy clear value out of the table; a
  // row whose value no secret store takes is stored, and left in `row`, unremembered.
  QString takePassword(StoredLogin& row, bool* rowChanged);

  std::shared_ptr<SecretStore> secretStore();

  QMutex storeMutex_;
  std::shared_ptr<SecretStore> store_;
};
