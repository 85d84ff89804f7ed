#include "fronvel/pages/live_picture.h"

#include <QDebug>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>

namespace {

// A frame that names no delay would turn the event loop without pause; such frames are shown
// for as long as browsers show them.
constexpr int kDelayOfAFrameWithoutOne = 100;

bool everyPixelOpaque(const QImage& image) {
  if (image.isNull()) return false;
  if (!image.hasAlphaChannel()) return true;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

// The smallest rectangle holding every pixel in which the two pictures differ (both premultiplied
// alike, so that pixels that look the same compare equal).
QRect differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.rect().united(b.rect());
  QRect changed;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      if (p[x] != q[x]) changed |= QRect(x, y, 1, 1);
  }
  return changed;
}

}  // namespace

LivePicture::LivePicture(const QString& fileName, QWidget* parent) : QWidget(parent) {
  readFrames(fileName);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &LivePicture::slot_nextFrame);
}

void LivePicture::readFrames(const QString& fileName) {
  QImageReader reader(fileName);
  for (QImage picture = reader.read(); !picture.isNull(); picture = reader.read()) {
    const int delay = reader.nextImageDelay();
    frames_.push_back({picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                       delay > 0 ? delay : kDelayOfAFrameWithoutOne, QRect()});
  }
  if (frames_.isEmpty()) qWarning().noquote() << "the picture" << fileName << "cannot be read:" << reader.errorString();
  for (int i = 0; i < frames_.size(); ++i)
    frames_[i].changed = differing(frames_[i].picture, frames_[(i + frames_.size() - 1) % frames_.size()].picture);
}

QSize LivePicture::sizeHint() const { return frames_.isEmpty() ? QSize() : frames_.first().picture.size(); }

QPoint LivePicture::frameOrigin() const {
  return frames_.isEmpty() ? QPoint() : QPoint(0, (height() - frames_.first().picture.height()) / 2);
}

void LivePicture::start() {
  if (frames_.size() < 2 || !isVisible()) return;
  current_ = 0;
  update();
  timer_.start(frames_.first().delayMs);
}

void LivePicture::slot_nextFrame() {
  Q_ASSERT(thread() == QThread::currentThread());
  current_ = (current_ + 1) % frames_.size();
  // Painted at once: the change is all this wake has to do, and a posted update would turn the
  // event loop a second time for it.
  const QRect changed = frames_.at(current_).changed.translated(frameOrigin());
  if (!changed.isEmpty()) repaint(changed);
  timer_.start(frames_.at(current_).delayMs);
}

void LivePicture::layOnBackground() {
  shown_.clear();
  setAttribute(Qt::WA_OpaquePaintEvent, false);  // else what lies beneath is not painted for the grab
  if (frames_.isEmpty()) return;
  QWidget* top = window();
  grabbing_ = true;
  const QImage beneath = top->grab(QRect(mapTo(top, QPoint(0, 0)), size())).toImage();
  grabbing_ = false;
  const bool opaque = everyPixelOpaque(beneath);
  for (const Frame& frame : frames_) {
    if (!opaque) {
      shown_.push_back(QPixmap::fromImage(frame.picture));
      continue;
    }
    QImage laid = beneath.convertToFormat(QImage::Format_RGB32);
    QPainter(&laid).drawImage(frameOrigin(), frame.picture);
    shown_.push_back(QPixmap::fromImage(laid));
  }
  setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void LivePicture::paintEvent(QPaintEvent*) {
  if (grabbing_ || frames_.isEmpty()) return;
  QPainter painter(this);
  if (shown_.isEmpty())  // painted without being shown, as into a picture of a hidden window
    painter.drawImage(frameOrigin(), frames_.at(current_).picture);
  else
    painter.drawPixmap(isOpaque() ? QPoint() : frameOrigin(), shown_.at(current_));
}

void LivePicture::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  layOnBackground();
  if (!underMouse()) start();
}

void LivePicture::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_.stop();
}

void LivePicture::enterEvent(QEvent* event) {
  QWidget::enterEvent(event);
  timer_.stop();
}

void LivePicture::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  start();
}

void LivePicture::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (isVisible()) layOnBackground();
}

void LivePicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) layOnBackground();
}

void LivePicture::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if ((event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) && isVisible()) {
    layOnBackground();
    update();
  }
}
