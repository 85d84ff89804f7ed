/*
 * Listens on a Unix-domain socket and hands each connection on through sig_connection, with the
 * peer's process and user id. listen() sets up the descriptor and a notifier, which calls
 * acceptPending when connections wait; close() undoes both and sets fd_ to -1, the mark that the
 * retry timer checks.
 */
#include "hall_listener.h"

#include "gearbin/logger.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kBacklog = 16;

void log(const QString& text) { Logger::instance()->LogInfo(QStringLiteral("HallListener: ") + text); }

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

HallListener::HallListener(QObject* parent) : QObject(parent) {}

HallListener::~HallListener() { close(); }

bool HallListener::listen(const QString& path, QString* error) {
  // Lets listen be called again: an earlier socket and its file go first.
  close();
  const QByteArray native = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path filling sun_path completely is refused, as its terminating zero needs a byte. An empty
  // path is refused here too.
  if (native.isEmpty() || native.size() >= static_cast<int>(sizeof address.sun_path)) {
    *error = QStringLiteral("the socket path is too long");
    return false;
  }
  std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
  // Non-blocking, so that the accept loop ends with EAGAIN instead of waiting.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = systemError(errno);
    return false;
  }
  ::unlink(native.constData());  // a file left by this process id's earlier life
  // The mode is narrowed between bind, which creates the file, and listen, before which no
  // connection is accepted.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(native.constData(), 0600) != 0 || ::listen(fd, kBacklog) != 0) {
    *error = systemError(errno);
    ::close(fd);
    ::unlink(native.constData());
    return false;
  }
  fd_ = fd;
  path_ = native;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &HallListener::acceptPending);
  notifier_->setEnabled(true);
  // The agents live as long as the process: the file must not outlive the program's end.
  if (QCoreApplication* application = QCoreApplication::instance())
    connect(
        application, &QCoreApplication::aboutToQuit, this, [file = path_] { ::unlink(file.constData()); },
        Qt::DirectConnection);
  return true;
}

void HallListener::acceptPending() {
  for (;;) {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      // These concern a single attempt, so the next one follows at once.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      // Logged once per run of failures; a successful accept resets the flag.
      if (!failing_) log(QStringLiteral("cannot accept a connection (%1); listening on").arg(systemError(errno)));
      failing_ = true;
      // A waiting connection keeps the descriptor readable, so an enabled notifier would fire
      // again without pause.
      notifier_->setEnabled(false);
      QTimer::singleShot(kAcceptPauseMs, this, [this] {
        // The listener may have been closed during the pause, leaving no notifier.
        if (fd_ < 0) return;
        notifier_->setEnabled(true);
        acceptPending();
      });
      return;
    }
    failing_ = false;
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0;
    auto* socket = new QLocalSocket(this);
    // Until the socket has taken the descriptor over, closing it remains this method's task.
    if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
      ::close(fd);
      delete socket;
      continue;
    }
    emit sig_connection(socket, known ? credentials.pid : -1, known ? static_cast<qint64>(credentials.uid) : -1);
  }
}

void HallListener::close() {
  if (fd_ < 0) return;
  // Deleted before the descriptor is closed, so it never watches a number that has been reused.
  delete notifier_;
  notifier_ = nullptr;
  ::close(fd_);
  fd_ = -1;
  ::unlink(path_.constData());
}
