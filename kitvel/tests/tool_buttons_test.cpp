// Picture tool buttons: sizes from pictures, the hover gradient, frame pictures and the
// three-state button.
#include <gtest/gtest.h>

#include "kitvel/tool_buttons.h"
#include "widget_test_support.h"

using namespace widgettest;

TEST(ToolButton, FromA32PixelPictureIsFixedAt57AndLightsWhenHighlighted) {
  ToolButton button(":/test/square32.png");
  EXPECT_EQ(button.size(), QSize(57, 57));
  EXPECT_EQ(button.objectName(), QStringLiteral("transparentToolButton"));
  const QColor plain = pixel(&button, {2, 54});
  // The button is never entered, so a changed pixel near its lower left corner can only come from
  // this call.
  button.setMousePress(true);
  EXPECT_NE(pixel(&button, {2, 54}), plain) << "the gradient shows without hovering";
}

TEST(ToolButton2, ShowsTheFramePictureOnlyWhileHovered) {
  ToolButton2 plain;
  plain.resize(32, 32);
  plain.setPicName(":/test/square32.png");
  // Without a frame the corner shows the picture's own grey, which is the reference for the framed
  // button below.
  EXPECT_EQ(pixel(&plain, {0, 0}), QColor(128, 128, 128));

  ToolButton2 framed;
  framed.resize(32, 32);
  framed.setPicName(":/test/square32.png");
  framed.setBgPicName(":/test/frame.png");
  // A frame is set but the cursor has not entered: the corner must not be the frame's yellow yet,
  // while the centre already shows the picture.
  EXPECT_NE(pixel(&framed, {0, 0}), QColor(240, 200, 20));
  EXPECT_EQ(pixel(&framed, {16, 16}), QColor(128, 128, 128));
  enter(&framed);
  EXPECT_EQ(pixel(&framed, {0, 0}), QColor(240, 200, 20));
}

TEST(VyMoreToolButton, KeepsThePressedPictureUntilTheCursorLeaves) {
  VyMoreToolButton button;
  // The button has no size until it has pictures; after the three setters it measures 24x16.
  EXPECT_EQ(button.size(), QSize(0, 0));
  button.setNorPic(":/test/face");
  button.setEntPic(":/test/face_hover");
  button.setPrePic(":/test/face_pressed");
  EXPECT_EQ(button.size(), QSize(24, 16));
  enter(&button);
  // click() ends with a release, so the blue checked next proves that the pressed picture outlasts
  // it. Only the leave brings back the normal red one, although the cursor had entered before.
  click(&button, {5, 5});
  EXPECT_EQ(pixel(&button, {5, 5}), QColor(40, 80, 220));
  leave(&button);
  EXPECT_EQ(pixel(&button, {5, 5}), QColor(220, 40, 40));
}
