// Reading a JSON text whose objects give a key more than once: the last value counts, as with
// Qt's own reader, and nothing of the earlier ones leaks (LeakSanitizer checks this program).
#include "json_values/json_document.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonDocument, ARepeatedKeyKeepsItsLastValueAtEveryDepth) {
  const struct {
    QByteArray json;
    QByteArray same;  // the document without repeated keys
  } cases[] = {
      {R"({"a":{"x":1},"a":2})", R"({"a":2})"},
      {R"({"a":[1,[2]], "b":1 , "a":[3]})", R"({"b":1,"a":[3]})"},
      {R"({"a":{},"a":[],"a":"last"})", R"({"a":"last"})"},
      {R"({"\u0061":{"y":[]},"a":1})", R"({"a":1})"},
      {R"({"o":{"k":{},"k":3},"o":{"k":[],"k":4}})", R"({"o":{"k":4}})"},
      {R"([{"k":{},"k":1},{"k":[],"k":2}])", R"([{"k":1},{"k":2}])"},
      {R"({"s":"}\",{\"s\":","t":{"s":[]},"s":"x"})", R"({"t":{"s":[]},"s":"x"})"},
      {"\xef\xbb\xbf{\"a\":[],\"a\":true}", R"({"a":true})"},
      {R"({"a":1,"b":{"c":null},"d":[-1.5e3,"é"]})", R"({"a":1,"b":{"c":null},"d":[-1.5e3,"é"]})"},
  };
  for (const auto& c : cases) {
    QJsonParseError error{};
    const QJsonDocument document = json_values::documentOf(c.json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << c.json.constData();
    EXPECT_EQ(document, QJsonDocument::fromJson(c.same)) << c.json.constData();
  }
}

TEST(JsonDocument, ABrokenTextGivesANullDocumentAndAnError) {
  for (const QByteArray& json :
       {QByteArray(R"({"a":})"), QByteArray(R"({"a":{},"a":1)"), QByteArray(R"({"a" 1})"), QByteArray(R"(["\x"])"),
        QByteArray("not json"), QByteArray(), QByteArray(R"({"a":[]}x)"), QByteArray(2000, '[')}) {
    QJsonParseError error{};
    EXPECT_TRUE(json_values::documentOf(json, &error).isNull()) << json.left(20).constData();
    EXPECT_NE(error.error, QJsonParseError::NoError) << json.left(20).constData();
  }
  EXPECT_TRUE(json_values::documentOf("{").isNull());
}

}  // namespace
