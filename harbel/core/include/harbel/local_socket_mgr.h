// The hall program's end of its local link to the client. It reads its start (the user id
// argument, the socket path and one-time key variables), connects, proves itself with the
// key, and then exchanges "\n"-ended UTF-8 lines with the client. The session token arrives
// as the client's first line and whenever it changes.
//
// How the link ends decides the process's exit code, announced by sig_linkEnded:
//   2  a bad start (readable in startError()),
//   3  no usable link: no server within the retry window, a server that is not ours, the
//      link closed or broken before the token, or no token within the retry window,
//   0  the link went down after the token.
// UI thread only.
#pragma once

#include "hall_link/hall_link.h"
#include "harbel/hall_query.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace harbel {

struct LinkTiming {
  int retryWindowMs = 10000;  // connection attempts, and then the wait for the token
  int retryIntervalMs = 250;
  int getSkinDelayMs = 800;  // after the first token
};

class LocalSocketMgr : public QObject {
  Q_OBJECT

 public:
  enum class State { NotStarted, Connecting, AwaitingToken, Linked, Ended };

  static LocalSocketMgr* instance();

  explicit LocalSocketMgr(LinkTiming timing = LinkTiming(), QObject* parent = nullptr);

  // `arguments` without the program path. Takes the link variables out of the environment,
  // checks the start and begins connecting. Returns 0 when connecting, or 2 after a bad
  // start (then nothing is connected and no signal follows).
  int start(const QStringList& arguments);
  QString startError() const { return m_startError; }

  // Sends one message as a line of its own (a line break inside travels as a space, so no
  // text can pass for two messages). Dropped while not linked.
  void sendMsg(const QString& text);

  QString getUserId() const { return m_userId; }
  QString getToken() const { return m_token; }
  HallCredentials credentials() const { return {m_userId, m_token}; }
  // Appends "&token_userid=..&token=..&device=6&version=1", every value encoded.
  void tokenQueryString(QString& address) const;
  State state() const { return m_state; }

 signals:
  void sig_openHall();
  void sig_rebackHall(const QString& channelName);
  void sig_rebackHallSetAnchor(const QString& strAnchor);
  void sig_changeSkin(const QString& skinPath);
  void sig_changeSkinColor(const QString& color);
  // The first token has arrived: the link is up and the hall may ask the service for data.
  void sig_linked();
  void sig_linkEnded(int exitCode, const QString& reason);

 private slots:
  void connectedSlot();
  void disconnectedSlot();
  void dataReceived();
  void displayError(QLocalSocket::LocalSocketError socketError);
  void getSkin();

 private:
  void tryConnect();
  void handleLine(const QString& line);
  void endLink(int exitCode, const QString& reason);

  LinkTiming m_timing;
  State m_state = State::NotStarted;
  QPointer<QLocalSocket> m_socket;
  QString m_userId;
  QString m_token;
  QString m_socketPath;
  QByteArray m_key;
  QString m_startError;
  hall_link::LineReader m_lines;
  QElapsedTimer m_sinceStart;
  QTimer m_retryTimer;
  QTimer m_tokenTimer;
};

}  // namespace harbel
