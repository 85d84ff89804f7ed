#include "harbel/plain_file_name.h"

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
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  if (name.toUtf8().size() > kMaxNameBytes) return false;
  for (const QChar c : name) {
    const ushort code = c.unicode();
    if (code < 0x20 || code == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
  }
  return true;
}

QString localPathFor(const QString& folder, const QUrl& url) {
  const QString name = fileNameOfUrl(url);
  return isPlainFileName(name) ? folder + name : QString();
}

}  // namespace harbel
