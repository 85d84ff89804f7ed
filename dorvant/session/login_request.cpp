/*
 * Builds the sign-in record and the query text used after signing in. build() classifies the
 * account with accountKind() and hashes the password with passwordDigest(), while put() refuses
 * any text that would not fit its field whole.
 */
#include "login_request.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>

#include <cstring>

namespace login_request {

namespace {

constexpr uint16_t kTerminalType = 6;
constexpr char kClientText[] = "12.123";

// Copies text and its terminating zero into the field; false when they do not fit.
template <size_t N>
bool put(char (&field)[N], const QByteArray& text) {
  // The equal case is refused too, as the terminating zero needs a byte: a 16-byte field takes at
  // most 15 bytes of text.
  if (text.size() >= static_cast<int>(N)) return false;
  std::memcpy(field, text.constData(), static_cast<size_t>(text.size()));
  field[text.size()] = '\0';
  return true;
}

}  // namespace

int accountKind(const QString& account) {
  // The e-mail form is the service's own: its unescaped dots match any character.
  static const QRegularExpression kinds[] = {
      QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{8,10}|[0-9]{12,}"))),
      QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("1[345678][0-9]{9}"))),
      QRegularExpression(QRegularExpression::anchoredPattern(
          QStringLiteral("([0-9A-Za-z\\-_\\.]+)@([0-9a-z]+.[a-z]{2,3}(.[a-z]{2})?)"))),
      QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,7}"))),
  };
  // The index plus one is the kind, so the order of the patterns matters. "12345678" gives 1,
  // "13812345678" has 11 digits and gives 2, "1234567" gives 4, and "12012345678" matches none and
  // gives 0.
  for (int i = 0; i < 4; ++i) {
    if (kinds[i].match(account).hasMatch()) return i + 1;
  }
  return 0;
}

QByteArray passwordDigest(const QString& password) {
  return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
}

bool build(const QString& host, int port, const QString& account, const QString& password, int onlineState,
           LoginRequest_s& record) {
  record = LoginRequest_s{};
  if (!put(record.server_ip, host.toUtf8()) || !put(record.login_name, account.toUtf8())) {
    // The host may already have been written when the account fails.
    record = LoginRequest_s{};
    return false;
  }
  record.server_port = static_cast<uint16_t>(port);
  record.login_type = static_cast<uint16_t>(accountKind(account));
  put(record.password, passwordDigest(password));
  record.online_state = static_cast<uint16_t>(onlineState);
  record.terminal_type = kTerminalType;
  put(record.mac_addr, QByteArray(kClientText));
  record.has_camera = 0;
  return true;
}

// Each value is set into its own literal. With chained arg() calls on one string, the %26 that an
// "&" in the token becomes could be taken for a placeholder.
QString sessionTokenText(quint64 userId, const QString& token) {
  // The token is the service's text: whatever it holds must stay one query value.
  return QStringLiteral("token_userid=%1&").arg(userId) +
         QStringLiteral("token=%1&").arg(QString::fromLatin1(QUrl::toPercentEncoding(token))) +
         QStringLiteral("device=%1&").arg(QStringLiteral("6")) + QStringLiteral("version=%1&").arg(QStringLiteral("1"));
}

}  // namespace login_request
