/*
 * Gathers and checks what the program needs before it opens its link. The variables are taken out
 * of the environment first, then checked together with the argument, and then the socket's folder
 * is checked. Each check reports the first failure as text, and an empty text from
 * checkSocketFolder means success. Once connected, peerUid tells which user runs the other end.
 */
#include "harbel/link_start.h"

#include "hall_link/hall_link.h"

#include <QFileInfo>

#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harbel {

namespace {

constexpr int kMaxUserIdDigits = 20;
constexpr int kMaxKeyBytes = 1024;

bool isPrintableLine(const QByteArray& text) {
  for (const char c : text) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise
    // be negative and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

bool isValidUserId(const QString& text) {
  if (text.isEmpty() || text.size() > kMaxUserIdDigits) return false;
  for (const QChar c : text) {
    // A plain range rather than QChar::isDigit, which also accepts the digits of other scripts.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

LinkStart readLinkStart(const QStringList& arguments, const QByteArray& socketVariable, const QByteArray& keyVariable) {
  LinkStart start;
  const QLatin1String prefix(hall_link::kUserIdArgument);
  if (arguments.size() != 1 || !arguments.front().startsWith(prefix)) {
    start.error = QStringLiteral("expected the only argument %1<user id>").arg(prefix);
    return start;
  }
  // For example "/tokenuserid:1001" leaves "1001".
  start.userId = arguments.front().mid(prefix.size());
  if (!isValidUserId(start.userId)) {
    start.error = QStringLiteral("the user id must be 1 to %1 decimal digits").arg(kMaxUserIdDigits);
    return start;
  }
  start.socketPath = QString::fromLocal8Bit(socketVariable);
  if (socketVariable.isEmpty() || !socketVariable.startsWith('/')) {
    start.error = QStringLiteral("%1 must name an absolute socket path").arg(QLatin1String(hall_link::kSocketPathEnv));
    return start;
  }
  // The key is sent as one line, so a '\n' inside it would split it; isPrintableLine refuses that
  // with the other control characters.
  if (keyVariable.isEmpty() || keyVariable.size() > kMaxKeyBytes || !isPrintableLine(keyVariable)) {
    start.error = QStringLiteral("%1 must hold a one-line key").arg(QLatin1String(hall_link::kKeyEnv));
    return start;
  }
  start.key = keyVariable;
  return start;
}

void takeLinkVariables(QByteArray* socketVariable, QByteArray* keyVariable) {
  *socketVariable = qgetenv(hall_link::kSocketPathEnv);
  *keyVariable = qgetenv(hall_link::kKeyEnv);
  // Unsetting a variable only drops it from the process's list: its text stays in the block the
  // program started with, which other processes of the user read in /proc/<pid>/environ for the
  // program's whole life. The key's bytes there are overwritten.
  if (char* key = std::getenv(hall_link::kKeyEnv)) std::memset(key, 0, std::strlen(key));
  // Comes after the overwriting, since getenv no longer finds a variable once it is unset.
  qunsetenv(hall_link::kSocketPathEnv);
  qunsetenv(hall_link::kKeyEnv);
}

QString checkSocketFolder(const QString& socketPath) {
  const QByteArray folder = QFileInfo(socketPath).absolutePath().toLocal8Bit();
  struct stat info {};
  // lstat does not follow a link in the last part of the path, so a symbolic link to a folder is
  // refused as well.
  if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return QStringLiteral("the socket's folder does not exist");
  }
  if (info.st_uid != ::geteuid()) return QStringLiteral("the socket's folder belongs to another user");
  // Mode 0700 passes; 0710 or 0755 does not.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return QStringLiteral("the socket's folder is open to other users");
  }
  return QString();
}

// Returns -1 on failure. The type is wider than uid_t, so -1 can't be mistaken for a real user id.
long long peerUid(qintptr socketDescriptor) {
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  if (socketDescriptor < 0 ||
      ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
    return -1;
  }
  return credentials.uid;
}

}  // namespace harbel
