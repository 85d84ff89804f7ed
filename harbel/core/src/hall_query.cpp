/*
 * Builds the parameters shared by the hall requests, percent-encoding each value so that "&" or
 * "=" inside it cannot split a pair.
 */
#include "harbel/hall_query.h"

#include <QUrl>

namespace harbel {

QByteArray queryPair(const char* key, const QString& value, bool last) {
  QByteArray pair = QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
  if (!last) pair += '&';
  return pair;
}

// Each common pair ends with "&", so `own` can follow directly.
QByteArray commonParams(const HallCredentials& credentials, const QByteArray& own) {
  return queryPair("token_userid", credentials.userId) + queryPair("token", credentials.token) +
         queryPair("device", QStringLiteral("6")) + queryPair("version", QStringLiteral("1")) + own;
}

void appendTokenQuery(QString& address, const HallCredentials& credentials) {
  QByteArray query = commonParams(credentials, QByteArray());
  // Drops the "&" left after "version=1". The address needs its "?" already, since the text added
  // starts with "&".
  query.chop(1);
  address += QLatin1Char('&') + QString::fromLatin1(query);
}

}  // namespace harbel
