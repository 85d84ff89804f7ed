#include "dorvant/agents/process_agent.h"

#include "agent_thread_mgr.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "hall_link/hall_link.h"
#include "shared_types.h"
#include "thread_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kKeyBytes = 32;
// The socket file name: a prefix, the user id and the process id.
const QString kSocketPrefix = QStringLiteral("hall-");

void log(const QString& text) { Logger::instance()->LogInfo(QStringLiteral("ProcessAgent: ") + text); }

// The folder exists, is ours and only ours (made so when we own it).
bool privateFolder(const QString& path) {
  if (!makePrivateFolder(path)) return false;
  struct stat info {};
  const QByteArray native = QFile::encodeName(path);
  if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
  return (info.st_mode & 077) == 0 || ::chmod(native.constData(), 0700) == 0;
}

// $XDG_RUNTIME_DIR/vy/, else a folder under the client's private root.
QString socketFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && privateFolder(runtime + QStringLiteral("/vy/"))) return runtime + QStringLiteral("/vy/");
  const QString fallback = FilePathMgr::instance()->getRootPath() + QStringLiteral("run/");
  return privateFolder(fallback) ? fallback : QString();
}

// Removes the sockets of this user left by processes that have ended.
void removeStaleSockets(const QDir& folder, quint64 userId) {
  const QString prefix = kSocketPrefix + QString::number(userId) + QLatin1Char('-');
  for (const QString& name : folder.entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files)) {
    bool ok = false;
    const qint64 pid = name.mid(prefix.size()).toLongLong(&ok);
    if (ok && pid > 0 && pid != QCoreApplication::applicationPid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
        errno == ESRCH)
      QFile::remove(folder.filePath(name));
  }
}

bool peerIsOurUser(const QLocalSocket* socket) {
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  const int fd = static_cast<int>(socket->socketDescriptor());
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.uid == ::getuid();
}

QByteArray randomKey() {
  QByteArray bytes(kKeyBytes, '\0');
  QRandomGenerator* random = QRandomGenerator::system();
  for (char& byte : bytes) byte = static_cast<char>(random->bounded(256));
  return bytes.toHex();
}

}  // namespace

struct ProcessAgent::Peer {
  hall_link::LineReader reader;
  bool admitted = false;
};

ProcessAgent::ProcessAgent(QThread* home) : QObject(nullptr) {
  registerSharedTypes();
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

ProcessAgent::~ProcessAgent() = default;

template <typename F>
void ProcessAgent::onAgentThread(F f) {
  if (QThread::currentThread() == thread())
    f();
  else
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

bool ProcessAgent::init(quint64 userId, const QString& token) {
  VY_ASSERT_THREAD(thread());
  token_ = token;
  if (server_ != nullptr) return true;
  const QString folder = socketFolder();
  const QString path = folder + kSocketPrefix + QString::number(userId) + QLatin1Char('-') +
                       QString::number(QCoreApplication::applicationPid());
  if (folder.isEmpty() || QFile::encodeName(path).size() >= static_cast<int>(sizeof(sockaddr_un::sun_path))) {
    log(QStringLiteral("no private folder for the hall link"));
    return false;
  }
  removeStaleSockets(QDir(folder), userId);
  QLocalServer::removeServer(path);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &ProcessAgent::slot_newConnection);
  if (!server_->listen(path)) {
    log(QStringLiteral("cannot listen for the hall: ") + server_->errorString());
    delete server_;
    server_ = nullptr;
    return false;
  }
  socketPath_ = path;
  key_ = randomKey();
  return true;
}

QProcessEnvironment ProcessAgent::hallEnvironment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QLatin1String(hall_link::kSocketPathEnv), socketPath_);
  environment.insert(QLatin1String(hall_link::kKeyEnv), QString::fromLatin1(key_));
  return environment;
}

void ProcessAgent::sendMsgToHarbel(const QString& text) {
  onAgentThread([this, text] { send(text); });
}

void ProcessAgent::setHallSkin(const SkinData& skin) {
  onAgentThread([this, skin] {
    hallSkin_ = skin;
    hasHallSkin_ = true;
    sendSkin();
  });
}

void ProcessAgent::updateToken(const QString& token) {
  onAgentThread([this, token] {
    token_ = token;
    send(QLatin1String(hall_link::kTokenPrefix) + token);
  });
}

void ProcessAgent::send(const QString& text) {
  if (socket_ == nullptr) return;  // no hall: the text is dropped
  if (socket_->bytesToWrite() > kMaxUnreadBytes) {
    log(QStringLiteral("the hall stopped reading; disconnecting it"));
    drop(socket_);
    return;
  }
  socket_->write(hall_link::encodeLine(text));
  socket_->flush();
}

void ProcessAgent::sendSkin() {
  send(QStringLiteral("skinbgpath:") + hallSkin_.backgroundPicture);
  send(QStringLiteral("bgcolor:") + hallSkin_.backgroundColor);
}

void ProcessAgent::slot_newConnection() {
  VY_ASSERT_THREAD(thread());
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!peerIsOurUser(socket)) {
      log(QStringLiteral("refused a hall connection of another user"));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    peers_.insert(socket, std::make_shared<Peer>());
    connect(socket, &QLocalSocket::readyRead, this, &ProcessAgent::slot_dataRec);
    connect(socket, &QLocalSocket::disconnected, this, &ProcessAgent::slot_disconnected);
    if (socket->bytesAvailable() > 0) QMetaObject::invokeMethod(this, "slot_dataRec", Qt::QueuedConnection);
  }
}

void ProcessAgent::slot_dataRec() {
  VY_ASSERT_THREAD(thread());
  // Every connection with bytes waiting: a queued call may stand for any of them.
  const QList<QLocalSocket*> sockets = peers_.keys();
  for (QLocalSocket* socket : sockets) {
    if (!peers_.contains(socket) || socket->bytesAvailable() <= 0) continue;
    QStringList lines;
    if (!peers_[socket]->reader.feed(socket->readAll(), lines)) {
      log(QStringLiteral("a hall line was too long; disconnecting"));
      drop(socket);
      continue;
    }
    for (const QString& line : lines) {
      if (!peers_.contains(socket)) break;
      if (!peers_[socket]->admitted) {
        if (line.toLatin1() == key_ && !key_.isEmpty()) {
          admit(socket);
        } else {
          log(QStringLiteral("a hall connection without the key; closing it"));
          drop(socket);
        }
        continue;
      }
      emit sig_dataFromHall(line);
    }
  }
}

void ProcessAgent::admit(QLocalSocket* socket) {
  if (socket_ != nullptr && socket_ != socket) drop(socket_);
  peers_[socket]->admitted = true;
  socket_ = socket;
  send(QLatin1String(hall_link::kTokenPrefix) + token_);
  if (hasHallSkin_) sendSkin();
}

void ProcessAgent::slot_disconnected() {
  VY_ASSERT_THREAD(thread());
  if (auto* socket = qobject_cast<QLocalSocket*>(sender())) drop(socket);
}

void ProcessAgent::drop(QLocalSocket* socket) {
  peers_.remove(socket);
  if (socket == socket_) socket_ = nullptr;
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}
