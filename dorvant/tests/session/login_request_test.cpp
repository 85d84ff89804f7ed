// The sign-in request record: the account kinds, the password digest, and accounts or hosts
// that do not fit their fields.
#include "login_request.h"
#include "packed_value.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Rows of 8, 9, 10, 12 and 13 digits give kind 1, while eleven digits are judged as a phone number
// alone: 13912345678 gives 2, but 12912345678 gives 0 and does not fall back to 1. The 13-digit
// row exceeds 32 bits, so the kind must not depend on the number fitting an int. Full-width digits
// and upper-case mail addresses match nothing.
TEST(LoginRequest, AccountKindsByTheFirstWholeMatch) {
  const struct {
    const char* account;
    int kind;
  } cases[] = {
      {"12345678", 1},
      {"1234567890", 1},
      {"123456789012", 1},
      {"4294967297123", 1},
      {"13912345678", 2},
      {"12912345678", 0},
      {"10000000000", 0},
      {"alice.b@mail.com", 3},
      {"a_b-c@x9y.co.uk", 3},
      {"Alice@Mail.com", 0},
      {"1234567", 4},
      {"7", 4},
      {"", 0},
      {"alice", 0},
      {"123456789", 1},
      {"１２３", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(login_request::accountKind(QString::fromUtf8(c.account)), c.kind) << c.account;
}

TEST(LoginRequest, ThePasswordTravelsAsItsLowerCaseMd5Digest) {
  const struct {
    QString password;
    const char* digest;
  } cases[] = {
      {QString(), "d41d8cd98f00b204e9800998ecf8427e"},
      {QStringLiteral("alice123"), "7abdccbea8473767e91378e37850d296"},
      {QString(300, QLatin1Char('x')), nullptr},
      {QStringLiteral("密码"), nullptr},
  };
  // Rows without a known digest still check the shape, so a 300-character or non-ASCII password
  // must also come out as 32 lower-case characters.
  for (const auto& c : cases) {
    LoginRequest_s record{};
    ASSERT_TRUE(
        login_request::build(QStringLiteral("127.0.0.1"), 9000, QStringLiteral("alice"), c.password, 2, record));
    const QByteArray digest(record.password);
    EXPECT_EQ(digest.size(), 32);
    EXPECT_EQ(digest, digest.toLower());
    // The digest fills indices 0 to 31, so the terminator has to sit at 32 for the field to read
    // as a C string.
    EXPECT_EQ(record.password[32], '\0');
    if (c.digest != nullptr) {
      EXPECT_EQ(digest, QByteArray(c.digest));
    }
  }
}

TEST(LoginRequest, FieldsAreFilledAsTheServerReadsThem) {
  LoginRequest_s record{};
  ASSERT_TRUE(login_request::build(QStringLiteral("tas.example"), 9000, QStringLiteral("13912345678"),
                                   QStringLiteral("pw"), 3, record));
  EXPECT_STREQ(record.server_ip, "tas.example");
  EXPECT_EQ(record.server_port, 9000);
  EXPECT_STREQ(record.login_name, "13912345678");
  // The kind is derived from the account text: 13912345678 is the phone row above, hence 2.
  EXPECT_EQ(record.login_type, 2);
  EXPECT_EQ(vytest::Value(record.online_state), 3);
  EXPECT_EQ(vytest::Value(record.terminal_type), 6);
  EXPECT_STREQ(record.mac_addr, "12.123");
  EXPECT_EQ(vytest::Value(record.has_camera), 0);
}

// The limit counts UTF-8 bytes, not characters: 86 characters of three bytes each are refused
// although 255 ASCII letters pass.
TEST(LoginRequest, AnAccountOrHostBeyond255BytesIsRefusedNotCut) {
  const QString fits(255, QLatin1Char('a'));
  const QString tooLong(256, QLatin1Char('a'));
  const QString wideTooLong(86, QChar(0x4E00));  // 258 bytes of UTF-8
  const struct {
    QString host;
    QString account;
    bool accepted;
  } cases[] = {
      {QStringLiteral("h"), fits, true},
      {QStringLiteral("h"), tooLong, false},
      {QStringLiteral("h"), wideTooLong, false},
      {tooLong, QStringLiteral("alice"), false},
  };
  for (const auto& c : cases) {
    LoginRequest_s record{};
    EXPECT_EQ(login_request::build(c.host, 1, c.account, QStringLiteral("pw"), 0, record), c.accepted);
    // A refused build leaves the login name empty, even when the host was the part that did not
    // fit.
    if (!c.accepted) {
      EXPECT_EQ(record.login_name[0], '\0');
    }
  }
}

}  // namespace

namespace {

TEST(LoginRequest, TheSessionTokenTextEndsEachPartWithAnAmpersand) {
  EXPECT_EQ(login_request::sessionTokenText(42, QStringLiteral("tok")),
            QStringLiteral("token_userid=42&token=tok&device=6&version=1&"));
  // The id 4294967297 is 2^32 + 1, which a 32-bit conversion would turn into 1; an empty token
  // still keeps its key.
  EXPECT_EQ(login_request::sessionTokenText(4294967297ull, QString()),
            QStringLiteral("token_userid=4294967297&token=&device=6&version=1&"));
  // Characters that would change or cut the query stay inside the token's value.
  EXPECT_EQ(login_request::sessionTokenText(7, QStringLiteral("a+b%c&d#e=f/g h")),
            QStringLiteral("token_userid=7&token=a%2Bb%25c%26d%23e%3Df%2Fg%20h&device=6&version=1&"));
}

}  // namespace
