/*
 * Draws a push button from one picture per state, with an optional icon and caption on top. Mouse
 * handlers and setters change the state, then updateLook() fits the button to that state's picture
 * and schedules the repaint. Hover, press and selection are also kept as separate flags, which
 * decide the caption's colour and offset. Two optional companion widgets follow the button: one
 * appears on hover, the other is hidden when focus is lost.
 */
#include "harbel/vy_push_button_ex.h"

#include <QBitmap>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

namespace harbel {

VyPushButtonEx::VyPushButtonEx(QWidget* parent) : QPushButton(parent) {}

void VyPushButtonEx::setNorPic(const QString& path) {
  m_norPath = path;
  m_norPic = QPixmap(path);
  updateLook();
}

void VyPushButtonEx::setEntPic(const QString& path) {
  m_entPath = path;
  m_entPic = QPixmap(path);
  updateLook();
}

void VyPushButtonEx::setPrePic(const QString& path) {
  m_prePath = path;
  m_prePic = QPixmap(path);
  updateLook();
}

void VyPushButtonEx::SetIcon(bool show, const QString& path, QPoint position) {
  if (!show) return;
  m_showIcon = true;
  // Loads only when the path changes, so moving the same icon costs no reload.
  if (path != m_iconPath) m_icon = QPixmap(path);
  m_iconPath = path;
  m_iconPos = position;
}

void VyPushButtonEx::SetText(bool show, const QString& caption, QPoint position) {
  if (!show) return;
  m_showCaption = true;
  m_caption = caption;
  m_captionPos = position;
}

void VyPushButtonEx::SetFontSize(int pixelSize, bool bold) {
  QFont font;
  font.setFamily(QStringLiteral("微软雅黑"));
  font.setBold(bold);
  font.setPixelSize(pixelSize);
  setFont(font);
}

void VyPushButtonEx::SetNormalFontColor(const QColor& color) {
  m_normalColor = color;
  update();
}

void VyPushButtonEx::SetSelectedFontColor(const QColor& color) { m_selectedColor = color; }

void VyPushButtonEx::SetActiveFontColor(const QColor& color) { m_activeColor = color; }

void VyPushButtonEx::SetSelectedState(bool selected) { m_selected = selected; }

void VyPushButtonEx::SetButtonEnable(bool enabled) {
  setEnabled(enabled);
  update();
}

// Values outside Normal to NormalAgain are ignored. NormalAgain shows the normal picture, and the
// next mouse event replaces whatever was set here.
void VyPushButtonEx::SetBtState(int state) {
  if (state < Normal || state > NormalAgain) return;
  m_state = state;
  updateLook();
}

void VyPushButtonEx::SetMask(bool on) {
  m_mask = on;
  updateLook();
}

void VyPushButtonEx::SetIsNeedPressEffect(bool on) { m_pressEffect = on; }

void VyPushButtonEx::setHaveSlipSubWidget(bool on, QWidget* companion) {
  if (on) m_slipWidget = companion;
  m_haveSlip = on;
}

void VyPushButtonEx::setHavePopSubWidget(bool on, QWidget* companion) {
  if (on) m_popWidget = companion;
  m_havePop = on;
}

void VyPushButtonEx::SetStyleSheet(const QString& path) {
  QFile file(path);
  // A file that can't be opened leaves the current style in place.
  if (!file.open(QIODevice::ReadOnly)) return;
  setStyleSheet(QString::fromLocal8Bit(file.readAll()));
}

// The order sets the priority: disabled beats selected, and selected beats hover, so a selected
// button keeps its colour under the pointer.
QColor VyPushButtonEx::captionColor() const {
  if (!isEnabled()) return m_activeColor;
  if (m_selected) return m_selectedColor;
  return m_hovered ? m_activeColor : m_normalColor;
}

QPoint VyPushButtonEx::captionPosition() const {
  // A caption at (10, 20) is drawn at (11, 21) while pressed, if the press effect is on.
  return m_pressed && m_pressEffect ? m_captionPos + QPoint(1, 1) : m_captionPos;
}

const QPixmap& VyPushButtonEx::statePicture() const {
  switch (m_state) {
    case Hovered: return m_entPic;
    case Pressed: return m_prePic;
    default: return m_norPic;
  }
}

// Call after any change to the state or its pictures. The button takes the picture's exact size,
// so a picture that failed to load shrinks it to 0x0 while its state is current.
void VyPushButtonEx::updateLook() {
  const QPixmap& picture = statePicture();
  setFixedSize(picture.size());
  if (m_mask && !picture.isNull()) setMask(picture.mask());
  update();
}

void VyPushButtonEx::enterEvent(QEvent* event) {
  Q_ASSERT(QThread::currentThread() == thread());
  m_hovered = true;
  m_state = Hovered;
  updateLook();
  if (m_haveSlip && m_slipWidget) {
    // Runs after updateLook() because height() must be the hover picture's. With a button 30 high
    // and a companion 100 high, y is -62, so the companion ends 8 pixels below the button. The
    // coordinates are global, which suits a top-level companion.
    m_slipWidget->move(mapToGlobal(QPoint(-4, height() - m_slipWidget->height() + 8)));
    m_slipWidget->show();
    emit mouseEnter();
  }
  QPushButton::enterEvent(event);
}

void VyPushButtonEx::leaveEvent(QEvent* event) {
  m_hovered = false;
  m_state = Normal;
  updateLook();
  // Stays open when the pointer has moved onto the companion itself.
  if (m_haveSlip && m_slipWidget && !m_slipWidget->frameGeometry().contains(QCursor::pos())) m_slipWidget->hide();
  QPushButton::leaveEvent(event);
}

void VyPushButtonEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_pressed = true;
    m_state = Pressed;
    updateLook();
  }
  QPushButton::mousePressEvent(event);
}

void VyPushButtonEx::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QPushButton::mouseReleaseEvent(event);
    return;
  }
  const bool wasPressed = m_pressed;
  m_pressed = false;
  m_state = Normal;
  updateLook();
  // updateLook() has already resized the button, so the hit test uses the normal picture's area. A
  // hit emits clicked here and skips the base handler, which would emit it a second time;
  // setDown(false) does the lifting instead.
  if (wasPressed && rect().contains(event->pos())) {
    setDown(false);
    emit clicked(false);
    return;
  }
  // Released outside: the base class lifts the button without a click.
  QPushButton::mouseReleaseEvent(event);
}

void VyPushButtonEx::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  if (!m_havePop || !m_popWidget || !m_popWidget->isVisible()) return;
  const QPoint pointer = QCursor::pos();
  const QRect button(mapToGlobal(QPoint(0, 0)), size());
  // Focus lost with the pointer over the popup or the button leaves the popup open, so clicking
  // inside it doesn't close it.
  if (!m_popWidget->frameGeometry().contains(pointer) && !button.contains(pointer)) m_popWidget->hide();
}

// The base class doesn't paint, so neither the usual button frame nor QPushButton's own text
// appears. The caption position marks the left end of the text baseline, not its top corner.
void VyPushButtonEx::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(rect(), statePicture());
  if (m_showIcon) painter.drawPixmap(m_iconPos, m_icon);
  if (!m_showCaption) return;
  painter.setPen(captionColor());
  painter.setFont(font());
  painter.drawText(captionPosition(), m_caption);
}

}  // namespace harbel
