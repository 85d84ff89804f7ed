/*
 * Links the client to one separately started hall process through a local socket that carries
 * lines of text. init opens the listener, newHallEnvironment makes a fresh key for the child's
 * environment, and setHallProcess records the child's pid. A connection must come from this user
 * and that pid and then send the key as its first line; admit makes it socket_ and sends it the
 * token and skin, and its later lines leave as sig_dataFromHall. The public senders hop to the
 * agent's thread, where the link's state is used without locks. After endHall, init must run again
 * before another hall can link.
 */
#include "dorvant/agents/process_agent.h"

#include "agent_thread_mgr.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "hall_link/hall_link.h"
#include "hall_listener.h"
#include "paths/private_folder.h"
#include "shared_types.h"
#include "thread_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kKeyBytes = 32;
constexpr int kRefusalLogLines = 10;
constexpr qint64 kRefusalLogWindowMs = 60000;
// The socket file name: a prefix, the user id and the process id.
const QString kSocketPrefix = QStringLiteral("hall-");

void log(const QString& text) { Logger::instance()->LogInfo(QStringLiteral("ProcessAgent: ") + text); }

bool ownPrivateFolder(const QString& path) { return vy::MakeOwnPrivateFolder(QFile::encodeName(path).toStdString()); }

// $XDG_RUNTIME_DIR/vy/, else a folder under the client's private root; each only when it is a
// real folder of ours alone.
QString socketFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // An unset variable reads as an empty string and fails this test just as a relative path does;
  // both lead to the fallback.
  if (runtime.startsWith(QLatin1Char('/'))) {
    if (ownPrivateFolder(runtime + QStringLiteral("/vy"))) return runtime + QStringLiteral("/vy/");
    log(QStringLiteral("the runtime folder's vy is not a private folder of ours; not used"));
  }
  const QString fallback = FilePathMgr::instance()->getRootPath() + QStringLiteral("run");
  return ownPrivateFolder(fallback) ? fallback + QLatin1Char('/') : QString();
}

// Removes the sockets of this user left by processes that have ended.
void removeStaleSockets(const QDir& folder, quint64 userId) {
  // The closing dash keeps user 12 from matching the files of user 123: "hall-12-" is no prefix of
  // "hall-123-900".
  const QString prefix = kSocketPrefix + QString::number(userId) + QLatin1Char('-');
  // Qt lists sockets as system files, so without QDir::System the entries looked for here would be
  // missing.
  for (const QString& name : folder.entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files)) {
    bool ok = false;
    const qint64 pid = name.mid(prefix.size()).toLongLong(&ok);
    // Signal 0 delivers nothing and merely tests for the process. ESRCH means no such process;
    // another error, such as EPERM, means it exists, so its file stays. The pid > 0 test matters
    // because kill treats zero and negative numbers as process groups.
    if (ok && pid > 0 && pid != QCoreApplication::applicationPid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
        errno == ESRCH)
      QFile::remove(folder.filePath(name));
  }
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

// Has no parent because Qt refuses to move an object with a parent to another thread.
ProcessAgent::ProcessAgent(QThread* home) : QObject(nullptr) {
  registerSharedTypes();
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

ProcessAgent::~ProcessAgent() { forgetKey(); }

// On the agent's thread f runs before this returns; from elsewhere it is queued and runs later,
// which is why the callers' lambdas capture copies.
template <typename F>
void ProcessAgent::onAgentThread(F f) {
  if (QThread::currentThread() == thread())
    f();
  else
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

bool ProcessAgent::init(quint64 userId, const QString& token) {
  VY_ASSERT_THREAD(thread());
  // Stored before the early return, so a repeated init still replaces the token that the next
  // admitted hall receives.
  token_ = token;
  if (listener_ != nullptr) return true;
  const QString folder = socketFolder();
  const QString path = folder + kSocketPrefix + QString::number(userId) + QLatin1Char('-') +
                       QString::number(QCoreApplication::applicationPid());
  // sun_path must also hold the closing zero, hence >=: with an array of 108 bytes, a path of 107
  // passes and one of 108 is refused. The encoded bytes count, not the characters.
  if (folder.isEmpty() || QFile::encodeName(path).size() >= static_cast<int>(sizeof(sockaddr_un::sun_path))) {
    log(QStringLiteral("no private folder for the hall link"));
    return false;
  }
  removeStaleSockets(QDir(folder), userId);
  auto* listener = new HallListener(this);
  QString error;
  if (!listener->listen(path, &error)) {
    log(QStringLiteral("cannot listen for the hall: ") + error);
    delete listener;
    return false;
  }
  connect(listener, &HallListener::sig_connection, this, &ProcessAgent::slot_newConnection);
  listener_ = listener;
  socketPath_ = path;
  return true;
}

QProcessEnvironment ProcessAgent::newHallEnvironment() {
  VY_ASSERT_THREAD(thread());
  forgetKey();
  key_ = randomKey();
  // With no pid known, slot_newConnection refuses everyone, so setHallProcess must be called
  // before the new hall's connection is handled.
  hallPid_ = 0;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QLatin1String(hall_link::kSocketPathEnv), socketPath_);
  environment.insert(QLatin1String(hall_link::kKeyEnv), QString::fromLatin1(key_));
  return environment;
}

void ProcessAgent::setHallProcess(qint64 pid) {
  VY_ASSERT_THREAD(thread());
  hallPid_ = pid;
}

void ProcessAgent::endHall() {
  VY_ASSERT_THREAD(thread());
  // keys() returns a copy, which the loop needs because drop removes entries from peers_. The skin
  // is left in place for the next hall.
  for (QLocalSocket* socket : peers_.keys()) drop(socket);
  forgetKey();
  hallPid_ = 0;
  token_.clear();
  delete listener_;
  listener_ = nullptr;
  socketPath_.clear();
}

void ProcessAgent::forgetKey() {
  // Overwrites the characters before the buffer is released. An empty key_ then stands for "nobody
  // can be admitted".
  key_.fill('\0');
  key_.clear();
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
  // Checked before the write, so one text may carry the buffer past the limit; the next send then
  // drops the link.
  if (socket_->bytesToWrite() > kMaxUnreadBytes) {
    log(QStringLiteral("the hall stopped reading; disconnecting it"));
    drop(socket_);
    return;
  }
  socket_->write(hall_link::encodeLine(text));
  socket_->flush();
}

void ProcessAgent::sendSkin() {
  send(QStringLiteral("skinbgpath:") + hallSkin_.getBigSkinPath());
  send(QStringLiteral("bgcolor:") + hallSkin_.getBgColorName());
}

void ProcessAgent::slot_newConnection(QLocalSocket* socket, qint64 peerPid, qint64 peerUid) {
  VY_ASSERT_THREAD(thread());
  socket->setParent(this);
  if (peerUid != static_cast<qint64>(::getuid())) return refuse(socket, QStringLiteral("another user's process"));
  if (socket_ != nullptr) return refuse(socket, QStringLiteral("a second connection while the hall is linked"));
  if (key_.isEmpty() || hallPid_ <= 0 || peerPid != hallPid_)
    return refuse(socket, QStringLiteral("a process that is not the hall program started last"));
  // When the waiting room is full, the connection that has waited longest makes way for the new
  // one.
  if (waiting_.size() >= kMaxUnadmitted) drop(waiting_.first());
  peers_.insert(socket, std::make_shared<Peer>());
  waiting_.append(socket);
  connect(socket, &QLocalSocket::readyRead, this, &ProcessAgent::slot_dataRec);
  connect(socket, &QLocalSocket::disconnected, this, &ProcessAgent::slot_disconnected);
  // The socket is the timer's context, so the timer dies with it and the lambda cannot run on a
  // deleted socket.
  QTimer::singleShot(keyWaitMs_, socket, [this, socket] {
    if (waiting_.contains(socket)) refuse(socket, QStringLiteral("a connection that did not show the key in time"));
  });
  // Bytes that came before readyRead was connected raise no new signal, so a read is queued for
  // them.
  if (socket->bytesAvailable() > 0) QMetaObject::invokeMethod(this, "slot_dataRec", Qt::QueuedConnection);
}

void ProcessAgent::slot_dataRec() {
  VY_ASSERT_THREAD(thread());
  // Every connection with bytes waiting: a queued call may stand for any of them.
  const QList<QLocalSocket*> sockets = peers_.keys();
  for (QLocalSocket* socket : sockets) {
    // Handling an earlier socket may have dropped this one from peers_; drop deletes later, so the
    // pointer in the snapshot still holds.
    if (!peers_.contains(socket) || socket->bytesAvailable() <= 0) continue;
    QStringList lines;
    if (!peers_[socket]->reader.feed(socket->readAll(), lines)) {
      log(QStringLiteral("a hall line was too long; disconnecting"));
      drop(socket);
      continue;
    }
    for (const QString& line : lines) {
      // A line may end its own connection, through refuse or a slot run by the signal below; the
      // rest of the batch is then discarded.
      if (!peers_.contains(socket)) break;
      if (!peers_[socket]->admitted) {
        if (!key_.isEmpty() && line.toLatin1() == key_)
          admit(socket);
        else
          refuse(socket, QStringLiteral("a connection without the key"));
        continue;
      }
      emit sig_dataFromHall(line);
    }
  }
}

void ProcessAgent::admit(QLocalSocket* socket) {
  // The key has served: nothing else is let in with it, and those still waiting never will be.
  forgetKey();
  waiting_.removeOne(socket);
  for (QLocalSocket* other : QList<QLocalSocket*>(waiting_)) refuse(other, QStringLiteral("the hall linked first"));
  peers_[socket]->admitted = true;
  // Must precede the sends, which write to socket_ and drop the text while it is null.
  socket_ = socket;
  send(QLatin1String(hall_link::kTokenPrefix) + token_);
  if (hasHallSkin_) sendSkin();
}

void ProcessAgent::slot_disconnected() {
  VY_ASSERT_THREAD(thread());
  if (auto* socket = qobject_cast<QLocalSocket*>(sender())) drop(socket);
}

void ProcessAgent::refuse(QLocalSocket* socket, const QString& why) {
  // A flood of connections must not become a flood of log lines.
  if (!refusalWindow_.isValid() || refusalWindow_.elapsed() > kRefusalLogWindowMs) {
    refusalWindow_.start();
    refusalsLogged_ = 0;
  }
  if (refusalsLogged_ < kRefusalLogLines) log(QStringLiteral("closed ") + why);
  if (++refusalsLogged_ == kRefusalLogLines) log(QStringLiteral("further refusals go unlogged for a minute"));
  drop(socket);
}

void ProcessAgent::drop(QLocalSocket* socket) {
  peers_.remove(socket);
  waiting_.removeOne(socket);
  if (socket == socket_) socket_ = nullptr;
  // Comes before abort, whose disconnected signal would otherwise lead through slot_disconnected
  // back into drop. Deletion waits for the event loop because the socket may be the sender of the
  // signal being handled.
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}
