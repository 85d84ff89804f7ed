/*
 * Runs the hall program's side of the link as a state machine: NotStarted, Connecting,
 * AwaitingToken, Linked, Ended. start checks the surroundings and begins connecting, with retries
 * inside a time window; once connected the key goes out, and the client's token makes the link
 * usable. Later lines become signals or replace the token. Every end after a good start goes
 * through endLink, with code 0 once linked and 3 before.
 */
#include "harbel/local_socket_mgr.h"

#include "harbel/file_path_mgr.h"
#include "harbel/hall_command.h"
#include "harbel/link_start.h"

#include <QDebug>
#include <QThread>

#include <unistd.h>

namespace harbel {

LocalSocketMgr* LocalSocketMgr::instance() {
  static LocalSocketMgr* const mgr = new LocalSocketMgr;
  return mgr;
}

LocalSocketMgr::LocalSocketMgr(LinkTiming timing, QObject* parent) : QObject(parent), m_timing(timing) {
  m_retryTimer.setSingleShot(true);
  connect(&m_retryTimer, &QTimer::timeout, this, &LocalSocketMgr::tryConnect);
  m_tokenTimer.setSingleShot(true);
  connect(&m_tokenTimer, &QTimer::timeout, this, [this] { endLink(3, QStringLiteral("the client sent no token")); });
}

int LocalSocketMgr::start(const QStringList& arguments) {
  Q_ASSERT(QThread::currentThread() == thread());
  QByteArray socketVariable;
  QByteArray keyVariable;
  // Taken even on a repeated call, so the variables never stay in the environment; such a call
  // then leaves the link as it is.
  takeLinkVariables(&socketVariable, &keyVariable);
  if (m_state != State::NotStarted) return 0;

  const LinkStart link = readLinkStart(arguments, socketVariable, keyVariable);
  m_startError = link.ok() ? checkSocketFolder(link.socketPath) : link.error;
  if (!m_startError.isEmpty()) {
    m_state = State::Ended;
    // A bad start is reported by this return value and m_startError alone; sig_linkEnded is not
    // emitted.
    return 2;
  }
  m_userId = link.userId;
  m_socketPath = link.socketPath;
  m_key = link.key;
  FilePathMgr::instance()->init(m_userId, QString());
  // The state and the clock are set before the attempt: tryConnect does nothing in another state,
  // and displayError, which may run during it, reads the clock.
  m_state = State::Connecting;
  m_sinceStart.start();
  tryConnect();
  return 0;
}

void LocalSocketMgr::tryConnect() {
  if (m_state != State::Connecting) return;
  if (m_socket) m_socket->deleteLater();
  m_socket = new QLocalSocket(this);
  connect(m_socket, &QLocalSocket::connected, this, &LocalSocketMgr::connectedSlot);
  connect(m_socket, &QLocalSocket::disconnected, this, &LocalSocketMgr::disconnectedSlot);
  connect(m_socket, &QLocalSocket::readyRead, this, &LocalSocketMgr::dataReceived);
  connect(m_socket, &QLocalSocket::errorOccurred, this, &LocalSocketMgr::displayError);
  m_socket->connectToServer(m_socketPath, QIODevice::ReadWrite);
}

void LocalSocketMgr::connectedSlot() {
  Q_ASSERT(QThread::currentThread() == thread());
  if (m_state != State::Connecting || !m_socket) return;
  const long long uid = peerUid(m_socket->socketDescriptor());
  // Checked before the key is written, so the key goes only to a server of the same user. A failed
  // lookup gives -1, which matches no user.
  if (uid != static_cast<long long>(::geteuid())) {
    endLink(3, QStringLiteral("the link's server runs as another user"));
    return;
  }
  m_state = State::AwaitingToken;
  m_socket->write(m_key + '\n');
  m_socket->flush();
  // No later attempt needs the key, since retries happen only while Connecting.
  m_key.fill('\0');
  m_key.clear();
  // The wait for the token gets a full window of its own, not what is left of the connecting one.
  m_tokenTimer.start(m_timing.retryWindowMs);
}

void LocalSocketMgr::disconnectedSlot() {
  Q_ASSERT(QThread::currentThread() == thread());
  if (m_state == State::Linked) {
    endLink(0, QStringLiteral("the client closed the link"));
  } else if (m_state == State::AwaitingToken) {
    endLink(3, QStringLiteral("the client closed the link before the token (key refused)"));
  }
}

void LocalSocketMgr::displayError(QLocalSocket::LocalSocketError socketError) {
  Q_ASSERT(QThread::currentThread() == thread());
  // disconnectedSlot deals with this case and picks the exit code.
  if (socketError == QLocalSocket::PeerClosedError) return;
  qDebug("hall link: socket error %d", static_cast<int>(socketError));
  if (m_state != State::Connecting) return;
  // Gives up when the next attempt would fall outside the window. With an interval of 500 and a
  // window of 5000, say, a failure at 4500 is retried and one at 4501 ends the link.
  if (m_sinceStart.elapsed() + m_timing.retryIntervalMs > m_timing.retryWindowMs) {
    endLink(3, QStringLiteral("no client server answered"));
    return;
  }
  m_retryTimer.start(m_timing.retryIntervalMs);
}

void LocalSocketMgr::dataReceived() {
  Q_ASSERT(QThread::currentThread() == thread());
  if (!m_socket) return;
  QStringList lines;
  while (m_socket && m_socket->bytesAvailable() > 0) {
    if (!m_lines.feed(m_socket->readAll(), lines)) {
      // Lines completed in this same batch are dropped too, as they are handled only after all the
      // reading.
      endLink(m_state == State::Linked ? 0 : 3, QStringLiteral("the client sent an overlong line"));
      return;
    }
  }
  for (const QString& line : lines) {
    // A slot called for one line may end the link, so the state is checked again before each.
    if (m_state != State::AwaitingToken && m_state != State::Linked) return;
    handleLine(line);
  }
}

void LocalSocketMgr::handleLine(const QString& line) {
  const HallCommand command = parseHallCommand(line);
  if (m_state == State::AwaitingToken) {
    // Anything before the token is ignored without ending the link; the token timer keeps running.
    if (command.kind != HallCommandKind::Token) return;
    m_token = command.payload;
    m_state = State::Linked;
    m_tokenTimer.stop();
    QTimer::singleShot(m_timing.getSkinDelayMs, this, &LocalSocketMgr::getSkin);
    emit sig_linked();
    return;
  }
  switch (command.kind) {
    case HallCommandKind::OpenHall: emit sig_openHall(); break;
    case HallCommandKind::RebackHall: emit sig_rebackHall(command.payload); break;
    case HallCommandKind::RebackHallSetAnchor: emit sig_rebackHallSetAnchor(command.payload); break;
    case HallCommandKind::Token: m_token = command.payload; break;
    case HallCommandKind::ChangeSkin: emit sig_changeSkin(command.payload); break;
    case HallCommandKind::ChangeSkinColor: emit sig_changeSkinColor(command.payload); break;
    case HallCommandKind::Ignored: break;
  }
}

void LocalSocketMgr::getSkin() { sendMsg(QStringLiteral("getskin")); }

void LocalSocketMgr::sendMsg(const QString& text) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (m_state != State::Linked || !m_socket) return;
  m_socket->write(hall_link::encodeLine(text));
  m_socket->flush();
}

void LocalSocketMgr::tokenQueryString(QString& address) const { appendTokenQuery(address, credentials()); }

void LocalSocketMgr::endLink(int exitCode, const QString& reason) {
  if (m_state == State::Ended) return;
  m_state = State::Ended;
  m_retryTimer.stop();
  m_tokenTimer.stop();
  if (m_socket) {
    QLocalSocket* socket = m_socket;
    // Detached before abort, so its closing signals no longer reach this object. The state is
    // already Ended, which keeps sig_linkEnded to a single emission.
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  emit sig_linkEnded(exitCode, reason);
}

}  // namespace harbel
