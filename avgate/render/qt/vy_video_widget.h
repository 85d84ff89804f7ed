// A widget that shows the media engine's video: its render target converts each presented
// picture to a QImage with libswscale (loaded with the first picture) on the engine's thread
// and hands it to the UI thread, which paints the newest picture scaled to the widget. Its video
// is on until the window says it stopped: then the picture goes and pictures still on their way
// from the engine are dropped, so that a stopped player's or preview's last one never stays.
//
// The engine may still draw into the widget when it goes (a room window closed while its players
// are being closed on the media side): the widget detaches its target first, which waits for a
// picture under way, and the target the engine holds then shows nothing; pictures it had posted
// go with the widget.
//
// Threads: the widget lives on the UI thread; present (through target()) runs on the engine's
// video thread, under the target's lock, and only posts to the UI thread.
#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

#include "avgate/render/detachable_target.h"

struct SwsContext;

class VyVideoWidget : public QWidget {
  Q_OBJECT

 public:
  explicit VyVideoWidget(QWidget* parent = nullptr);
  ~VyVideoWidget() override;

  // The "window" to hand to the engine, which retains it while it draws: valid while the widget
  // lives and while the engine holds it.
  VyRenderTarget* target() { return target_.target(); }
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
  void present(const uint8_t* const planes[3], const int linesizes[3], int width, int height);
  void slot_show(const QImage& picture);

  SwsContext* scaler_ = nullptr;  // present's alone (under the target's lock), then the destructor's
  QImage current_;                // UI thread only
  bool on_ = true;                // UI thread only
  avgate::DetachableTarget target_;
};
