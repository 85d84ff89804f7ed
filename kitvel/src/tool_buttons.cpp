/*
 * Three tool buttons that draw hover and press effects themselves instead of leaving them to the
 * style. Mouse events set a flag or a state number, and the paint event turns it into a gradient
 * or a picture. Pictures set through the setters are kept as paths and looked up in the picture
 * cache when needed.
 */
#include "kitvel/tool_buttons.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "picture_cache.h"

namespace {
const QColor kLightGrey(230, 230, 230);
}

ToolButton::ToolButton(QWidget* parent) : QToolButton(parent) {}

ToolButton::ToolButton(const QString& picture, QWidget* parent) : QToolButton(parent) {
  QPalette lighter = palette();
  lighter.setColor(QPalette::ButtonText, kLightGrey);
  setPalette(lighter);
  QFont bold = font();
  bold.setWeight(75);
  setFont(bold);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  const QPixmap pixmap = kitvel::cachedPixmap(picture);
  setIcon(pixmap);
  setIconSize(pixmap.size());
  // The size follows the picture alone: a 48 by 48 picture gives a 73 by 73 button, however long
  // the text under it is.
  setFixedSize(pixmap.width() + 25, pixmap.height() + 25);
  setAutoRaise(true);
  setObjectName(QStringLiteral("transparentToolButton"));
}

// Independent of the hover flag: the highlight stays on after the cursor leaves, until it is
// switched off here.
void ToolButton::setMousePress(bool highlight) {
  highlight_ = highlight;
  update();
}

void ToolButton::setNorPic(const QString& picture) { normalPicture_ = picture; }
void ToolButton::setEntPic(const QString& picture) { hoverPicture_ = picture; }
void ToolButton::setPrePic(const QString& picture) { pressedPicture_ = picture; }

// Sends the click on press and does not call the base class, so the button never goes down and
// moving off it before release cannot cancel the click.
void ToolButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked(false);
}

void ToolButton::mouseReleaseEvent(QMouseEvent*) {}

void ToolButton::enterEvent(QEvent*) { hovered_ = true; }

void ToolButton::leaveEvent(QEvent*) { hovered_ = false; }

void ToolButton::paintEvent(QPaintEvent* event) {
  // Drawn before the base class paints, so icon and text lie on top of the shade. The painter
  // inside is finished by then, as a widget takes one at a time.
  if (hovered_ || highlight_) painterInfo(0, 100, 150);
  QToolButton::paintEvent(event);
}

// Fills the button with light grey whose alpha runs from top through middle to bottom. With 0, 100
// and 150 it is clear at the top edge and about 59 percent opaque at the bottom.
void ToolButton::painterInfo(int topAlpha, int middleAlpha, int bottomAlpha) {
  QPainter painter(this);
  painter.setPen(QPen(Qt::NoPen));
  QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
  QColor shade = kLightGrey;
  shade.setAlpha(topAlpha);
  gradient.setColorAt(0, shade);
  shade.setAlpha(middleAlpha);
  gradient.setColorAt(0.5, shade);
  shade.setAlpha(bottomAlpha);
  gradient.setColorAt(1, shade);
  painter.setBrush(gradient);
  painter.drawRect(rect());
}

ToolButton2::ToolButton2(QWidget* parent) : QToolButton(parent) {}

void ToolButton2::setPicName(const QString& picture) { picture_ = picture; }

void ToolButton2::setBgPicName(const QString& picture) { framePicture_ = picture; }

void ToolButton2::enterEvent(QEvent*) { hovered_ = true; }

void ToolButton2::leaveEvent(QEvent*) { hovered_ = false; }

void ToolButton2::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (framePicture_.isEmpty()) {
    painter.drawPixmap(rect(), kitvel::cachedPixmap(picture_));
    return;
  }
  // The 2 pixel margin is kept without hover too, so the picture does not jump when the frame
  // appears around it. A 40 by 40 button draws it at 36 by 36.
  painter.drawPixmap(rect().adjusted(2, 2, -2, -2), kitvel::cachedPixmap(picture_));
  if (hovered_) painter.drawPixmap(rect(), kitvel::cachedPixmap(framePicture_));
}

VyMoreToolButton::VyMoreToolButton(QWidget* parent) : QToolButton(parent) { setPictureState(0); }

void VyMoreToolButton::setNorPic(const QString& picture) {
  normalPicture_ = picture;
  // The new picture may be the one on show, so the current state is applied again to update size
  // and display.
  setPictureState(pictureState_);
}

void VyMoreToolButton::setEntPic(const QString& picture) {
  hoverPicture_ = picture;
  setPictureState(pictureState_);
}

void VyMoreToolButton::setPrePic(const QString& picture) {
  pressedPicture_ = picture;
  setPictureState(pictureState_);
}

void VyMoreToolButton::setPopMenu(QMenu* menu) { menu_ = menu; }

void VyMoreToolButton::mousePressEvent(QMouseEvent* event) {
  // Only the left button changes the picture, but the base class gets every press and keeps its
  // normal click handling.
  if (event->button() == Qt::LeftButton) setPictureState(2);
  QToolButton::mousePressEvent(event);
}

// The pressed picture stays until the cursor leaves or re-enters.
void VyMoreToolButton::mouseReleaseEvent(QMouseEvent* event) { QToolButton::mouseReleaseEvent(event); }

void VyMoreToolButton::focusOutEvent(QFocusEvent*) {}

void VyMoreToolButton::enterEvent(QEvent*) { setPictureState(1); }

void VyMoreToolButton::leaveEvent(QEvent*) { setPictureState(0); }

void VyMoreToolButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(rect(), kitvel::cachedPixmap(statePicture()));
}

// States 0 and 3 share the normal picture, 1 is hover and 2 is pressed. Any other number gives an
// empty path.
QString VyMoreToolButton::statePicture() const {
  switch (pictureState_) {
    case 0:
    case 3: return normalPicture_;
    case 1: return hoverPicture_;
    case 2: return pressedPicture_;
    default: return {};
  }
}

// State changes go through here because the button takes the size of the picture it shows.
// Pictures of different sizes would make the surrounding layout shift as the cursor comes and
// goes.
void VyMoreToolButton::setPictureState(int state) {
  pictureState_ = state;
  setFixedSize(kitvel::cachedPixmap(statePicture()).size());
  update();
}
