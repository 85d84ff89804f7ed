/*
 * Provides three flat buttons: one changes the cursor while the mouse is over it, and two paint
 * their own caption and underline. In those two a single flag controls both the line and the
 * caption's colour, blue when set and black otherwise.
 */
#include "kitvel/link_buttons.h"

#include <QPainter>

namespace {

const QColor kUnderlineBlue(46, 152, 212);
const QColor kReportBlue(105, 179, 233);

void drawUnderline(QPainter& painter, const QRect& rect, const QColor& color) {
  // The 4-pixel pen is centred on the rectangle's bottom row, so its lower part falls outside the
  // widget and is clipped.
  painter.setPen(QPen(color, 4));
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void drawCaption(QPainter& painter, const QRect& rect, const QColor& color, const QString& caption) {
  painter.setPen(QPen(color, 2));
  painter.drawText(rect, Qt::AlignCenter, caption);
}

}  // namespace

VyLinkButton::VyLinkButton(QWidget* parent) : QPushButton(parent) {}

void VyLinkButton::enterEvent(QEvent* event) {
  setCursor(Qt::PointingHandCursor);
  QPushButton::enterEvent(event);
}

void VyLinkButton::leaveEvent(QEvent* event) {
  setCursor(Qt::ArrowCursor);
  QPushButton::leaveEvent(event);
}

VyUnderLinePushButton::VyUnderLinePushButton(QWidget* parent) : QPushButton(parent) {}

void VyUnderLinePushButton::setCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void VyUnderLinePushButton::setUnderLineVisible(bool visible) {
  underline_ = visible;
  update();
}

void VyUnderLinePushButton::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before the base handler runs. That handler is QWidget's,
    // not QPushButton's, so no standard button face is drawn over the caption.
    QPainter painter(this);
    if (underline_) drawUnderline(painter, rect(), kUnderlineBlue);
    drawCaption(painter, rect(), underline_ ? kUnderlineBlue : QColor(Qt::black), caption_);
  }
  QWidget::paintEvent(event);
}

PushButtonReport::PushButtonReport(QWidget* parent) : QPushButton(parent) {}

void PushButtonReport::SetText(const QString& caption) { caption_ = caption; }

void PushButtonReport::SetLineFlag(bool underline) { underline_ = underline; }

void PushButtonReport::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawCaption(painter, rect(), underline_ ? kReportBlue : QColor(Qt::black), caption_);
  if (underline_) drawUnderline(painter, rect(), kReportBlue);
}
