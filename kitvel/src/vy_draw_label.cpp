/*
 * Lets the user draw rectangles, ellipses, lines and typed text with the mouse over a label's
 * picture. A left press sets start_, moves update end_, and the release appends the shape to
 * shapes_ with the pen of that moment; text is appended when Return is pressed in the embedded
 * line edit. Painting replays shapes_ in order on top of the label's own content, then previews
 * the current shape from start_ and end_. The pixmap itself is not drawn into.
 */
#include "kitvel/vy_draw_label.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Shared by stored shapes and the live preview, so both look alike. QRect counts both corner
// points as inside: a drag from (10, 10) to (29, 19) makes a box 20 wide and 10 high.
void drawShape(QPainter& painter, int kind, QPoint start, QPoint end, const QString& text) {
  const QRect box(start, end);  // as dragged, not normalized
  switch (kind) {
    case VyDrawLabel::Rectangle: painter.drawRect(box); break;
    case VyDrawLabel::Ellipse: painter.drawEllipse(box); break;
    case VyDrawLabel::Line: painter.drawLine(start, end); break;
    case VyDrawLabel::Text: painter.drawText(start, text); break;
    default: break;  // the brush records its points but paints nothing
  }
}

}  // namespace

VyDrawLabel::VyDrawLabel(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("VyDrawLabel"));
  setWindowTitle(QStringLiteral("VyDrawLabel"));
  resize(400, 300);
  setFrameShape(QFrame::Box);
  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("lnEdt_inPut"));
  input_->setGeometry(100, 90, 113, 20);
  input_->hide();
  connect(input_, &QLineEdit::returnPressed, this, &VyDrawLabel::slot_returnPressed);
}

VyDrawLabel::~VyDrawLabel() = default;

void VyDrawLabel::setDrawType(int type) {
  // A value outside Rectangle to Text becomes None, in which the mouse handlers hand their events
  // to QLabel.
  drawType_ = (type >= Rectangle && type <= Text) ? type : None;
  // Both points go back to the origin so that the next paint does not preview the previous drag in
  // the new kind.
  start_ = QPoint(0, 0);
  end_ = QPoint(0, 0);
}

void VyDrawLabel::setPenColor(const QColor& color) { penColor_ = color; }

void VyDrawLabel::setPenColor(const QString& color) {
  const QColor parsed(color);
  // An unknown colour name leaves the pen as it was; the QColor overload stores whatever it gets.
  if (parsed.isValid()) penColor_ = parsed;
}

void VyDrawLabel::setPenWidth(int width) { penWidth_ = width; }

void VyDrawLabel::setCutPixmap(const QPixmap& picture) { setPixmap(picture); }

void VyDrawLabel::hideLastScreen() {
  setPixmap(QPixmap());
  drawType_ = None;
  input_->hide();
  shapes_.clear();
  update();
}

void VyDrawLabel::slot_returnPressed() {
  input_->hide();
  // The text is copied into the shape before the edit is cleared below. start_ becomes the left
  // end of the baseline, so the letters stand above the clicked point.
  shapes_.append(DrawShape{Text, start_, end_, penColor_, penWidth_, input_->text()});
  update();
  input_->clear();
}

void VyDrawLabel::mousePressEvent(QMouseEvent* event) {
  // A press on the label closes an open edit without storing its text; only Return stores it.
  input_->hide();
  if (drawType_ == None) {
    QLabel::mousePressEvent(event);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  start_ = event->pos();
  if (drawType_ == Text) {
    input_->clear();
    input_->move(start_);
    input_->show();
    input_->setFocus();
  }
}

void VyDrawLabel::mouseMoveEvent(QMouseEvent* event) {
  if (drawType_ == None) {
    QLabel::mouseMoveEvent(event);
    return;
  }
  end_ = event->pos();
  update();
}

void VyDrawLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (drawType_ == None) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  if (event->button() != Qt::LeftButton || drawType_ == Text || !pressed_) return;
  pressed_ = false;
  end_ = event->pos();
  update();
  shapes_.append(DrawShape{drawType_, start_, end_, penColor_, penWidth_, QString()});
}

void VyDrawLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  QPainter painter(this);
  for (const DrawShape& shape : shapes_) {
    painter.setPen(QPen(shape.color, shape.penWidth));
    drawShape(painter, shape.kind, shape.start, shape.end, shape.text);
  }
  if (drawType_ == Rectangle || drawType_ == Ellipse || drawType_ == Line) {
    painter.setPen(QPen(penColor_, penWidth_));
    drawShape(painter, drawType_, start_, end_, QString());
  }
}
