// An animated picture that costs an idle panel as little as it can: its frames are read from the
// file once, and each time it is shown they are laid on what lies beneath it, so that the picture
// is opaque (where the window beneath is) and a frame change repaints only the part of it that
// changed, at once, with no parent painted under it. One timer wakes it, once per frame change,
// and only while it is seen: never while it, its page or its window is hidden, nor while the
// pointer rests on it (that holds it on its frame). Each start begins at the first frame; the
// frames and their delays are the file's, repeated for ever. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QVector>
#include <QWidget>

class FRONVEL_EXPORT LivePicture : public QWidget {
  Q_OBJECT
 public:
  explicit LivePicture(const QString& fileName, QWidget* parent = nullptr);

  int frameCount() const { return frames_.size(); }
  bool isRunning() const { return timer_.isActive(); }
  // Whether the frames are laid on an opaque background, so that nothing beneath repaints.
  bool isOpaque() const { return testAttribute(Qt::WA_OpaquePaintEvent); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private slots:
  void slot_nextFrame();

 private:
  struct Frame {
    QImage picture;
    int delayMs = 0;
    QRect changed;  // where it differs from the frame before it (the last one before the first)
  };

  void readFrames(const QString& fileName);
  void start();
  // The frames laid on a picture of what lies beneath this widget now.
  void layOnBackground();
  QPoint frameOrigin() const;

  QVector<Frame> frames_;
  QVector<QPixmap> shown_;  // the frames as painted: laid on the background, or as read
  int current_ = 0;
  bool grabbing_ = false;  // painting nothing while what lies beneath is taken
  QTimer timer_;
};
