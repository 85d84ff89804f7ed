/*
 * Turns planar YUV pictures drawn on another thread into RGB images and paints the latest on the
 * UI thread. present converts inside the target's call and posts the image; slot_show stores it,
 * unless the video is off, and asks for a repaint; paintEvent draws what is stored. The scaler is
 * present's until the destructor has detached the target, and current_ and on_ are touched on the
 * UI thread alone, so neither needs a lock here.
 */
#include "vy_video_widget.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <QDebug>
#include <QMetaObject>
#include <QPainter>
#include <QThread>

#include <dlfcn.h>

namespace {

// Two steps, because # does not expand its argument: the outer macro lets the version macro become
// a number first, so a major of 7 gives "libswscale.so.7".
#define VY_TEXT(x) #x
#define VY_SONAME(major) "libswscale.so." VY_TEXT(major)

// libswscale, taken when the first picture comes: the engine's codecs have mapped it by then, and
// the room window does not bring it (and the hardware video libraries under it) into every start.
struct Scaling {
  decltype(&sws_getCachedContext) getCachedContext;
  decltype(&sws_scale) scale;
  decltype(&sws_freeContext) freeContext;
};

// Null, said once in the log, when the library cannot be had.
const Scaling* scaling() {
  // A static's initialiser runs once even when threads race to it, so a failed load is remembered
  // and not tried again. The library stays open, as the pointers must remain good.
  static const Scaling* const loaded = []() -> const Scaling* {
    void* library = dlopen(VY_SONAME(LIBSWSCALE_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
    const Scaling found =
        library == nullptr
            ? Scaling{}
            : Scaling{reinterpret_cast<decltype(&sws_getCachedContext)>(dlsym(library, "sws_getCachedContext")),
                      reinterpret_cast<decltype(&sws_scale)>(dlsym(library, "sws_scale")),
                      reinterpret_cast<decltype(&sws_freeContext)>(dlsym(library, "sws_freeContext"))};
    if (found.getCachedContext == nullptr || found.scale == nullptr || found.freeContext == nullptr) {
      qWarning().noquote() << "video pictures cannot be shown:" << VY_SONAME(LIBSWSCALE_VERSION_MAJOR)
                           << (library == nullptr ? dlerror() : "lacks its functions");
      return nullptr;
    }
    return new Scaling(found);
  }();
  return loaded;
}

#undef VY_SONAME
#undef VY_TEXT

}  // namespace

VyVideoWidget::VyVideoWidget(QWidget* parent)
    : QWidget(parent),
      target_([this](const uint8_t* const planes[3], const int linesizes[3], int width, int height, int64_t) {
        present(planes, linesizes, width, height);
      }) {
  // Qt then skips erasing the background, so paintEvent has to cover the whole rectangle in both
  // its branches.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Nothing is presented once the target is detached; what was posted before goes with the object.
VyVideoWidget::~VyVideoWidget() {
  // Detaching waits for a present that may be using scaler_, so it must come before the free. A
  // scaler that is not null proves that scaling() succeeded.
  target_.detach();
  if (scaler_ != nullptr) scaling()->freeContext(scaler_);
}

QImage VyVideoWidget::currentPicture() const {
  Q_ASSERT(QThread::currentThread() == thread());
  return current_;
}

void VyVideoWidget::setVideoOn(bool on) {
  Q_ASSERT(QThread::currentThread() == thread());
  on_ = on;
  if (on || current_.isNull()) return;
  current_ = QImage();
  update();
}

void VyVideoWidget::present(const uint8_t* const planes[3], const int linesizes[3], int width, int height) {
  const Scaling* scale = scaling();
  if (scale == nullptr) return;
  QImage picture(width, height, QImage::Format_RGB32);
  // The old context is reused while the size stays the same and freed otherwise, so the result
  // must replace scaler_ even when it is null.
  scaler_ = scale->getCachedContext(scaler_, width, height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return;
  uint8_t* destination[1] = {picture.bits()};
  const int destination_linesize[1] = {static_cast<int>(picture.bytesPerLine())};
  scale->scale(scaler_, planes, linesizes, 0, height, destination, destination_linesize);
  // The lambda's copy shares the pixels by reference count, and the queued call runs on the
  // widget's thread.
  QMetaObject::invokeMethod(
      this, [this, picture] { slot_show(picture); }, Qt::QueuedConnection);
}

void VyVideoWidget::slot_show(const QImage& picture) {
  Q_ASSERT(QThread::currentThread() == thread());
  // Tested on arrival, so a picture posted before the video was turned off is dropped too.
  if (!on_) return;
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
