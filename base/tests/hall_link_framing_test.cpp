// The hall link's line framing: what one text becomes on the wire, and how received bytes,
// however they are cut, become texts again.
#include "hall_link/hall_link.h"

#include <gtest/gtest.h>

namespace {

// A newline inside a text goes out as a space, since a raw one would end the line early and split
// the text in two; an empty text is still a line, a bare newline.
TEST(HallLinkLines, TextsBecomeOneLineEach) {
  const struct {
    QString text;
    QByteArray wire;
  } cases[] = {
      {QStringLiteral("getskin"), "getskin\n"},
      {QString(), "\n"},
      {QStringLiteral("rebackHall:频道一"), QStringLiteral("rebackHall:频道一\n").toUtf8()},
      {QStringLiteral("two\nlines"), "two lines\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(hall_link::encodeLine(c.text), c.wire) << c.text.toStdString();
}

// An unfinished tail is held for the next chunk and is no error: "half" yields no text, and a
// character split as e9 a2 | 91 comes out whole.
TEST(HallLinkLines, ReceivedBytesAreCutAtNewlinesWhateverTheirChunks) {
  const struct {
    QList<QByteArray> chunks;
    QStringList texts;
  } cases[] = {
      {{"OpenCurShow\nCloseCurShow\n"}, {"OpenCurShow", "CloseCurShow"}},
      {{"openchann", "elid:42\n"}, {"openchannelid:42"}},
      {{"half"}, {}},
      {{"\xe9\xa2", "\x91\n"}, {QStringLiteral("频")}},
  };
  for (const auto& c : cases) {
    hall_link::LineReader reader;
    QStringList texts;
    for (const QByteArray& chunk : c.chunks) ASSERT_TRUE(reader.feed(chunk, texts));
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(HallLinkLines, ALineBeyondTheLimitBreaksTheStream) {
  hall_link::LineReader reader;
  QStringList texts;
  // Exactly the limit may wait without a newline; one more byte fails.
  EXPECT_TRUE(reader.feed(QByteArray(hall_link::kMaxLineBytes, 'x'), texts));
  EXPECT_FALSE(reader.feed("y", texts));
  EXPECT_TRUE(texts.isEmpty());

  hall_link::LineReader fresh;
  // Texts completed before the overlong line are still handed over, even though the feed fails.
  EXPECT_FALSE(fresh.feed("ok\n" + QByteArray(hall_link::kMaxLineBytes + 1, 'x') + "\n", texts));
  EXPECT_EQ(texts, QStringList{"ok"});
}

}  // namespace
