// The hall link's listening socket, in place of QLocalServer: QLocalServer closes itself, and
// removes its socket file, the first time an accept fails (at the descriptor limit, for one),
// after which no hall can link again in the client's life. This listener logs the failure,
// pauses a moment (the refused connection stays queued) and goes on listening.
//
// Each accepted connection comes with the credentials of the process that made it. The socket
// file goes when the listener is destroyed or the application is about to quit, whichever
// comes first. Lives on the thread that made it (the agent thread).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalSocket;
class QSocketNotifier;

class HallListener : public QObject {
  Q_OBJECT
 public:
  // How long accepting rests after a failure.
  static constexpr int kAcceptPauseMs = 200;

  explicit HallListener(QObject* parent = nullptr);
  ~HallListener() override;

  // Listens at path (its folder must be private: the file itself is left to the user alone).
  // False, with why in *error, when it cannot.
  bool listen(const QString& path, QString* error);

 signals:
  // socket: connected, a child of the listener until the receiver takes it over. peerPid and
  // peerUid: the process that connected, -1 when the system did not tell.
  void sig_connection(QLocalSocket* socket, qint64 peerPid, qint64 peerUid);

 private:
  void acceptPending();
  void close();

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QByteArray path_;
  bool failing_ = false;  // the last accept failed: its log line is written
};
