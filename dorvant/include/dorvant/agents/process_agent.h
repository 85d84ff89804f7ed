// The local-socket link to the hall program. Lives on the agent thread.
//
// init() listens on a socket at a full path in a private folder (see hall_link/hall_link.h), named
// after the user id and this process's id, never the token. A connection becomes the hall's
// current one only when its peer runs as our user and its first line is the link's key; it
// then gets "/token:<token>" and the kept skin. A newer such connection replaces the current
// one; any other connection is closed. Texts travel as lines; each line from the current
// connection leaves as sig_dataFromHall. Writes never wait: a hall that stops reading while
// more than kMaxUnreadBytes wait for it is disconnected.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/skin_data.h"

#include <QHash>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QThread;

class DORVANT_EXPORT ProcessAgent : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kMaxUnreadBytes = 4 * 1024 * 1024;

  // home: the thread the agent lives on; null for the agent thread.
  explicit ProcessAgent(QThread* home = nullptr);
  ~ProcessAgent() override;

  // Agent thread. Listens for the hall of userId; token goes to each hall that connects.
  // False when no socket could be made (the client then goes on without the hall).
  bool init(quint64 userId, const QString& token);
  // Agent thread, after init: what the hall program's environment must carry.
  QProcessEnvironment hallEnvironment() const;
  QString socketPath() const { return socketPath_; }

  // Any thread; calls from one thread reach the hall in their order.
  void sendMsgToHarbel(const QString& text);
  void setHallSkin(const SkinData& skin);
  // A new session token: kept for later halls and sent to the current one.
  void updateToken(const QString& token);

 signals:
  void sig_dataFromHall(QString strMsg);

 private slots:
  void slot_newConnection();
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
  void drop(QLocalSocket* socket);

  QLocalServer* server_ = nullptr;
  QLocalSocket* socket_ = nullptr;  // the current hall
  QHash<QLocalSocket*, std::shared_ptr<Peer>> peers_;
  QString socketPath_;
  QByteArray key_;
  QString token_;
  SkinData hallSkin_;
  bool hasHallSkin_ = false;
};
