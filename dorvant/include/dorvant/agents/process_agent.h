// The local-socket link to the hall program. Lives on the agent thread.
//
// init() listens on a socket at a full path in a private folder (see hall_link/hall_link.h), named
// after the user id and this process's id, never the token. Each start of the hall program takes
// a new environment, whose key admits one connection once; the client then names the process it
// started. A connection is refused at once unless it comes from that process, runs as our user
// and no hall is admitted; it becomes the hall's when its first line is the key, and then gets
// "/token:<token>" and the kept skin. A connection that has not shown the key within the key
// wait is closed, and at most kMaxUnadmitted wait at a time (a newer one drops the oldest).
// Texts travel as lines; each line from the hall leaves as sig_dataFromHall. Writes never
// wait: a hall that stops reading while more than kMaxUnreadBytes wait for it is disconnected.
// The socket file goes when the application quits.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/skin_data.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

class HallListener;
class QLocalSocket;
class QThread;

class DORVANT_EXPORT ProcessAgent : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kMaxUnreadBytes = 4 * 1024 * 1024;
  static constexpr int kKeyWaitMs = 5000;
  static constexpr int kMaxUnadmitted = 4;

  // home: the thread the agent lives on; null for the agent thread.
  explicit ProcessAgent(QThread* home = nullptr);
  ~ProcessAgent() override;

  // Agent thread. Listens for the hall of userId; token goes to each hall that connects.
  // False when no socket could be made (the client then goes on without the hall).
  bool init(quint64 userId, const QString& token);
  // Agent thread, after init: the environment of a hall program about to start, with a new
  // one-time key (an earlier key no longer admits anything).
  QProcessEnvironment newHallEnvironment();
  // Agent thread: the process started with that environment, the only one that may link.
  void setHallProcess(qint64 pid);
  QString socketPath() const { return socketPath_; }
  // Agent thread: how long a connection may take to show the key (kKeyWaitMs at first).
  void setKeyWait(int milliseconds) { keyWaitMs_ = milliseconds; }

  // Any thread; calls from one thread reach the hall in their order.
  void sendMsgToHarbel(const QString& text);
  void setHallSkin(const SkinData& skin);
  // A new session token: kept for later halls and sent to the current one.
  void updateToken(const QString& token);
  // Agent thread: the hall of a session that ended goes (it quits when its link closes), with
  // its key, its token and its socket; init() then listens for the next user's hall.
  void endHall();

 signals:
  void sig_dataFromHall(QString strMsg);

 private slots:
  void slot_newConnection(QLocalSocket* socket, qint64 peerPid, qint64 peerUid);
  void slot_dataRec();
  void slot_disconnected();

 private:
  struct Peer;  // a connection's unfinished line and whether it has shown the key

  // Runs f on the agent thread: at once there, else queued.
  template <typename F>
  void onAgentThread(F f);
  void send(const QString& text);
  void sendSkin();
  void admit(QLocalSocket* socket);
  void refuse(QLocalSocket* socket, const QString& why);
  void drop(QLocalSocket* socket);
  void forgetKey();

  HallListener* listener_ = nullptr;
  QLocalSocket* socket_ = nullptr;  // the current hall
  QHash<QLocalSocket*, std::shared_ptr<Peer>> peers_;
  QList<QLocalSocket*> waiting_;  // connections yet to show the key, oldest first
  QString socketPath_;
  QByteArray key_;      // empty once used
  qint64 hallPid_ = 0;  // the hall program started last
  int keyWaitMs_ = kKeyWaitMs;
  QElapsedTimer refusalWindow_;  // refusals are logged a few a minute
  int refusalsLogged_ = 0;
  QString token_;
  SkinData hallSkin_;
  bool hasHallSkin_ = false;
};
