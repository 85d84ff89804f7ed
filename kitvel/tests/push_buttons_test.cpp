// Picture push buttons: the picture each state shows, the caption colours and enable steps
// of the multi-state text button, sizes, style-sheet pictures and the formats they load in.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "kitvel/link_buttons.h"
#include "kitvel/vy_push_button.h"
#include "kitvel/vy_push_button_ex.h"
#include "kitvel/vy_push_button_variants.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

// Test pictures have one flat colour per state, so a single pixel tells which picture a button is
// showing. Most tests put a button through hover, press, release or enable steps and read that
// pixel, the caption colour in the palette, or the size taken from the picture. Classes differ in
// details that look alike, such as what they show after a click, and the tests fix each one
// separately. The last test places the cursor itself, because the popup widgets depend on where it
// is.
const QColor kRed(220, 40, 40);
const QColor kGreen(40, 180, 60);
const QColor kBlue(40, 80, 220);
const QColor kYellow(240, 200, 20);

// The normal picture is 24 x 16 and sets the button's size. Normal shows red, hover green and
// pressed blue.
void useFacePictures(VyPushButtonEx& button) {
  button.setNorPic(":/test/face");
  button.setEntPic(":/test/face_hover");
  button.setPrePic(":/test/face_pressed");
}

QColor captionColour(const QWidget& button) { return button.palette().color(QPalette::ButtonText); }

}  // namespace

TEST(VyPushButtonEx, ShowsThePictureOfEachStateAndKeepsItsSizeToIt) {
  VyPushButtonEx button;
  EXPECT_EQ(button.size(), QSize(0, 0)) << "no picture collapses the button";
  useFacePictures(button);
  EXPECT_EQ(button.size(), QSize(24, 16));
  EXPECT_EQ(pixel(&button, {5, 5}), kRed);
  enter(&button);
  EXPECT_EQ(pixel(&button, {5, 5}), kGreen);
  mouse(&button, QEvent::MouseButtonPress, {5, 5});
  EXPECT_EQ(pixel(&button, {5, 5}), kBlue);
  mouse(&button, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  // The button goes back to normal even though no leave event came; VyPushButton further down
  // shows its hover picture at this point.
  EXPECT_EQ(pixel(&button, {5, 5}), kRed) << "a click shows the normal picture";
  EXPECT_FALSE(button.isDown());

  button.SetBtState(1);
  // State 1 is the hover picture and 3 the normal one. 7 is out of range and must leave state 1
  // showing.
  button.SetBtState(7);
  EXPECT_EQ(pixel(&button, {5, 5}), kGreen) << "7 is ignored";
  button.SetBtState(3);
  EXPECT_EQ(pixel(&button, {5, 5}), kRed);
  // A picture that cannot be loaded counts as none, so the button collapses again.
  button.setNorPic(":/test/missing");
  EXPECT_EQ(button.size(), QSize(0, 0));
}

TEST(VyPushButtonEx, CaptionColoursFollowHoverSelectionAndEnabling) {
  VyPushButtonEx button;
  useFacePictures(button);
  button.SetText(true, QStringLiteral("登录"), QPoint(2, 12));
  // With false as the first argument the text is not taken, and the earlier caption stays.
  button.SetText(false, QStringLiteral("other"), QPoint(0, 0));
  EXPECT_EQ(button.GetText(), QStringLiteral("登录"));
  EXPECT_EQ(captionColour(button), QColor(0, 0, 0));
  enter(&button);
  EXPECT_EQ(captionColour(button), QColor(161, 161, 161));
  leave(&button);
  EXPECT_EQ(captionColour(button), QColor(0, 0, 0));

  // While selected the caption is white with or without hover; deselecting brings back the normal
  // colour at once.
  button.SetSelectedState(true);
  enter(&button);
  EXPECT_EQ(captionColour(button), QColor(255, 255, 255));
  leave(&button);
  EXPECT_EQ(captionColour(button), QColor(255, 255, 255));
  button.SetSelectedState(false);
  EXPECT_EQ(captionColour(button), QColor(0, 0, 0));

  button.SetNormalFontColor(QColor(10, 20, 30));
  EXPECT_EQ(captionColour(button), QColor(10, 20, 30));
  button.SetButtonEnable(false);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(captionColour(button), QColor(161, 161, 161));
  button.SetButtonEnable(true);
  EXPECT_TRUE(button.isEnabled());
  // Enabling returns to the colour set by the caller, not to the black it started with.
  EXPECT_EQ(captionColour(button), QColor(10, 20, 30));
}

// A paint handler that changed the widget would ask for another repaint and never settle. Text,
// the disabled state and the mask are set so that their painting is covered as well.
TEST(VyPushButtonEx, PaintingOnlyPaints) {
  QWidget window;
  auto* button = new VyPushButtonEx(&window);
  useFacePictures(*button);
  button->SetText(true, QStringLiteral("文字"), QPoint(2, 12));
  button->SetButtonEnable(false);
  button->SetMask(true);
  PaintCounter paints(button);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Repaints are posted events: once they have run, running events again paints nothing more.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  const int settled = paints.count();
  // At least one paint has to be seen, or the equal counts below would prove nothing.
  EXPECT_GE(settled, 1);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(paints.count(), settled);
}

TEST(VyPushButtonEx, StyleSheetFromAMissingFileChangesNothing) {
  VyPushButtonEx button;
  button.setStyleSheet(QStringLiteral("QPushButton{color:red;}"));
  // The two names differ in one capital: setStyleSheet takes the sheet's text, SetStyleSheet the
  // path of a file to read it from.
  button.SetStyleSheet(QStringLiteral("/nonexistent/style.qss"));
  EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton{color:red;}"));
}

TEST(VyPushButton, NamesItsPicturesFromOneBaseAndFitsTheNormalOne) {
  VyPushButton fitted;
  // The suffixes are added to the base, so hovering loads :/test/close_hover. The normal picture
  // gives the size, 30 x 20.
  fitted.setPicName(":/test/close", "_hover", "_pressed", "PNG");
  EXPECT_EQ(fitted.size(), QSize(30, 20));
  EXPECT_EQ(pixel(&fitted, {3, 3}), kRed);
  enter(&fitted);
  EXPECT_EQ(pixel(&fitted, {3, 3}), kGreen);

  VyPushButton free;
  free.resize(50, 40);
  // Switched off before the pictures are named, because naming them is what resizes the button.
  free.SetAdjustFixSize(false);
  free.setPicName(":/test/close", "_hover", "_pressed", "PNG");
  EXPECT_EQ(free.size(), QSize(50, 40));
}

TEST(VyPushButton, KeepsThePressedPictureAfterAReleaseOutsideAndHoverAfterAClick) {
  VyPushButton button;
  button.setPicName(":/test/face", "_hover", "_pressed", "PNG");
  QSignalSpy clicks(&button, &QAbstractButton::clicked);
  mouse(&button, QEvent::MouseButtonPress, {5, 5});
  // (60, 60) is outside the 24 x 16 button, so the press ends without a click and the pressed
  // picture stays until the cursor leaves.
  mouse(&button, QEvent::MouseButtonRelease, {60, 60}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(pixel(&button, {5, 5}), kBlue);
  mouse(&button, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicks.count(), 0) << "a stray release does not finish an old press";
  leave(&button);
  EXPECT_EQ(pixel(&button, {5, 5}), kRed);
  click(&button, {5, 5});
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(pixel(&button, {5, 5}), kGreen);
}

TEST(VyPushButton, TakesAnOverlongFormatNameSafely) {
  VyPushButton button;
  char format[] = "PNGPNGPNGPNG";
  button.setPicName(":/test/face", "_hover", "_pressed", format);
  button.SetPicFormat(format);
  // The image is as large as the button, so 24 x 16 shows that the size was kept although nothing
  // can be drawn.
  const QImage painted = paint(&button);  // loads with the unknown format: nothing drawn
  EXPECT_EQ(painted.size(), QSize(24, 16));
}

TEST(PushButtonFamily, VariantsShowTheirOwnPictures) {
  VyPushButton5 special;
  special.setPicName(":/test/face", "_special");
  EXPECT_EQ(pixel(&special, {3, 3}), kRed);
  special.SetSpecialFlag(true);
  EXPECT_EQ(pixel(&special, {3, 3}), kYellow);

  VyPushButton3 alternating;
  alternating.SetPicName(":/test/face", ":/test/face_hover");
  EXPECT_EQ(alternating.size(), QSize(24, 16));
  const struct {
    int state;
    QColor colour;
  } states[] = {{1, kGreen}, {0, kRed}, {2, kRed}};
  // Only state 1 selects the second picture; 0 and 2 both give the first.
  for (const auto& s : states) {
    alternating.SetCurrentPic(static_cast<VyPushButton3::State>(s.state));
    EXPECT_EQ(pixel(&alternating, {3, 3}), s.colour) << s.state;
  }

  VyPushButton1 cell;
  cell.setPicName(":/test/face", "_hover", "_pressed", "PNG");
  // False collapses the button to nothing, and true brings back the picture's size without naming
  // the pictures again.
  cell.SetCellSize(false);
  EXPECT_EQ(cell.size(), QSize(0, 0));
  cell.SetCellSize(true);
  EXPECT_EQ(cell.size(), QSize(24, 16));

  VyPushButton4 coloured;
  coloured.resize(40, 20);
  coloured.SetDefaultBgByColor(QColor(1, 2, 3));
  coloured.SetHoverBgByColor(QColor(4, 5, 6));
  EXPECT_EQ(pixel(&coloured, {20, 3}), QColor(1, 2, 3));
  enter(&coloured);
  EXPECT_EQ(pixel(&coloured, {20, 3}), QColor(4, 5, 6));
  // The cursor still counts as being over the button, so this shows that being disabled outranks
  // hover.
  coloured.setEnabled(false);
  EXPECT_EQ(pixel(&coloured, {20, 3}), QColor(1, 2, 3)) << "disabled shows the normal look";
}

TEST(PushButtonFamily, SheetPicturesNameTheStatesInTheStyleSheet) {
  VyPushButtonSheetPic button;
  button.setPicName("a", "_h", "_p");
  // Compared as one string, so the order of the rules and the line breaks between them are part of
  // the check.
  EXPECT_EQ(button.styleSheet(),
            QStringLiteral(
                ":active{border-image: url(a)}\n:pressed{border-image: url(a_p)}\n:hover{border-image: url(a_h)}"));
}

TEST(CaptionButtons, UnderlineShowsAtOnceOnOneAndAtTheNextRepaintOnTheOther) {
  VyUnderLinePushButton underline;
  underline.resize(60, 20);
  underline.setUnderLineVisible(true);
  // Row 19 is the lowest of the 20 rows, where the line is drawn.
  EXPECT_EQ(pixel(&underline, {30, 19}), QColor(46, 152, 212));

  PushButtonReport report;
  report.resize(60, 20);
  report.SetLineFlag(true);
  EXPECT_EQ(pixel(&report, {30, 19}), QColor(105, 179, 233));
}

TEST(VyPushButtonEx, HoverWidgetStaysWhileTheCursorGoesIntoItAndPopWidgetWhileOverEither) {
  QWidget window;
  window.setGeometry(100, 100, 200, 100);
  auto* button = new VyPushButtonEx(&window);
  useFacePictures(*button);
  button->move(50, 50);
  QWidget hover;
  hover.resize(60, 30);
  button->setHaveSlipSubWidget(true, &hover);
  QSignalSpy entered(button, &VyPushButtonEx::mouseEnter);
  window.show();

  enter(button);
  EXPECT_TRUE(hover.isVisible());
  EXPECT_EQ(entered.count(), 1);
  // The offset is 15 - 30 + 8 = -7, with 30 the height of the hover widget. Its corner is thus 4
  // pixels left of the button's and 7 above it, and the two overlap.
  EXPECT_EQ(hover.pos(), button->mapToGlobal(QPoint(-4, 15 - 30 + 8)));
  // The last pixel of a 60 x 30 widget is (59, 29), so (60, 30) is one beyond it and still counts
  // as inside.
  QCursor::setPos(hover.mapToGlobal(QPoint(60, 30)));  // the inclusive corner
  // The leave handler decides by the cursor's position at that moment, so the cursor is placed
  // before each event.
  leave(button);
  EXPECT_TRUE(hover.isVisible());
  // This point is away from the button and from both extra widgets, so nothing keeps them open.
  QCursor::setPos(700, 500);
  leave(button);
  EXPECT_FALSE(hover.isVisible());

  QWidget pop;
  pop.setGeometry(400, 400, 80, 40);
  pop.show();
  button->setHavePopSubWidget(true, &pop);
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  // Losing the focus hides the pop widget unless the cursor is over it or over the button. The
  // three positions try one, then the other, then neither.
  QCursor::setPos(pop.mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(button, &out);
  EXPECT_TRUE(pop.isVisible());
  QCursor::setPos(button->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(button, &out);
  EXPECT_TRUE(pop.isVisible());
  QCursor::setPos(700, 500);
  QApplication::sendEvent(button, &out);
  EXPECT_FALSE(pop.isVisible());
}
