/*
 * Names the local file for an address after its last path segment.
 */
#include "harbel/plain_file_name.h"

#include "file_names/file_names.h"

namespace harbel {

QString fileNameOfUrl(const QUrl& url) {
  const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
  // Cut before decoding: "/..%2Fx" gives "../x" whole, and file_names::inFolder decides on it.
  const QByteArray segment = path.mid(path.lastIndexOf('/') + 1);
  const QByteArray name = QByteArray::fromPercentEncoding(segment);
  return QString::fromUtf8(name.constData(), name.size());  // keeps an embedded NUL, to be refused
}

QString localPathFor(const QString& folder, const QUrl& url) {
  return file_names::inFolder(folder, fileNameOfUrl(url));
}

}  // namespace harbel
