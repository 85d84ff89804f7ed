/*
 * Draws buttons from pictures: the mouse handlers set a state, 0 for normal, 1 for hover and 2 for
 * pressed, and paintEvent stretches the matching picture over the button. The picture names are
 * built from one base name plus suffixes. Derived classes reuse this state and painting and add a
 * special picture, the flat flag or a caption.
 */
#include "kitvel/vy_push_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "picture_cache.h"

namespace {
const QColor kCaptionGrey(130, 130, 130);
}

VyPushButton::VyPushButton(QWidget* parent) : QPushButton(parent) {}

void VyPushButton::setPicName(const QString& name, const QString& hoverSuffix, const QString& pressedSuffix,
                              const char* format) {
  normalPicture_ = name;
  hoverPicture_ = name + hoverSuffix;
  pressedPicture_ = name + pressedSuffix;
  SetPicFormat(format);
  // The size is taken only here and from the normal picture, so SetAdjustFixSize() has to be
  // called before setPicName().
  if (fitSize_) setFixedSize(kitvel::cachedPixmap(normalPicture_).size());
}

// QByteArray copies the text, so the caller's pointer need not outlive the call.
void VyPushButton::SetPicFormat(const char* format) { format_ = QByteArray(format); }

void VyPushButton::SetAdjustFixSize(bool fit) { fitSize_ = fit; }

// QPushButton's handler is not called, so the button does not go down and a mouse click is
// reported only by the release handler below.
void VyPushButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  setPictureState(2);
}

void VyPushButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  // A press that ends outside is over: the pressed picture stays until the cursor next
  // enters or leaves, but a later release cannot click.
  pressed_ = false;
  if (!rect().contains(event->pos())) return;
  // The cursor is still over the button here, so it returns to hover, not to normal.
  setPictureState(1);
  emit clicked(false);
}

void VyPushButton::enterEvent(QEvent*) { setPictureState(1); }

void VyPushButton::leaveEvent(QEvent*) { setPictureState(0); }

void VyPushButton::paintEvent(QPaintEvent*) {
  const QString& name = (pictureState_ == 1) ? hoverPicture_ : (pictureState_ == 2) ? pressedPicture_ : normalPicture_;
  QPainter painter(this);
  painter.drawPixmap(rect(), kitvel::cachedPixmap(name, format_.constData()));
}

void VyPushButton::setPictureState(int state) {
  pictureState_ = state;
  update();
}

VyPushButton5::VyPushButton5(QWidget* parent) : VyPushButton(parent) {}

void VyPushButton5::setPicName(const QString& name, const QString& specialSuffix) {
  // A base name "close" gives "close_hover" and "close_pressed".
  VyPushButton::setPicName(name, QStringLiteral("_hover"), QStringLiteral("_pressed"), "PNG");
  specialPicture_ = name + specialSuffix;
}

void VyPushButton5::SetSpecialFlag(bool special) { special_ = special; }

void VyPushButton5::paintEvent(QPaintEvent* event) {
  if (!special_) {
    VyPushButton::paintEvent(event);
    return;
  }
  // The special picture stands in for all three states, which are still tracked underneath.
  QPainter painter(this);
  painter.drawPixmap(rect(), kitvel::cachedPixmap(specialPicture_, pictureFormat().constData()));
}

VyPushButtonFlat::VyPushButtonFlat(QWidget* parent) : VyPushButton(parent) { setFlat(true); }

void VyPushButtonFlat::mousePressEvent(QMouseEvent* event) {
  VyPushButton::mousePressEvent(event);
  followState();
}

void VyPushButtonFlat::mouseReleaseEvent(QMouseEvent* event) {
  VyPushButton::mouseReleaseEvent(event);
  followState();
}

void VyPushButtonFlat::enterEvent(QEvent* event) {
  VyPushButton::enterEvent(event);
  followState();
}

void VyPushButtonFlat::leaveEvent(QEvent* event) {
  VyPushButton::leaveEvent(event);
  followState();
}

// Call it after the base handler, which sets the state read here. The button is raised only in the
// hover state.
void VyPushButtonFlat::followState() { setFlat(pictureState() != 1); }

VyPushButtonDrawText::VyPushButtonDrawText(QWidget* parent) : VyPushButton(parent) {}

void VyPushButtonDrawText::SetTextAlign(int alignment) { alignment_ = alignment; }

void VyPushButtonDrawText::paintEvent(QPaintEvent* event) {
  VyPushButton::paintEvent(event);
  // A widget takes one active painter at a time; this one can start because the base's painter
  // ended when its paintEvent returned.
  QPainter painter(this);
  painter.drawText(rect(), alignment_, text());
}

VyPushButton1::VyPushButton1(QWidget* parent) : VyPushButton(parent) {}

void VyPushButton1::SetText(const QString& caption) { caption_ = caption; }

void VyPushButton1::SetCellSize(bool fit) {
  // Without fit the button is fixed at 0 by 0, not left free to resize.
  setFixedSize(fit ? kitvel::cachedPixmap(normalPicture()).size() : QSize(0, 0));
}

void VyPushButton1::paintEvent(QPaintEvent* event) {
  VyPushButton::paintEvent(event);
  QPainter painter(this);
  painter.setPen(kCaptionGrey);
  painter.drawText(rect(), Qt::AlignCenter, caption_);
}

AVButton::AVButton(QWidget* parent) : VyPushButton1(parent) {}

// QAbstractButton::setText() is not virtual, so a call through a base pointer does not reach this
// caption.
void AVButton::setText(const QString& caption) {
  caption_ = caption;
  VyPushButton1::SetText(caption);
  update();
}

void AVButton::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before the base opens its own on the same widget. The base
    // then draws its picture and its caption on top.
    QPainter painter(this);
    painter.setPen(kCaptionGrey);
    painter.drawText(rect(), Qt::AlignCenter, caption_);
  }
  VyPushButton1::paintEvent(event);
}
