// The sign-in request record as the login fills it: the account, its kind, the lower-case
// hexadecimal MD5 digest of the password (the protocol's form), the online state, terminal type
// 6 and the client text "12.123".
#pragma once

#include "korvo/im_records.h"

#include <QByteArray>
#include <QString>

namespace login_request {

// The first whole-text match decides: 1 an account number (8 to 10, or 12 and more digits),
// 2 a mobile number, 3 an e-mail address, 4 up to 7 digits, else 0.
int accountKind(const QString& account);

QByteArray passwordDigest(const QString& password);

// Fills the zeroed record. False, leaving it zeroed, when the account or the host does not
// fit its field: a shortened account would be somebody else's.
bool build(const QString& host, int port, const QString& account, const QString& password, int onlineState,
           LoginRequest_s& record);

// What the HTTP client adds to its requests once signed in:
// "token_userid=<id>&token=<token>&device=6&version=1&", the token percent-encoded.
QString sessionTokenText(quint64 userId, const QString& token);

}  // namespace login_request
