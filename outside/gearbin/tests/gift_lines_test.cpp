// The gift and nobility lines: every name and shout another user chose shows as the text it is,
// whatever markup it holds, and the only pictures a line holds are the local files it was given,
// as file: URLs.
#include "gearbin/common_fun.h"
#include "html_text.h"
#include "qt_test_support.h"
#include "service_records/gift_records.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <functional>

namespace {

// Holds a tag, both kinds of quote and a bare ampersand. Put unescaped into a line, it would
// become a picture and vanish from the plain text, so both checks below would notice.
const QString kHostile = QStringLiteral("<img src=x onerror=alert(1)>\"'&");

// The pictures a line shows besides our own resources, as the message area would load them.
QString picturesOf(const QTextDocument& document) {
  // In a QTextDocument a picture is a fragment with an image format, so walking the fragments of
  // each block finds them in reading order. The negative lookahead then drops names that begin
  // with qrc:.
  QStringList names;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) names << it.fragment().charFormat().toImageFormat().name();
  return names.filter(QRegularExpression(QStringLiteral("^(?!qrc:)"))).join(QLatin1Char(' '));
}

// Full encoding turns ro"se<b>.gif into ro%22se%3Cb%3E.gif, which leaves no quote or bracket that
// could end the src attribute early.
QString fileUrl(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

TEST(GiftLines, EveryMakerShowsAHostileNameAsTextAndOnlyItsOwnPictures) {
  testApp();
  // A path with the characters markup needs: it must stay one picture of that file.
  const QString gift = QStringLiteral("/home/u/gift/ro\"se<b>.gif");
  const QString car = QStringLiteral("/home/u/car/car&1.png");
  const QString head = QStringLiteral("/home/u/share/head.png");
  ReciveGiftInfo received;
  received.senderName = kHostile;
  received.receiverName = kHostile;
  received.senderNoble = marquis_lvl;
  received.anchorLevel = 3;
  received.giftGifPath = gift;
  received.count = 7;
  received.continueCount = 7;
  const struct {
    const char* maker;
    QString line;
    // Two where the line takes a sender and a receiver, or a name and a shout; one where it takes
    // a single name.
    int names;  // how often the hostile text shows
    QStringList pictures;
  } cases[] = {
      {"gift", CommonFun::generateRecvGiftHtml(received, 4, 3, 0, true, head), 2, {fileUrl(head), fileUrl(gift)}},
      {"gift, no anchor picture", CommonFun::generateRecvGiftHtml(received, 1, 1, 0, false, head), 2, {fileUrl(gift)}},
      {"end of a run", CommonFun::generateGiftContinusEndHtml(received), 2, {fileUrl(gift)}},
      {"shout", CommonFun::generateNobleSpeakHtml(duke_lvl, kHostile, kHostile), 2, {}},
      {"noble entry", CommonFun::generateNobleEnterHtml(kHostile, kingliness_lvl, car), 1, {fileUrl(car)}},
      {"noble entry without a car", CommonFun::generateNobleEnterHtml(kHostile, Lord_lvl, QString()), 1, {}},
      {"greeting", CommonFun::generateUnNobleEnterHtml(null_lvl, kHostile), 1, {}},
      {"title opened", CommonFun::generateOpenNobleHtml(kHostile, baron_lvl), 1, {}},
      {"renewed", CommonFun::genertateRenewNobleHtml(kHostile, count_lvl), 1, {}},
      {"every channel", CommonFun::generatateGiftAllChannelHtml(kHostile, 5, gift, 9, 1), 1, {fileUrl(gift)}},
  };
  for (const auto& c : cases) {
    QTextDocument document;
    // The line is parsed as rich text instead of being compared as a string, so a maker's markup
    // may change freely as long as the names and pictures come out the same.
    document.setHtml(c.line);
    EXPECT_EQ(document.toPlainText().count(kHostile), c.names) << c.maker << ": " << c.line;
    // Joining keeps order and number: a picture too many, one missing or two swapped all fail.
    EXPECT_EQ(picturesOf(document), c.pictures.join(QLatin1Char(' '))) << c.maker << ": " << c.line;
  }
}

TEST(GiftLines, AGiftLineTellsWhichOfTheGiftsItCovers) {
  testApp();
  ReciveGiftInfo received;
  received.senderName = QStringLiteral("Alice");
  received.receiverName = QStringLiteral("Bob");
  const struct {
    // The last gift covered is first + step - 1: 4 and 3 give 4~6, 991 and 10 give 991~1000. A
    // step of 1 shows a single number instead of a range, and the rest leaves the range as it is.
    qint64 first, step, rest;
    const char* covered;
  } cases[] = {{1, 1, 0, "第1个"}, {4, 3, 0, "第4~6个"}, {199, 3, 3, "第199~201个"}, {991, 10, 10, "第991~1000个"}};
  for (const auto& c : cases) {
    const QString shown =
        html_text::plainTextOf(CommonFun::generateRecvGiftHtml(received, c.first, c.step, c.rest, false, QString()));
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.covered))) << shown;
  }
}

TEST(GiftLines, TitlesAndTheAnchorsLevelShowOnlyForKnownValues) {
  testApp();
  ReciveGiftInfo received;
  received.senderName = QStringLiteral("Alice");
  received.receiverName = QStringLiteral("Bob");
  // Takes plain ints so that values without a title, such as 8, can be cast in. Each call sets
  // both fields anew, so nothing carries over from the call before.
  const auto shown = [&](int senderNoble, int anchorLevel) {
    received.senderNoble = static_cast<NobleLel>(senderNoble);
    received.anchorLevel = anchorLevel;
    return html_text::plainTextOf(CommonFun::generateRecvGiftHtml(received, 1, 1, 0, false, QString()));
  };
  // The space straight after Bob matters: it shows that no level stands between the name and what
  // follows. Levels 0 and -1 both leave it out.
  EXPECT_TRUE(shown(0, 0).startsWith(QStringLiteral("Alice 送给 Bob ")));
  EXPECT_TRUE(shown(8, -1).startsWith(QStringLiteral("Alice 送给 Bob ")));
  EXPECT_TRUE(shown(7, 12).startsWith(QStringLiteral("[国王]Alice 送给 Bob[主播12级] ")));
}

}  // namespace
