// Labels and input controls: clicks and link look of the clickable label, tip placement and
// colours of the tip label, and the controls that relay or keep their keys.
#include <gtest/gtest.h>
#include <QFocusEvent>
#include <QFontInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "kitvel/chinese_fonts.h"
#include "kitvel/event_push_button.h"
#include "kitvel/vy_input_controls.h"
#include "kitvel/vy_label.h"
#include "kitvel/vy_label_tip.h"
#include "widget_test_support.h"

using namespace widgettest;

// Sends made-up mouse, key, hover and focus events to labels and input controls and checks the
// signals, style sheets and tip positions that follow. Style sheets are compared as whole strings,
// so spacing counts too. The font tests ask QFontInfo which font is really used, and so depend on
// the fonts installed on the machine. Here a press and its release send separate signals, and a
// release counts even at (80, 80), far outside the 40 x 16 label, provided that a press came
// before it.
TEST(VyLabel, ClicksAtPressAndAtAnyReleaseAndOnKeypadEnter) {
  VyLabel label;
  label.resize(40, 16);
  QSignalSpy pressed(&label, &VyLabel::sigClickLabel);
  QSignalSpy clicked(&label, &VyLabel::customClick);
  mouse(&label, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(clicked.count(), 0);
  mouse(&label, QEvent::MouseButtonRelease, {80, 80}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(clicked.count(), 1);
  mouse(&label, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked.count(), 1) << "no release without a press";
  QTest::keyClick(&label, Qt::Key_Return);
  EXPECT_EQ(clicked.count(), 1);
  QTest::keyClick(&label, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(clicked.count(), 2);
}

TEST(VyLabel, PointsWhileHoveredAndUnderlinesOnlyInLinkMode) {
  VyLabel plain;
  enter(&plain);
  EXPECT_EQ(plain.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(plain.styleSheet().isEmpty());
  leave(&plain);
  EXPECT_EQ(plain.cursor().shape(), Qt::ArrowCursor);

  VyLabel link;
  // The link look is written as a style sheet on entering and leaving, while the plain label above
  // changes just its cursor and keeps an empty sheet.
  link.setBLinked(true);
  enter(&link);
  EXPECT_EQ(link.styleSheet(), QStringLiteral("QLabel{text-decoration: underline;font: 12px;color:#37a0e8;}"));
  leave(&link);
  EXPECT_EQ(link.styleSheet(), QStringLiteral("QLabel{font: 12px ;color:#37a0e8;}"));
}

TEST(VyLabelTip, WritesColoursAsUpperCaseHexAndIgnoresAnInvalidTextColour) {
  VyLabelTip label;
  label.setBgColor(QColor(55, 160, 232));
  EXPECT_EQ(label.styleSheet(), QStringLiteral("background-color:#37A0E8;"));
  // An invalid text colour leaves the sheet as it was, whereas an invalid background colour
  // further down resets it to plain transparent.
  label.setTextColor(QColor());
  EXPECT_EQ(label.styleSheet(), QStringLiteral("background-color:#37A0E8;"));
  // Each valid call replaces the whole sheet, so the earlier background colour is lost. The values
  // 1 and 2 check the zero padding: 1, 2, 255 becomes 0102FF.
  label.setTextColor(QColor(1, 2, 255));
  EXPECT_EQ(label.styleSheet(), QStringLiteral("background:transparent; color:#0102FF;"));
  label.setBgColor(QColor());
  EXPECT_EQ(label.styleSheet(), QStringLiteral("background:transparent;"));
}

TEST(VyLabelTip, PlacesTheTipByDirectionAndShowsItOnlyWhenAsked) {
  // The tip is declared before the controls that point to it, so it is destroyed after them.
  QWidget tip;
  tip.resize(50, 20);
  VyLabelTip label;
  label.setTipWidget(true, &tip, TIP_FIXED, QPoint(300, 200));
  enter(&label);
  EXPECT_EQ(tip.pos(), QPoint(300, 200));
  EXPECT_TRUE(tip.isVisible());
  leave(&label);
  EXPECT_FALSE(tip.isVisible());

  // The odd position serves as a marker: if entering the label moved the tip, it would no longer
  // be at (7, 7).
  tip.move(7, 7);
  label.setTipWidget(true, &tip, TIP_DEFAULT, QPoint());
  label.setShowTipWidget(false);
  enter(&label);
  EXPECT_EQ(tip.pos(), QPoint(7, 7)) << "the label leaves the tip in place";
  EXPECT_FALSE(tip.isVisible());

  // The same TIP_DEFAULT means something else here: the bar moves the tip to the cursor, the label
  // does not.
  VyProgressBar bar;
  bar.setTipWidget(true, &tip, TIP_DEFAULT, QPoint());
  enter(&bar);
  EXPECT_EQ(tip.pos(), QCursor::pos()) << "the progress bar puts it at the cursor";
  EXPECT_TRUE(tip.isVisible());

  QSignalSpy indexes(&label, &VyLabelTip::vyClicked);
  // The index is the caller's own tag, handed back as the argument of the click signal.
  label.setIndex(4);
  click(&label, {1, 1});
  ASSERT_EQ(indexes.count(), 1);
  EXPECT_EQ(indexes.first().first().toInt(), 4);
}

TEST(VyLineEditEx, RelaysKeysWithoutEditingAndKeepsTab) {
  VyLineEditEx edit;
  QTest::keyClicks(&edit, "abc");
  EXPECT_TRUE(edit.text().isEmpty());
  // The spy starts after the three typed letters, so the count of 2 covers just Tab and A.
  QSignalSpy keys(&edit, &VyLineEditEx::LineEditKeyPressEvent);
  // A widget normally spends Tab on moving the focus before its key handler sees it, so this key
  // needs a check of its own.
  QTest::keyClick(&edit, Qt::Key_Tab);
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(keys.count(), 2);
  QSignalSpy presses(&edit, &VyLineEditEx::LineEditMousePressEvent);
  click(&edit, {3, 3});
  EXPECT_EQ(presses.count(), 1);
}

TEST(EventPushButton, ReportsEachLossOfFocus) {
  EventPushButton button;
  QSignalSpy lost(&button, &EventPushButton::sigFocusOut);
  // Sending the event directly avoids needing an active window with real focus.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&button, &out);
  EXPECT_EQ(lost.count(), 1);
}

TEST(Fonts, TheFormsChineseFontsAreDrawnWithAnInstalledChineseFont) {
  for (const char* family : {"微软雅黑", "宋体"}) {
    // QFont repeats the family that was asked for; QFontInfo names the one found, which is what
    // shows the substitution.
    const QFontInfo info{QFont(QString::fromUtf8(family))};
    EXPECT_EQ(info.family(), QStringLiteral("WenQuanYi Micro Hei")) << family;
  }
}

// Text no form gives a font, Latin and Chinese alike, is drawn in the forms' face at the desktop's size.
TEST(Fonts, TextWithoutAFontOfItsOwnIsDrawnInTheFormsFace) {
  // Read before the call, so that the comparison below is with the size in force until then.
  const int desktopSize = QApplication::font().pointSize();
  kitvel::drawUnnamedTextInTheFormsFace();
  QLabel label(QStringLiteral("LIVE 直播"));
  const QFontInfo info(label.font());
  EXPECT_EQ(info.family(), QStringLiteral("WenQuanYi Micro Hei"));
  EXPECT_EQ(info.pointSize(), desktopSize);
}
