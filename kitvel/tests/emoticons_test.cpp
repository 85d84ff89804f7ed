// The emoticon table's lookups, the picker's cells (borders, tool tips, presses, hover
// animation) and the font bar and popup that hold it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "kitvel/chat_emoticons.h"
#include "kitvel/chat_font_and_emoticons.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

// Pads the number to two digits, as the resource names have it: path(1) ends in 01.gif and
// path(30) in 30.gif.
QString path(int n) { return QStringLiteral(":/exp/Resources/exp/%1.gif").arg(n, 2, 10, QLatin1Char('0')); }

// Row and column count from 0 and must name a filled place, because itemAtPosition() returns null
// elsewhere and the result is used unchecked. The layout is found by its object name, so renaming
// it breaks the helper.
ChatMovieGifLable* cellAt(ChatEmoticons& grid, int row, int column) {
  auto* layout = grid.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
  return qobject_cast<ChatMovieGifLable*>(layout->itemAtPosition(row, column)->widget());
}

}  // namespace

TEST(ChatEmoticons, LooksEveryNameUpBothWays) {
  ChatEmoticons grid;
  QSet<QString> names;
  for (int n = 1; n <= 60; ++n) {
    // Goes from number to name and back to the path, then asks the free functions the same, so the
    // widget and the table must agree for each of the 60 numbers.
    const QString name = grid.getInfoExByGifName(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    ASSERT_FALSE(name.isEmpty()) << n;
    EXPECT_FALSE(name.contains('[') || name.contains(']'));
    names.insert(name);
    EXPECT_EQ(grid.getGifPathByInfoEx(name), path(n));
    EXPECT_EQ(kitvel::emoticonGifPath(name), path(n));
    EXPECT_EQ(kitvel::emoticonName(n), name);
    EXPECT_FALSE(QPixmap(path(n)).isNull()) << "the bundle carries " << path(n);
  }
  // The set drops duplicates, so 60 entries prove the names distinct; two emoticons with one name
  // could not both be found by it.
  EXPECT_EQ(names.size(), 60);
}

// The text is read as a number, so "1" and "01" name the same emoticon. 0 and 61 lie just outside
// the range 1 to 60, and they, a negative number and plain letters give an empty name.
TEST(ChatEmoticons, NameOfNumberText) {
  const struct {
    const char* gifName;
    const char* name;
  } cases[] = {{"01", "大笑"}, {"1", "大笑"}, {"46", "OK"}, {"60", "粑粑"},
               {"0", ""},      {"61", ""},    {"-3", ""},   {"abc", ""}};
  ChatEmoticons grid;
  for (const auto& c : cases) {
    EXPECT_EQ(grid.getInfoExByGifName(QString::fromUtf8(c.gifName)), QString::fromUtf8(c.name)) << c.gifName;
  }
  EXPECT_EQ(grid.getGifPathByInfoEx(QStringLiteral("大笑")), path(1));
  // Names must match exactly: brackets are not stripped, and "ok" does not find "OK", which is
  // number 46.
  EXPECT_EQ(grid.getGifPathByInfoEx(QStringLiteral("[大笑]")), QString());
  EXPECT_EQ(grid.getGifPathByInfoEx(QStringLiteral("ok")), QString());
}

TEST(ChatEmoticons, CellTellsAndReportsItsEmoticonAndGridRelaysIt) {
  ChatEmoticons grid;
  // Twelve cells to a row and numbers from 1 make row 2, column 5 emoticon 2 * 12 + 5 + 1 = 30.
  ChatMovieGifLable* cell = cellAt(grid, 2, 5);
  EXPECT_EQ(cell->toolTip(), QStringLiteral("得意"));
  QSignalSpy relayed(&grid, &ChatEmoticons::sig_movieGifLabelClicked);
  // A right press is sent because the cell reports it as well, not only the left button.
  mouse(cell, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  ASSERT_EQ(relayed.count(), 1);
  EXPECT_EQ(relayed.at(0).at(0).toString(), path(30));
  EXPECT_EQ(relayed.at(0).at(1).toString(), QStringLiteral("得意"));
}

// The first cell draws all four sides. The last one, at row 4 and column 11, leaves its left and
// top transparent, because the neighbours' right and bottom lines already lie there and a second
// line would double the width.
TEST(ChatEmoticons, NeighboursShareOneBorderLine) {
  ChatEmoticons grid;
  EXPECT_EQ(cellAt(grid, 0, 0)->styleSheet(),
            QStringLiteral("QLabel{border-width:1px; border-style:solid; border-left-color:rgb(127,127,127); "
                           "border-bottom-color:rgb(127,127,127); border-right-color:rgb(127,127,127); "
                           "border-top-color:rgb(127,127,127);}"));
  EXPECT_EQ(cellAt(grid, 4, 11)->styleSheet(),
            QStringLiteral("QLabel{border-width:1px; border-style:solid; border-left-color:transparent; "
                           "border-bottom-color:rgb(127,127,127); border-right-color:rgb(127,127,127); "
                           "border-top-color:transparent;}"));
}

TEST(ChatMovieGifLable, PlaysWhileHoveredAndRestartsFromTheFirstFrame) {
  ChatMovieGifLable cell(path(1), QStringLiteral("大笑"));
  EXPECT_FALSE(cell.pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(cell.movie(), nullptr) << "a still picture until hovered";
  enter(&cell);
  QMovie* movie = cell.movie();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->state(), QMovie::Running);
  // Steps the movie by hand, so the test need not wait for the frame timer. Leaving must stop on
  // the frame reached, and only the next hover rewinds.
  movie->jumpToNextFrame();
  const int reached = movie->currentFrameNumber();
  leave(&cell);
  EXPECT_EQ(movie->state(), QMovie::NotRunning);
  EXPECT_EQ(movie->currentFrameNumber(), reached);
  // The pointer taken at the first hover is used again below, so the cell has to keep its QMovie
  // and restart it rather than build a new one for each hover.
  enter(&cell);
  EXPECT_EQ(movie->state(), QMovie::Running);
  EXPECT_EQ(movie->currentFrameNumber(), 0);
}

TEST(ChatMovieGifLable, MissingOrEmptyPathsStillReportAndChangeRebuilds) {
  // A path that leads to no file leaves the picture null, yet hovering and pressing must work and
  // the press must still be reported.
  ChatMovieGifLable missing(QStringLiteral(":/exp/none.gif"), QStringLiteral("无"));
  EXPECT_TRUE(missing.pixmap(Qt::ReturnByValue).isNull());
  QSignalSpy pressed(&missing, &ChatMovieGifLable::sig_movieGifLabelClicked);
  enter(&missing);
  mouse(&missing, QEvent::MouseButtonPress, {1, 1});
  EXPECT_EQ(pressed.count(), 1);

  // With an empty path the cell builds no movie on hover and shows no tool tip, even though a name
  // was given.
  ChatMovieGifLable empty(QString(), QStringLiteral("空"));
  enter(&empty);
  EXPECT_EQ(empty.movie(), nullptr);
  EXPECT_TRUE(empty.toolTip().isEmpty());

  // A cell that began empty must take its picture, tool tip and movie from the new path; the movie
  // appears only after the next hover.
  empty.changeMovieGif(path(46), QStringLiteral("OK"));
  EXPECT_EQ(empty.toolTip(), QStringLiteral("OK"));
  EXPECT_FALSE(empty.pixmap(Qt::ReturnByValue).isNull());
  enter(&empty);
  ASSERT_NE(empty.movie(), nullptr);
  EXPECT_EQ(empty.movie()->fileName(), path(46));
}

TEST(ChatFontAndEmoticons, NewPopupShowsSizeTwentySwitchesOffAndPaintsBandAndBorder) {
  ChatFontAndEmoticons popup;
  popup.show();
  EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(popup.findChild<QComboBox*>(QStringLiteral("cb_fontSize"))->currentText(), QStringLiteral("20"));
  for (const char* name : {"btn_fontBold", "btn_fontItalic", "btn_fontUnderline"}) {
    const QString sheet = popup.findChild<QPushButton*>(QString::fromLatin1(name))->styleSheet();
    // The sheet is compared as text, down to the trailing tabs. One arg() fills both %1 places,
    // and the picture name without "_pressed" is the state switched off.
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("QPushButton#%1{border:0px solid;background-image:url(:/chatWindow/"
                                                "Resources/chatWindow/%1.png);}\t\t\t")
                                     .arg(QString::fromLatin1(name))))
        << sheet;
  }
  const QImage painted = paint(&popup);
  // This samples y = 31, below the coloured band that the next check reads at y = 13.
  EXPECT_EQ(painted.pixelColor(popup.width() / 2, 1 + 26 + 4), QColor(255, 255, 255)) << "above the first row";
  EXPECT_EQ(painted.pixelColor(popup.width() - 120, 13), QColor(196, 236, 255)) << "the band behind the spacer";
  EXPECT_EQ(painted.pixelColor(0, popup.height() / 2), QColor(Qt::gray));
  EXPECT_EQ(painted.pixelColor(popup.width() / 2, popup.height() - 1), QColor(Qt::gray));
}

// A window of its own: a Chinese title, and the whole name of a long font family in view.
TEST(ChatFontAndEmoticons, TitledInChineseAndShowsTheWholeFamilyName) {
  ChatFontAndEmoticons popup;
  popup.initFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 15), QColor());
  popup.show();
  EXPECT_EQ(popup.windowTitle(), QStringLiteral("表情"));
  auto* family = popup.findChild<QFontComboBox*>(QStringLiteral("fcb_fontFamily"));
  QLineEdit* shown = family->lineEdit();
  ASSERT_NE(shown, nullptr);
  // Four pixels of the line edit's width are held back, so a name that only just fills the whole
  // width fails.
  EXPECT_LE(shown->fontMetrics().horizontalAdvance(family->currentText()), shown->width() - 4)
      << family->currentText().toStdString() << " in " << shown->width();
  // A line edit scrolls to keep its cursor in view, so a cursor at the end could hide the start of
  // a long name.
  EXPECT_EQ(shown->cursorPosition(), 0) << "the name shown from its start";
}

TEST(ChatFontAndEmoticons, SitsAboveThePointWithinItsScreenAndHidesOnlyWhenAnotherWindowIsActive) {
  ChatFontAndEmoticons popup;
  popup.show();
  popup.setPosition({100, 500});
  // The popup opens 249 pixels above the given point, with x unchanged.
  EXPECT_EQ(popup.pos(), QPoint(100, 251));
  // By the screen's right edge it moves left to stay whole, by its top down.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  popup.setPosition({area.right() - 10, 500});
  // QRect::right() is the last column inside the area, so 1 is added to make the popup end exactly
  // on that column.
  EXPECT_EQ(popup.pos(), QPoint(area.right() + 1 - popup.width(), 251));
  // Here the usual offset would give area.top() - 149, above the screen, so y is held at the top
  // edge.
  popup.setPosition({100, area.top() + 100});
  EXPECT_EQ(popup.pos(), QPoint(100, area.top()));
  popup.setPosition({100, 500});
  QApplication::setActiveWindow(&popup);
  popup.setFocus();
  // Moving the focus between the popup and its own child must not hide it; only the activation of
  // chatWindow below does.
  popup.findChild<QFontComboBox*>(QStringLiteral("fcb_fontFamily"))->setFocus();
  EXPECT_TRUE(popup.isVisible());

  QWidget chatWindow;
  chatWindow.show();
  QApplication::setActiveWindow(&chatWindow);
  EXPECT_FALSE(popup.isVisible());
}

TEST(ChatFontAndEmoticons, InitFontSelectsTheSizeAndSwitchesQuietly) {
  ChatFontAndEmoticons popup;
  QSignalSpy bold(&popup, &ChatFontAndEmoticons::sig_fontBoldChanged);
  QSignalSpy size(&popup, &ChatFontAndEmoticons::sig_fontSizeChanged);
  auto* sizeBox = popup.findChild<QComboBox*>(QStringLiteral("cb_fontSize"));
  auto* boldButton = popup.findChild<QPushButton*>(QStringLiteral("btn_fontBold"));
  QFont font(QStringLiteral("WenQuanYi Micro Hei"), 14);
  font.setBold(true);
  // The size box changes to 14 and emits once, while bold is switched on without a signal: only
  // its style sheet shows it.
  popup.initFont(font, Qt::red);
  EXPECT_EQ(sizeBox->currentText(), QStringLiteral("14"));
  EXPECT_EQ(size.count(), 1);
  EXPECT_EQ(bold.count(), 0);
  EXPECT_TRUE(
      boldButton->styleSheet().contains(QStringLiteral("btn_fontBold{border:0px solid;background-image:url("
                                                       ":/chatWindow/Resources/chatWindow/btn_fontBold_pressed.png)")));
  // Size 9 leaves the box at 14, and no second size signal follows.
  popup.initFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9), Qt::red);
  EXPECT_EQ(sizeBox->currentText(), QStringLiteral("14"));
  EXPECT_EQ(size.count(), 1);
}

TEST(ChatFontAndEmoticons, RelaysEveryChoice) {
  ChatFontAndEmoticons popup;
  auto* bar = popup.findChild<ChatFont*>(QStringLiteral("wdg_chatFont"));
  QColor answer(10, 20, 30);
  // Answers in place of the colour dialog. The variable is captured by reference, so assigning an
  // invalid QColor to it later plays a cancelled dialog without setting a new asker.
  bar->setColorAsker([&answer](QWidget* owner) {
    EXPECT_EQ(owner->objectName(), QStringLiteral("wdg_chatFont"));
    return answer;
  });
  QSignalSpy color(&popup, &ChatFontAndEmoticons::sig_fontColorChanged);
  QSignalSpy bold(&popup, &ChatFontAndEmoticons::sig_fontBoldChanged);
  QSignalSpy italic(&popup, &ChatFontAndEmoticons::sig_fontItalicChanged);
  QSignalSpy underline(&popup, &ChatFontAndEmoticons::sig_fontUnderlineChanged);
  QSignalSpy size(&popup, &ChatFontAndEmoticons::sig_fontSizeChanged);
  QSignalSpy family(&popup, &ChatFontAndEmoticons::sig_fontFamilyChanged);
  QSignalSpy emoticon(&popup, &ChatFontAndEmoticons::sig_movieGifLabelClicked);

  auto button = [&popup](const char* name) { return popup.findChild<QPushButton*>(QString::fromLatin1(name)); };
  button("btn_fontColor")->click();
  answer = QColor();
  button("btn_fontColor")->click();
  ASSERT_EQ(color.count(), 1) << "a cancelled dialog emits nothing";
  EXPECT_EQ(color.at(0).at(0).value<QColor>(), QColor(10, 20, 30));
  // The button is a toggle: the first click reports true and the second false, each with its own
  // signal.
  button("btn_fontBold")->click();
  button("btn_fontBold")->click();
  button("btn_fontItalic")->click();
  button("btn_fontUnderline")->click();
  ASSERT_EQ(bold.count(), 2);
  EXPECT_TRUE(bold.at(0).at(0).toBool());
  EXPECT_FALSE(bold.at(1).at(0).toBool());
  ASSERT_EQ(italic.count(), 1);
  EXPECT_TRUE(italic.at(0).at(0).toBool());
  ASSERT_EQ(underline.count(), 1);
  EXPECT_TRUE(button("btn_fontUnderline")->styleSheet().contains(QStringLiteral("btn_fontUnderline_pressed.png);}\t")));

  popup.findChild<QComboBox*>(QStringLiteral("cb_fontSize"))->setCurrentText(QStringLiteral("25"));
  ASSERT_EQ(size.count(), 1);
  EXPECT_EQ(size.at(0).at(0).toString(), QStringLiteral("25"));
  auto* families = popup.findChild<QFontComboBox*>(QStringLiteral("fcb_fontFamily"));
  ASSERT_GT(families->count(), 1);
  // Picks an index other than the current one, because selecting the same entry again would emit
  // nothing.
  families->setCurrentIndex(families->currentIndex() == 0 ? 1 : 0);
  EXPECT_EQ(family.count(), 1);

  auto* grid = popup.findChild<ChatEmoticons*>(QStringLiteral("wdg_chatEmoticons"));
  // The press passes from cell to grid to popup, and both arguments must arrive unchanged.
  mouse(cellAt(*grid, 0, 0), QEvent::MouseButtonPress, {2, 2});
  ASSERT_EQ(emoticon.count(), 1);
  EXPECT_EQ(emoticon.at(0).at(0).toString(), path(1));
  EXPECT_EQ(emoticon.at(0).at(1).toString(), QStringLiteral("大笑"));
}
