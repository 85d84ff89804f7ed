#include "gearbin/save_name.h"

#include <QDir>
#include <QStringList>

namespace {

bool isPlainName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) return false;
  return true;
}

}  // namespace

QString downloadSaveName(const QUrl& url) {
  if (!url.isValid()) return {};
  // Segments are split before decoding, so an encoded "/" stays inside its segment and is
  // refused there.
  const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
  for (const QString& segment : segments) {
    const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
    if (decoded == QLatin1String("..") || decoded.contains(QLatin1String("../")) ||
        decoded.contains(QLatin1String("..\\")))
      return {};
  }
  const QString name = QUrl::fromPercentEncoding(segments.last().toUtf8());
  return isPlainName(name) ? name : QString();
}

bool isPlainBaseName(const QString& name) {
  return isPlainName(name) && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1String(".."));
}

QString downloadTarget(const QString& url, const QString& folder) {
  const QUrl parsed(url);
  const bool webUrl = parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https");
  const QString name = webUrl ? downloadSaveName(parsed) : QString();
  return name.isEmpty() || folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}
