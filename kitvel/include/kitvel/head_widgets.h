// Round head pictures: a push button and a label drawn as an elliptic picture with a rim.
// UI thread.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "kitvel/kitvel_export.h"

// A 3-pixel white rim; the default head picture until one is set.
class KITVEL_EXPORT QHeadEllipseBtn : public QPushButton {
  Q_OBJECT

 public:
  explicit QHeadEllipseBtn(QWidget* parent = nullptr);

  void setHeadPixmap(const QPixmap& picture);
  QPixmap getHeadPixmap() const;

  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap head_;
};

// A rim of the caller's colour and width (white, 5 until set); no picture until set.
class KITVEL_EXPORT QHeadEllipseLabel : public QLabel {
  Q_OBJECT

 public:
  explicit QHeadEllipseLabel(QWidget* parent = nullptr);

  void setEillPixmap(const QPixmap& picture, const QColor& rimColor, int rimWidth);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  QColor rimColor_ = Qt::white;
  int rimWidth_ = 5;
};
