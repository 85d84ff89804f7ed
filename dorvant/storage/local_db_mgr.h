// What the system and the user database managers share: one QSQLITE connection that is
// created, opened and used only on the database thread, where the manager lives. open()
// and close() may be called from any thread: they queue the work to the database thread,
// ahead of every request the same thread queues after them.
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <atomic>

class LocalDbMgr : public QObject {
  Q_OBJECT
 public:
  // Any thread. Opens the database unless it has been opened once already: after close()
  // it stays closed for the rest of the process and its statements fail.
  void open();
  // Any thread.
  void close();
  // Any thread: true once an open succeeded (also after close()).
  bool hasOpened() const { return opened_.load(); }

 signals:
  void sig_open(QString filePath);
  void sig_close();

 protected:
  explicit LocalDbMgr(const QString& connectionName);
  // Calling thread: the file to open, read when the open is asked for.
  virtual QString databaseFile() const = 0;
  // Database thread: hands the freshly opened connection to the table objects.
  virtual void attachTables(QSqlDatabase* db) = 0;
  // Database thread: what must reach the file before the connection closes.
  virtual void beforeClose() {}

 private slots:
  void slot_open(const QString& filePath);
  void slot_close();

 private:
  QString connectionName_;
  QSqlDatabase db_;  // created on the database thread by the first open
  std::atomic<bool> opened_{false};
};
