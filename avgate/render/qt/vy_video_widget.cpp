#include "vy_video_widget.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <QMetaObject>
#include <QPainter>
#include <QThread>

VyVideoWidget::VyVideoWidget(QWidget* parent) : QWidget(parent), target_{&VyVideoWidget::Present, this} {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

VyVideoWidget::~VyVideoWidget() { sws_freeContext(scaler_); }

QImage VyVideoWidget::currentPicture() const {
  Q_ASSERT(QThread::currentThread() == thread());
  return current_;
}

void VyVideoWidget::Present(void* ctx, const uint8_t* const planes[3], const int linesizes[3], int width, int height,
                            int64_t) {
  auto* self = static_cast<VyVideoWidget*>(ctx);
  QImage picture(width, height, QImage::Format_RGB32);
  self->scaler_ = sws_getCachedContext(self->scaler_, width, height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_BGRA,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!self->scaler_) return;
  uint8_t* destination[1] = {picture.bits()};
  const int destination_linesize[1] = {static_cast<int>(picture.bytesPerLine())};
  sws_scale(self->scaler_, planes, linesizes, 0, height, destination, destination_linesize);
  QMetaObject::invokeMethod(
      self, [self, picture] { self->slot_show(picture); }, Qt::QueuedConnection);
}

void VyVideoWidget::slot_show(const QImage& picture) {
  Q_ASSERT(QThread::currentThread() == thread());
  current_ = picture;
  update();
  emit sig_pictureShown();
}

void VyVideoWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (current_.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), current_);
}
