// Helper of the crash test: stores 10 000 one-to-one messages through DBManager and, after
// every 100, prints how many are stored (a count queued behind the inserts answers only
// once they are committed). It never ends by itself: the test kills it.
// With "quit" it queues 1000 messages and then a saved login, and ends the application at
// once, as a restart of the client does: whatever is stored was stored by the exit.
// Usage: history_crash_writer <data folder> [quit]
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>

#include "db_login_record_table.h"
#include "db_manager.h"
#include "gearbin/file_path_mgr.h"
#include "idb_handler.h"
#include "system_db_mgr.h"

namespace {

constexpr quint64 kFriendId = (1ULL << 32) + 7;

class ProgressPrinter : public IDbHandler {
 public:
  void onGetMsgCount(const int& msgCount, quint64) override {
    const QByteArray line = QByteArray::number(msgCount) + '\n';
    // Unbuffered: the line is out before the next insert runs.
    if (::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size())) < 0) _exit(3);
  }
  void onGetMsgList(QList<MessageInfo>&) override {}
  void onGetGrpMsgList(QList<GroupMessageInfo>&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool quitAtOnce = argc == 3 && QByteArray(argv[2]) == "quit";
  if (argc != 2 && !quitAtOnce) return 2;
  FilePathMgr::instance()->initFileSys(7, QString::fromLocal8Bit(argv[1]));
  DBManager* db = DBManager::instance();
  db->openUserDB();
  if (quitAtOnce) {
    for (int i = 0; i < 1000; ++i)
      db->insertChatMsg(kFriendId, "Friend", true, 0, QString("row %1").arg(i), QDateTime::currentDateTime());
    SystemDbMgr::instance()->loginRecordTable()->insertLoginRecord("restarted", QString(), false, true, "", 7);
    return 0;
  }
  ProgressPrinter printer;
  for (int i = 0; i < 10000; ++i) {
    db->insertChatMsg(kFriendId, "Friend", i % 2 == 0, 0, QString("row %1").arg(i), QDateTime::currentDateTime());
    if (i % 100 == 99) db->getChatMsgCount(&printer, kFriendId);
  }
  return app.exec();
}
