// What the hall program needs to open its link, read from its command line and the two
// variables the client sets, and the checks that the link leads to our own client.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace harbel {

struct LinkStart {
  QString userId;      // 1 to 20 decimal digits
  QString socketPath;  // absolute
  QByteArray key;      // one line of printable text
  QString error;       // empty when the start is usable

  bool ok() const { return error.isEmpty(); }
};

// `arguments` without the program path: exactly one, "/tokenuserid:<id>".
LinkStart readLinkStart(const QStringList& arguments, const QByteArray& socketVariable, const QByteArray& keyVariable);

// Reads both variables and removes them from the environment, so that nothing the hall
// program starts inherits them; the key's text is also wiped from the environment block the
// process started with, so that no other process can read it there.
void takeLinkVariables(QByteArray* socketVariable, QByteArray* keyVariable);

bool isValidUserId(const QString& text);

// Empty when the socket's folder is a real folder of this user with no group or other
// permissions; otherwise why not.
QString checkSocketFolder(const QString& socketPath);

// The user id of the process at the other end of a connected local socket, or -1.
long long peerUid(qintptr socketDescriptor);

}  // namespace harbel
