/*
 * Checks file server names and builds their download addresses; downloadUrl does not call isSafe
 * itself, so the caller must do so first.
 */
#include "net_file_name.h"

#include "file_names/file_names.h"
#include "webmule/webmule.h"

#include <QUrl>

namespace NetFileName {

bool isSafe(const QString& name) { return file_names::isPlainName(name, file_names::Narrowing::Portable); }

QString downloadUrl(const QString& name) {
  // Percent-encoded output is pure ASCII, so fromLatin1 loses nothing.
  return Webmule::instance()->serverBases().fileServer + QStringLiteral("/download/") +
         QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString forwardSlashes(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

}  // namespace NetFileName
