// Reading a JSON text as strictly as RFC 8259 says: a key given twice keeps its last value, as with
// Qt's own reader, and nothing of the earlier ones leaks (LeakSanitizer checks this program); every
// string reads as the code points it stands for; anything that is not JSON is refused, wherever it
// stands, with what is wrong and where.
#include "json_values/json_document.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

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
      {R"({"\u00e9":[1],"é":2})", R"({"é":2})"},
      {R"({"\ud83d\ude00":[],"😀":1})", R"({"😀":1})"},
      {R"({"o":{"k":{},"k":3},"o":{"k":[],"k":4}})", R"({"o":{"k":4}})"},
      {R"([{"k":{},"k":1},{"k":[],"k":2}])", R"([{"k":1},{"k":2}])"},
      {R"({"s":"}\",{\"s\":","t":{"s":[]},"s":"x"})", R"({"t":{"s":[]},"s":"x"})"},
      {"\xef\xbb\xbf{\"a\":[],\"a\":true}", R"({"a":true})"},
      {R"({"a":1,"b":{"c":null},"d":[-1.5e3,"é",0,-0.0,1E+2,123456789012345678901234567890]})",
       R"({"a":1,"b":{"c":null},"d":[-1.5e3,"é",0,-0.0,1E+2,123456789012345678901234567890]})"},
      // Keys that differ past an escaped NUL are different keys.
      {R"({"a\u0000x":[1],"a\u0000y":2})", R"({"a\u0000x":[1],"a\u0000y":2})"},
  };
  for (const auto& c : cases) {
    QJsonParseError error{};
    const QJsonDocument document = json_values::documentOf(c.json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << c.json.constData();
    EXPECT_EQ(document, QJsonDocument::fromJson(c.same)) << c.json.constData();
  }
}

// Each string is read as the code points it stands for, against a document the test builds: Qt's
// own reading of the same text drops a U+FEFF that begins a string without escapes. A half of a
// surrogate pair given as an escape, which RFC 8259's grammar allows, is U+FFFD, so that one bad
// nickname does not cost a whole list.
TEST(JsonDocument, EveryStringIsReadAsTheCodePointsItStandsFor) {
  const QString bom(QChar(0xFEFF));
  const QString bad(QChar(0xFFFD));
  const struct {
    QByteArray json;
    QJsonDocument read;
  } cases[] = {
      {"{\"a\":1,\"\xef\xbb\xbf"
       "a\":2}",
       QJsonDocument(QJsonObject{{"a", 1}, {bom + "a", 2}})},
      {"[\"\xef\xbb\xbf\",\"\xef\xbb\xbf\xc3\xa9\",\"\xef\xbb\xbf\xef\xbb\xbf"
       "b\",\"x\xef\xbb\xbf\",\"\xef\xbb\xbf\\n\"]",
       QJsonDocument(QJsonArray{bom, bom + QChar(0xE9), bom + bom + "b", "x" + bom, bom + "\n"})},
      {"\xef\xbb\xbf[\"\xef\xbb\xbf"
       "a\"]",
       QJsonDocument(QJsonArray{bom + "a"})},
      // A key that begins with a U+FEFF, raw or escaped, is one key, and its earlier value goes.
      {"{\"\xef\xbb\xbf"
       "a\":[1],\"a\":2,\"\\ufeffa\":{\"b\":[]},\"\xef\xbb\xbf"
       "a\":3}",
       QJsonDocument(QJsonObject{{"a", 2}, {bom + "a", 3}})},
      {"{\"\\u0061\xef\xbb\xbf\":[1],\"a\":2}", QJsonDocument(QJsonObject{{"a" + bom, QJsonArray{1}}, {"a", 2}})},
      {R"(["\ud800x","\udc00","\ud800\u0041","x\ud83dy","\ud800\ud83d\ude00","\udc00\udc00","\udbff\""])",
       QJsonDocument(QJsonArray{bad + "x", bad, bad + "A", "x" + bad + "y", bad + QString::fromUtf8("😀"), bad + bad,
                                bad + "\""})},
      {R"([{"nickName":"a\ud800"},{"nickName":"b"}])",
       QJsonDocument(QJsonArray{QJsonObject{{"nickName", "a" + bad}}, QJsonObject{{"nickName", "b"}}})},
      // Halves of pairs are one key with each other and with U+FFFD itself, raw or escaped.
      {"{\"\\ud800\":[1],\"\xef\xbf\xbd\":{},\"\\udfff\":[2],\"\\ufffd\":3}", QJsonDocument(QJsonObject{{bad, 3}})},
      {R"({"\ud800x":[1],"\udbffx":2})", QJsonDocument(QJsonObject{{bad + "x", 2}})},
  };
  for (const auto& c : cases) {
    QJsonParseError error{};
    const QJsonDocument document = json_values::documentOf(c.json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << c.json.toHex().constData();
    EXPECT_EQ(document, c.read) << c.json.toHex().constData() << " reads "
                                << document.toJson(QJsonDocument::Compact).toHex().constData();
  }
}

TEST(JsonDocument, AKeyRepeatedInALargeObjectKeepsItsLastValue) {
  QByteArray json = "{";
  QJsonObject same;
  for (int i = 0; i < 40; ++i) {
    json += "\"k" + QByteArray::number(i % 30) + "\":[" + QByteArray::number(i) + "],";
    same.insert(QStringLiteral("k%1").arg(i % 30), QJsonArray{i});
  }
  json += "\"k3\":{\"last\":true}}";
  same.insert(QStringLiteral("k3"), QJsonObject{{QStringLiteral("last"), true}});
  EXPECT_EQ(json_values::documentOf(json), QJsonDocument(same));
}

TEST(JsonDocument, WhatIsNotJsonIsRefusedWhereverItStands) {
  using E = QJsonParseError;
  const struct {
    QByteArray json;
    E::ParseError error;
    int offset;
  } cases[] = {
      // Raw control characters, a NUL included: Qt takes these two keys as one.
      {QByteArray::fromHex("7b22610078223a5b312c322c335d2c22610079223a317d"), E::IllegalValue, 3},
      {"[\"\x01\"]", E::IllegalValue, 2},
      {"[\"a\tb\"]", E::IllegalValue, 3},
      // Numbers outside the grammar or a double's range, in a member that a later one replaces too.
      {R"({"a":1e+-.5,"a":1})", E::IllegalNumber, 5},
      {R"({"a":--1,"a":1})", E::IllegalNumber, 5},
      {R"({"a":01,"a":1})", E::IllegalNumber, 5},
      {R"({"a":1e400,"a":1})", E::IllegalNumber, 5},
      {R"({"a":2e-324,"a":1})", E::IllegalNumber, 5},
      {"[1.]", E::IllegalNumber, 1},
      {"[.5]", E::IllegalValue, 1},
      {"[+1]", E::IllegalValue, 1},
      {"[1e]", E::IllegalNumber, 1},
      {"[-]", E::IllegalNumber, 1},
      {"[1" + QByteArray(400, '0') + "]", E::IllegalNumber, 1},
      // Invalid UTF-8, which must not become one key with a real U+FFFD.
      {"{\"\xff\":{},\"\xef\xbf\xbd\":1}", E::IllegalUTF8String, 2},
      {"{\"a\":\"\xff\",\"a\":1}", E::IllegalUTF8String, 6},
      {"[\"\xc0\xaf\"]", E::IllegalUTF8String, 2},
      {"[\"\xed\xa0\x80\"]", E::IllegalUTF8String, 2},
      {"[\"\xf4\x90\x80\x80\"]", E::IllegalUTF8String, 2},
      {"[\"\xe4\xb8\"]", E::IllegalUTF8String, 2},
      {"[\xe4\xb8\xad]", E::IllegalValue, 1},
      // Escapes other than RFC 8259's, after half a surrogate pair too.
      {R"({"a":"\u 061","a":1})", E::IllegalEscapeSequence, 6},
      {R"({"a":"\u+061","a":1})", E::IllegalEscapeSequence, 6},
      {R"({"a":"\u0x61","a":1})", E::IllegalEscapeSequence, 6},
      {R"(["\'"])", E::IllegalEscapeSequence, 2},
      {R"(["\@"])", E::IllegalEscapeSequence, 2},
      {R"(["\ud800\u12"])", E::IllegalEscapeSequence, 8},
      {R"(["\ud800\x"])", E::IllegalEscapeSequence, 8},
      // Structure.
      {R"({"a":})", E::IllegalValue, 5},
      {R"({"a":{},"a":1)", E::UnterminatedObject, 13},
      {R"({"a" 1})", E::MissingNameSeparator, 5},
      {R"({1:2})", E::IllegalValue, 1},
      {R"({"a":1 "b":2})", E::MissingValueSeparator, 7},
      {R"({"a":1,})", E::MissingObject, 7},
      {"[1,]", E::MissingObject, 3},
      {"[1", E::UnterminatedArray, 2},
      {R"(["a)", E::UnterminatedString, 3},
      {"[tru]", E::IllegalValue, 1},
      {R"({"a":[]}x)", E::GarbageAtEnd, 8},
      {"1", E::IllegalValue, 0},
      {R"("a")", E::IllegalValue, 0},
      {"not json", E::IllegalValue, 0},
      {"", E::IllegalValue, 0},
      {" ", E::IllegalValue, 1},
      {QByteArray(1025, '[') + QByteArray(1025, ']'), E::DeepNesting, 1024},
  };
  for (const auto& c : cases) {
    QJsonParseError error{};
    EXPECT_TRUE(json_values::documentOf(c.json, &error).isNull()) << c.json.left(40).toHex().constData();
    EXPECT_EQ(error.error, c.error) << c.json.left(40).toHex().constData();
    EXPECT_EQ(error.offset, c.offset) << c.json.left(40).toHex().constData();
  }
  EXPECT_FALSE(json_values::documentOf(QByteArray(1024, '[') + QByteArray(1024, ']')).isNull());
}

}  // namespace
