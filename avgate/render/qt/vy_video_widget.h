// A widget that shows the media engine's video: its render target converts each presented
// picture to a QImage with libswscale (loaded with the first picture) on the engine's thread
// and hands it to the UI thread, which paints the newest picture scaled to the widget. Its video
// is on until the window says it stopped: then the picture goes and pictures still on their way
// from the engine are dropped, so that a stopped player's or preview's last one never stays.
//
// Threads: the widget lives on the UI thread; present (through target()) runs on the engine's
// video thread and only posts to the UI thread.
#pragma once

#include <QImage>
#include <QMutex>
#include <QWidget>

#include "avgate/render/render_target.h"

struct SwsContext;

class VyVideoWidget : public QWidget {
  Q_OBJECT

 public:
  explicit VyVideoWidget(QWidget* parent = nullptr);
  ~VyVideoWidget() override;

  // The "window" to hand to the engine; valid while the widget lives.
  VyRenderTarget* target() { return &target_; }
  // UI thread: the picture shown now (null before the first, and while the video is off).
  QImage currentPicture() const;
  // UI thread. Off: the widget shows black and drops the pictures it is given until it is on
  // again.
  void setVideoOn(bool on);

 signals:
  void sig_pictureShown();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static void Present(void* ctx, const uint8_t* const planes[3], const int linesizes[3], int width, int height,
                      int64_t pts);
  void slot_show(const QImage& picture);

  VyRenderTarget target_;
  SwsContext* scaler_ = nullptr;  // engine's video thread only
  QImage current_;                // UI thread only
  bool on_ = true;                // UI thread only
};
