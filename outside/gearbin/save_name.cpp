/*
 * Turns a download address into a plain file name and places it in a folder. downloadTarget
 * accepts http and https only, takes the name from downloadSaveName and, like baseNameFile, leaves
 * the joining to file_names::inFolder.
 */
#include "gearbin/save_name.h"

#include "file_names/file_names.h"

#include <QStringList>

QString downloadSaveName(const QUrl& url) {
  if (!url.isValid()) return {};
  // Segments are split before decoding, so an encoded "/" stays inside its segment and is
  // refused there.
  const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
  // A parent step in any segment refuses the whole address, though only the last one becomes the
  // name.
  for (const QString& segment : segments) {
    const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
    if (decoded == QLatin1String("..") || decoded.contains(QLatin1String("../")) ||
        decoded.contains(QLatin1String("..\\")))
      return {};
  }
  // split returns at least one entry, so last() is valid even for an empty path.
  const QString name = QUrl::fromPercentEncoding(segments.last().toUtf8());
  return file_names::isPlainName(name) ? name : QString();
}

QString baseNameFile(const QString& folder, const QString& name) {
  return file_names::inFolder(folder, name, file_names::Narrowing::Visible);
}

QString downloadTarget(const QString& url, const QString& folder) {
  const QUrl parsed(url);
  const bool webUrl = parsed.scheme() == QLatin1String("http") || parsed.scheme() == QLatin1String("https");
  const QString name = webUrl ? downloadSaveName(parsed) : QString();
  return file_names::inFolder(folder, name);
}
