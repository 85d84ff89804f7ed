// The parameters every request of the hall program carries: who asks, with which token,
// from which device and version. Every value is fully percent-encoded.
#pragma once

#include <QByteArray>
#include <QString>

namespace harbel {

struct HallCredentials {
  QString userId;
  QString token;
};

// "token_userid=<id>&token=<token>&device=6&version=1&" followed by `own` (already encoded).
QByteArray commonParams(const HallCredentials& credentials, const QByteArray& own);

// Appends "&token_userid=<id>&token=<token>&device=6&version=1" to a page address.
void appendTokenQuery(QString& address, const HallCredentials& credentials);

// One "key=value&" pair with the value percent-encoded; `last` leaves out the "&".
QByteArray queryPair(const char* key, const QString& value, bool last = false);

}  // namespace harbel
