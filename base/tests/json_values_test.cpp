// Reading the service's JSON values: every kind of value, and numbers beyond what each reader's
// type holds, as a broken or hostile answer may carry them.
#include "json_values/json_values.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The value as it comes in an answer, from its JSON text.
QJsonValue valueOf(const QByteArray& json) {
  const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]");
  EXPECT_TRUE(document.isArray()) << json.constData();
  return document.array().at(0);
}

TEST(JsonValues, EachKindOfValueAsTextNumbersAndId) {
  const struct {
    QByteArray json;
    QString text;
    int number;
    qint64 number64;
    quint64 id;
  } cases[] = {
      {"42", "42", 42, 42, 42},
      {"1.9", "1", 1, 1, 1},
      {"-1.9", "-1", -1, -1, 0},
      {"2147483647", "2147483647", 2147483647, 2147483647, 2147483647},
      {"-2147483648", "-2147483648", -2147483647 - 1, -2147483648ll, 0},
      {"2147483648", "2147483648", 0, 2147483648ll, 2147483648},
      {"9007199254740991", "9007199254740991", 0, 9007199254740991ll, 9007199254740991},
      {"9007199254740992", "9007199254740992", 0, 9007199254740992ll, 0},
      {"-9223372036854775808", "-9223372036854775808", 0, -9223372036854775807ll - 1, 0},
      // Beyond 64 bits: the number as text, never a wrapped integer; numeric fields 0.
      {"1e19", "1e+19", 0, 0, 0},
      {"-1e19", "-1e+19", 0, 0, 0},
      {"9223372036854775807", "9223372036854776000", 0, 0, 0},  // 2^63 once a double
      {"1e300", "1e+300", 0, 0, 0},
      {R"("18446744073709551615")", "18446744073709551615", 0, 0, 18446744073709551615ull},
      {R"("9223372036854775807")", "9223372036854775807", 0, 9223372036854775807ll, 9223372036854775807ull},
      {R"(" 7 ")", " 7 ", 7, 7, 7},
      {R"("-7")", "-7", -7, -7, 0},
      {R"("1e3")", "1e3", 0, 0, 0},
      {R"("x")", "x", 0, 0, 0},
      {"true", "true", 0, 0, 0},
      {"null", "", 0, 0, 0},
      {"{}", "", 0, 0, 0},
      {"[1]", "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json.constData());
    const QJsonValue value = valueOf(c.json);
    EXPECT_EQ(json_values::textOf(value), c.text);
    EXPECT_EQ(json_values::numberOf(value), c.number);
    EXPECT_EQ(json_values::int64Of(value), c.number64);
    EXPECT_EQ(json_values::idOf(value), c.id);
  }
  EXPECT_EQ(json_values::textOf(QJsonValue(QJsonValue::Undefined)), "");
}

}  // namespace
