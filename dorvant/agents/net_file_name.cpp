#include "net_file_name.h"

#include "webmule/webmule.h"

#include <QRegularExpression>
#include <QUrl>

namespace NetFileName {

bool isSafe(const QString& name) {
  static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
  return safe.match(name).hasMatch();
}

QString downloadUrl(const QString& name) {
  return Webmule::instance()->serverBases().fileServer + QStringLiteral("/download/") +
         QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString forwardSlashes(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

}  // namespace NetFileName
