#include "harbel/plain_file_name.h"

#include "file_names/file_names.h"

namespace harbel {

namespace {

constexpr int kMaxNameBytes = 200;

}  // namespace

QString fileNameOfUrl(const QUrl& url) {
  const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
  const QByteArray segment = path.mid(path.lastIndexOf('/') + 1);
  const QByteArray name = QByteArray::fromPercentEncoding(segment);
  return QString::fromUtf8(name.constData(), name.size());  // keeps an embedded NUL, to be refused
}

bool isPlainFileName(const QString& name) {
  return file_names::isPlainName(name) && name.toUtf8().size() <= kMaxNameBytes;
}

QString localPathFor(const QString& folder, const QUrl& url) {
  const QString name = fileNameOfUrl(url);
  return isPlainFileName(name) ? file_names::inFolder(folder, name) : QString();
}

}  // namespace harbel
