/*
 * Draws a button from normal, hover and pressed pictures with an optional icon and caption, and
 * fixes its size to the picture in use. Mouse events select the picture through setPictureState,
 * which refits and repaints. The caption colour is chosen apart from that, by captionColor, and
 * kept in the palette, where paintEvent reads it. Hovering can also open a companion widget, and
 * losing focus can close a popup.
 */
#include "kitvel/vy_push_button_ex.h"

#include <QBitmap>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include "picture_cache.h"

namespace {

// A rectangle in global coordinates counted inclusively: one pixel more on the right and
// at the bottom than the widget.
bool withinInclusive(const QWidget* widget, QPoint global) {
  // For a widget 100 by 50 at global (200, 300), points up to x 300 and y 350 count as inside,
  // where its own last pixel is (299, 349).
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size() + QSize(1, 1)).contains(global);
}

}  // namespace

VyPushButtonEx::VyPushButtonEx(QWidget* parent) : QPushButton(parent) {
  SetFontSize(12, false);
  fitToPicture();
}

void VyPushButtonEx::setNorPic(const QString& picture) {
  normalPicture_ = picture;
  fitToPicture();
}

void VyPushButtonEx::setEntPic(const QString& picture) {
  hoverPicture_ = picture;
  fitToPicture();
}

void VyPushButtonEx::setPrePic(const QString& picture) {
  pressedPicture_ = picture;
  fitToPicture();
}

void VyPushButtonEx::SetText(bool show, const QString& text, const QPoint& position) {
  // False changes nothing; it does not hide a caption already shown.
  if (!show) return;
  captionShown_ = true;
  caption_ = text;
  captionPosition_ = position;
  applyCaptionState();
  update();
}

void VyPushButtonEx::SetIcon(bool show, const QString& picture, const QPoint& position) {
  if (!show) return;
  iconShown_ = true;
  iconPicture_ = picture;
  iconPosition_ = position;
  update();
}

QString VyPushButtonEx::GetText() const { return caption_; }

void VyPushButtonEx::SetFontSize(int pixelSize, bool bold) {
  // Starts from the widget's font, so attributes not set below are inherited.
  captionFont_ = font();
  captionFont_.setFamily(QStringLiteral("微软雅黑"));
  captionFont_.setBold(bold);
  captionFont_.setPixelSize(pixelSize);
}

void VyPushButtonEx::SetNormalFontColor(const QColor& color) {
  normalColor_ = color;
  applyCaptionState();
  update();
}

void VyPushButtonEx::SetSelectedFontColor(const QColor& color) {
  selectedColor_ = color;
  applyCaptionState();
}

void VyPushButtonEx::SetActiveFontColor(const QColor& color) {
  activeColor_ = color;
  applyCaptionState();
}

void VyPushButtonEx::SetSelectedState(bool selected) {
  selected_ = selected;
  applyCaptionState();
}

void VyPushButtonEx::SetButtonEnable(bool enable) {
  enabledValue_ = enable;
  // Stays set from the first call on, after which the caption colour follows enabledValue_ alone.
  // Until a caption is shown the request is only stored; SetText() then applies it.
  enableRequested_ = true;
  applyCaptionState();
}

void VyPushButtonEx::SetBtState(int state) {
  // State 3 is accepted too and shows the normal picture.
  if (state < 0 || state > 3) return;
  setPictureState(state);
}

void VyPushButtonEx::SetIsNeedPressEffect(bool effect) { pressEffect_ = effect; }

void VyPushButtonEx::SetMask(bool mask) {
  maskOn_ = mask;
  fitToPicture();
}

void VyPushButtonEx::SetStyleSheet(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  setStyleSheet(QString::fromLocal8Bit(file.readAll()));
}

void VyPushButtonEx::setHaveSlipSubWidget(bool on, QWidget* widget) {
  // Switching off keeps the earlier pointer, and the flag stops its use.
  if (on) hoverWidget_ = widget;
  hoverWidgetOn_ = on;
}

void VyPushButtonEx::setHavePopSubWidget(bool on, QWidget* widget) {
  if (on) popWidget_ = widget;
  popWidgetOn_ = on;
}

void VyPushButtonEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    setPictureState(2);
    if (pressEffect_) SetText(true, caption_, captionPosition_ + QPoint(1, 1));
  }
  QPushButton::mousePressEvent(event);
}

void VyPushButtonEx::mouseReleaseEvent(QMouseEvent* event) {
  if (pressed_ && rect().contains(event->pos())) {
    pressed_ = false;
    // The base press handler put the button down, and on this path the base release handler is not
    // called. It has to be raised by hand, and clicked is emitted once, from here.
    setDown(false);
    setPictureState(0);
    emit clicked(false);
    return;
  }
  QPushButton::mouseReleaseEvent(event);
}

void VyPushButtonEx::focusOutEvent(QFocusEvent*) {
  if (popWidget_ == nullptr || !popWidgetOn_ || !popWidget_->isVisible()) return;
  const QPoint cursor = QCursor::pos();
  const QRect button(mapToGlobal(QPoint(0, 0)), size());
  const QRect pop(popWidget_->mapToGlobal(QPoint(0, 0)), popWidget_->size());
  // Clicking inside the popup can take the focus from the button; hiding it then would close it
  // before the click is handled. So it stays open while the cursor is over the button or the
  // popup.
  if (!button.contains(cursor) && !pop.contains(cursor)) popWidget_->hide();
}

void VyPushButtonEx::enterEvent(QEvent* event) {
  hovered_ = true;
  setPictureState(1);
  applyCaptionState();
  if (hoverWidgetOn_ && hoverWidget_ != nullptr) {
    // With a button 40 high and a widget 30 high, bottom() is 39 and y is 39 - 30 + 8 = 17. The
    // widget covers rows 17 to 46, overlapping the button and reaching 7 pixels below it, so the
    // cursor can cross without a gap.
    const QPoint corner(rect().left() - 4, rect().bottom() - hoverWidget_->height() + 8);
    hoverWidget_->move(mapToGlobal(corner));
    hoverWidget_->show();
    emit mouseEnter();
  }
  QPushButton::enterEvent(event);
}

void VyPushButtonEx::leaveEvent(QEvent* event) {
  hovered_ = false;
  setPictureState(0);
  applyCaptionState();
  // Leaving onto the companion widget keeps it open; the extra pixel in the test covers its edge.
  if (hoverWidgetOn_ && hoverWidget_ != nullptr && !withinInclusive(hoverWidget_, QCursor::pos())) {
    hoverWidget_->hide();
  }
  QPushButton::leaveEvent(event);
}

void VyPushButtonEx::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(rect(), kitvel::cachedPixmap(statePicture()));
  if (iconShown_) painter.drawPixmap(iconPosition_, kitvel::cachedPixmap(iconPicture_));
  if (!captionShown_) return;
  painter.setFont(captionFont_);
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(captionPosition_, caption_);
}

void VyPushButtonEx::setPictureState(int state) {
  if (pictureState_ == state) return;
  pictureState_ = state;
  // The three pictures may differ in size, so each change of state fits the button again.
  fitToPicture();
  update();
}

QString VyPushButtonEx::statePicture() const {
  if (pictureState_ == 1) return hoverPicture_;
  if (pictureState_ == 2) return pressedPicture_;
  return normalPicture_;
}

void VyPushButtonEx::fitToPicture() {
  const QPixmap picture = kitvel::cachedPixmap(statePicture());
  // A null picture has size 0 by 0, which leaves the button with no visible area.
  setFixedSize(picture.size());
  if (maskOn_ && !picture.isNull()) setMask(picture.mask());
}

// Order of precedence: an enable request, then selection, then hover. A selected button after
// SetButtonEnable(true) therefore gets normalColor_, not selectedColor_.
QColor VyPushButtonEx::captionColor() const {
  if (enableRequested_) return enabledValue_ ? normalColor_ : activeColor_;
  if (selected_) return selectedColor_;
  return hovered_ ? activeColor_ : normalColor_;
}

void VyPushButtonEx::applyCaptionState() {
  if (!captionShown_) return;
  const QColor color = captionColor();
  // Compared first, so that repeated calls do not set the palette again and trigger needless
  // change events.
  if (palette().color(QPalette::ButtonText) != color) {
    QPalette fresh;
    fresh.setColor(QPalette::ButtonText, color);
    setPalette(fresh);
  }
  if (enableRequested_ && isEnabled() != enabledValue_) setEnabled(enabledValue_);
}
