// What counts as a click for each clickable widget: a press and release inside, and a press
// inside with the release outside.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "kitvel/tool_buttons.h"
#include "kitvel/vy_label.h"
#include "kitvel/vy_push_button.h"
#include "kitvel/vy_push_button_ex.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

struct Clickable {
  const char* name;
  // A factory rather than a widget, because each row needs two instances: one for the outside
  // release and one for the inside click.
  std::function<QWidget*()> make;
  // Clicks counted for a press inside and a release outside.
  int clicksReleasedOutside;
};

QWidget* pictureButtonEx() {
  auto* button = new VyPushButtonEx;
  button->setNorPic(":/test/face");
  button->setEntPic(":/test/face_hover");
  button->setPrePic(":/test/face_pressed");
  return button;
}

QWidget* pictureButton() {
  auto* button = new VyPushButton;
  button->setPicName(":/test/face", "_hover", "_pressed", "PNG");
  return button;
}

QWidget* moreToolButton() {
  auto* button = new VyMoreToolButton;
  button->setNorPic(":/test/face");
  button->setEntPic(":/test/face_hover");
  button->setPrePic(":/test/face_pressed");
  return button;
}

// Sized by hand because the test takes its points from the widget's size and stops on an empty
// one. Here inside is (20, 8) and outside is (70, 46).
QWidget* label() {
  auto* clickable = new VyLabel;
  clickable->resize(40, 16);
  return clickable;
}

// The label is tried first because it reports through its own signal. Anything else is cast to
// QAbstractButton unchecked, so a new row must be one of these two kinds.
std::unique_ptr<QSignalSpy> clickSpy(QWidget* widget) {
  if (auto* clickable = qobject_cast<VyLabel*>(widget))
    return std::make_unique<QSignalSpy>(clickable, &VyLabel::customClick);
  return std::make_unique<QSignalSpy>(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked);
}

}  // namespace

TEST(ClickTable, EachWidgetClicksOnceInsideAndAsItsKindDoesOutside) {
  const Clickable table[] = {
      {"VyPushButtonEx", pictureButtonEx, 0},
      {"VyPushButton", pictureButton, 0},
      {"ToolButton clicks on the press", [] { return new ToolButton(":/test/square32.png"); }, 1},
      {"VyMoreToolButton", moreToolButton, 0},
      {"VyLabel clicks on any release", label, 1},
  };
  for (const Clickable& row : table) {
    std::unique_ptr<QWidget> widget(row.make());
    ASSERT_FALSE(widget->size().isEmpty()) << row.name;
    const QPoint inside(widget->width() / 2, widget->height() / 2);
    const QPoint outside(widget->width() + 30, widget->height() + 30);

    auto outsideSpy = clickSpy(widget.get());
    mouse(widget.get(), QEvent::MouseButtonPress, inside);
    mouse(widget.get(), QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(outsideSpy->count(), row.clicksReleasedOutside) << row.name;

    // A second instance keeps whatever the outside release left behind out of this count.
    std::unique_ptr<QWidget> fresh(row.make());
    auto insideSpy = clickSpy(fresh.get());
    click(fresh.get(), inside);
    // Stops the test here on a wrong count, because first() below needs a recorded signal.
    ASSERT_EQ(insideSpy->count(), 1) << row.name;
    // A record with arguments is read as clicked(bool), whose flag must be false after one click;
    // a signal without arguments skips this check.
    if (!insideSpy->first().isEmpty()) {
      EXPECT_FALSE(insideSpy->first().first().toBool()) << row.name;
    }
  }
}
