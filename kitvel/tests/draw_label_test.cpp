// The drawing surface: what it stores for each kind of shape and when it leaves the mouse to
// its parent.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

#include "kitvel/vy_draw_label.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

// A parent that counts the presses reaching it.
class Parent : public QWidget {
 public:
  int presses = 0;

 protected:
  // Qt offers a press to the parent when the child ignores it, so the count grows only for presses
  // the label did not take.
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct Surface {
  Parent parent;
  // Owned and deleted by parent, which must stay declared above because this initializer uses its
  // address.
  VyDrawLabel* label = new VyDrawLabel(&parent);
  QLineEdit* box() const { return label->findChild<QLineEdit*>(QStringLiteral("lnEdt_inPut")); }
  // The move names no button but reports the left one as held, and the release names it with none
  // held, as Qt does in a real drag.
  void drag(QPoint from, QPoint to) {
    mouse(label, QEvent::MouseButtonPress, from);
    mouse(label, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(label, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  void type(const QString& text) {
    // QTest's key functions handle only Latin-1 characters, so text such as 好 is inserted
    // directly; Return then makes the label store it.
    box()->insert(text);  // typed through the input method
    QTest::keyClick(box(), Qt::Key_Return);
  }
};

}  // namespace

TEST(VyDrawLabel, WithoutAKindLeavesTheMouseToItsParent) {
  Surface s;
  s.parent.show();
  s.drag({5, 5}, {40, 40});
  EXPECT_EQ(s.parent.presses, 1);
  EXPECT_TRUE(s.label->shapes().isEmpty());
}

TEST(VyDrawLabel, StoresShapesAsDraggedAndAClickAsOnePixel) {
  Surface s;
  s.label->setDrawType(VyDrawLabel::Rectangle);
  s.label->setPenColor(QColor(0, 0, 255));
  s.label->setPenWidth(3);
  // Press and release on the same point must still store a shape, with start equal to end.
  s.drag({20, 20}, {20, 20});
  s.label->setDrawType(VyDrawLabel::Line);
  s.drag({80, 60}, {10, 5});
  s.label->setDrawType(VyDrawLabel::Brush);
  s.drag({1, 1}, {2, 2});
  ASSERT_EQ(s.label->shapes().size(), 3);
  const DrawShape& dot = s.label->shapes()[0];
  EXPECT_EQ(dot.start, QPoint(20, 20));
  EXPECT_EQ(dot.end, QPoint(20, 20));
  EXPECT_EQ(dot.color, QColor(0, 0, 255));
  EXPECT_EQ(dot.penWidth, 3);
  EXPECT_EQ(s.label->shapes()[1].start, QPoint(80, 60)) << "not reordered";
  EXPECT_EQ(s.label->shapes()[1].end, QPoint(10, 5));
  EXPECT_EQ(s.label->shapes()[2].kind, VyDrawLabel::Brush);
  // The value 9 also replaces the Brush set before it, so this drag is the first of the four whose
  // press reaches the parent.
  s.label->setDrawType(9);
  s.drag({5, 5}, {6, 6});
  EXPECT_EQ(s.parent.presses, 1) << "an unknown kind is none";
}

TEST(VyDrawLabel, TextBoxOpensAtEachPressAndStoresWhatEnterFinds) {
  Surface s;
  s.parent.show();
  s.label->setDrawType(VyDrawLabel::Text);
  mouse(s.label, QEvent::MouseButtonPress, {10, 10});
  QTest::keyClicks(s.box(), "abc");
  mouse(s.label, QEvent::MouseButtonPress, {30, 40});
  EXPECT_TRUE(s.box()->text().isEmpty()) << "the typed text is discarded";
  EXPECT_EQ(s.box()->pos(), QPoint(30, 40));
  EXPECT_TRUE(s.box()->isVisible());
  // Enter on an empty box still stores a shape, with empty text, and closes the box.
  s.type(QString());
  ASSERT_EQ(s.label->shapes().size(), 1);
  EXPECT_TRUE(s.label->shapes()[0].text.isEmpty());
  EXPECT_FALSE(s.box()->isVisible());

  mouse(s.label, QEvent::MouseButtonPress, {50, 20});
  // Changing the kind while the box is open does not cancel the text: Enter still stores it, but
  // at (0, 0) instead of the pressed (50, 20).
  s.label->setDrawType(VyDrawLabel::Ellipse);
  s.type(QStringLiteral("好"));
  ASSERT_EQ(s.label->shapes().size(), 2);
  EXPECT_EQ(s.label->shapes()[1].start, QPoint(0, 0)) << "the type change reset the start";
  EXPECT_EQ(s.label->shapes()[1].text, QStringLiteral("好"));

  s.label->setDrawType(VyDrawLabel::Text);
  mouse(s.label, QEvent::MouseButtonPress, {50, 20});
  // A right press closes the open box instead of moving it to (60, 20), and is not passed on to
  // the parent.
  mouse(s.label, QEvent::MouseButtonPress, {60, 20}, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(s.box()->isVisible());
  EXPECT_EQ(s.parent.presses, 0) << "the right press is taken";

  s.label->hideLastScreen();
  EXPECT_TRUE(s.label->shapes().isEmpty());
}
