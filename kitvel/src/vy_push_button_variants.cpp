/*
 * Collects small button variants that differ in how their look is chosen: by hover, by an explicit
 * call or by a style sheet. Those that paint themselves keep pictures, colours and captions in
 * fields and choose among them in paintEvent, so a setter only changes what the next paint reads.
 * Pictures are stretched to the button's rectangle.
 */
#include "kitvel/vy_push_button_variants.h"

#include <QPainter>

#include "picture_cache.h"

VyPushButton2::VyPushButton2(QWidget* parent) : QPushButton(parent) { setFlat(true); }

void VyPushButton2::enterEvent(QEvent* event) {
  setFlat(false);
  QPushButton::enterEvent(event);
}

void VyPushButton2::leaveEvent(QEvent* event) {
  setFlat(true);
  QPushButton::leaveEvent(event);
}

VyPushButton3::VyPushButton3(QWidget* parent) : QPushButton(parent) {}

void VyPushButton3::SetPicName(const QString& first, const QString& second) {
  first_ = first;
  second_ = second;
  current_ = first;
  // The size comes from the first picture alone; the second is stretched into it.
  setFixedSize(kitvel::cachedPixmap(first).size());
}

void VyPushButton3::SetCurrentPic(State state) {
  // A state other than SecondPicture selects the first picture.
  current_ = (state == SecondPicture) ? second_ : first_;
  update();
}

void VyPushButton3::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(rect(), kitvel::cachedPixmap(current_));
}

VyPushButton4::VyPushButton4(QWidget* parent) : QPushButton(parent) {}

void VyPushButton4::SetDefaultBgByPic(const QString& picture) {
  normalPicture_ = picture;
  // Only the default picture sets the size; the hover picture is scaled to it.
  setFixedSize(kitvel::cachedPixmap(picture).size());
}

void VyPushButton4::SetHoverBGBgByPic(const QString& picture) { hoverPicture_ = picture; }
void VyPushButton4::SetDefaultBgByColor(const QColor& color) { normalBackground_ = color; }
void VyPushButton4::SetHoverBgByColor(const QColor& color) { hoverBackground_ = color; }
void VyPushButton4::SetDefaultRimColor(const QColor& color) { normalRim_ = color; }
void VyPushButton4::SetHoverRimColor(const QColor& color) { hoverRim_ = color; }

void VyPushButton4::SetText(const QString& caption) {
  caption_ = caption;
  update();
}

void VyPushButton4::enterEvent(QEvent* event) {
  QPushButton::enterEvent(event);
  hovered_ = true;
  update();
}

void VyPushButton4::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  hovered_ = false;
  update();
}

void VyPushButton4::paintEvent(QPaintEvent*) {
  // A disabled button keeps its normal look even under the cursor.
  const bool hover = hovered_ && isEnabled();
  const QString& picture = hover ? hoverPicture_ : normalPicture_;
  const QColor& background = hover ? hoverBackground_ : normalBackground_;
  const QColor& rim = hover ? hoverRim_ : normalRim_;
  QPainter painter(this);
  // A picture takes precedence over a colour, judged separately for each look: with a default
  // picture but no hover picture, hovering shows the hover colour, if that is valid.
  if (!picture.isEmpty()) {
    painter.drawPixmap(rect(), kitvel::cachedPixmap(picture));
  } else if (background.isValid()) {
    painter.fillRect(rect(), background);
  }
  // Drawn after the background, which would otherwise cover it. An invalid colour means no rim.
  if (rim.isValid()) {
    painter.setPen(QPen(rim, 2));
    painter.drawRect(rect());
  }
  // The answer and refuse buttons of a call sit on coloured pictures.
  const bool onColour = caption_ == QStringLiteral("接听") || caption_ == QStringLiteral("拒绝");
  painter.setPen(QPen(onColour ? Qt::white : Qt::black, 2));
  painter.drawText(rect(), Qt::AlignCenter, caption_);
}

VyPushButtonSheetPic::VyPushButtonSheetPic(QWidget* parent) : QPushButton(parent) {}

void VyPushButtonSheetPic::setPicName(const QString& name, const QString& hoverSuffix, const QString& pressedSuffix) {
  normalPicture_ = name;
  hoverPicture_ = name + hoverSuffix;
  pressedPicture_ = name + pressedSuffix;
  // The arguments follow the order normal, pressed, hover. Passing them in one arg() call fills
  // the markers in a single pass, so a "%2" inside a picture name is not replaced.
  setStyleSheet(
      QStringLiteral(":active{border-image: url(%1)}\n:pressed{border-image: url(%2)}\n:hover{border-image: url(%3)}")
          .arg(normalPicture_, pressedPicture_, hoverPicture_));
}

NofocusButton::NofocusButton(QWidget* parent) : QPushButton(parent) {}

// The button can still receive the focus. Only QPushButton's reaction is dropped, such as an
// auto-default button becoming its dialog's default.
void NofocusButton::focusInEvent(QFocusEvent*) {}
