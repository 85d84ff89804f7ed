// Push buttons whose whole face is a picture chosen by the button's state: normal, hover
// (base name + hover suffix) and pressed (base name + pressed suffix), loaded in a given
// image format; a click is a left press and release inside the button. UI thread.
#pragma once

#include <QByteArray>
#include <QPushButton>
#include <QString>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT VyPushButton : public QPushButton {
  Q_OBJECT

 public:
  explicit VyPushButton(QWidget* parent = nullptr);

  // Names the three pictures; with the fit-size switch on, fixes the size to the normal
  // picture's (recognised by its content). No repaint.
  void setPicName(const QString& name, const QString& hoverSuffix, const QString& pressedSuffix, const char* format);
  void SetPicFormat(const char* format);
  // The fit-size switch for later setPicName calls; on at construction.
  void SetAdjustFixSize(bool fit);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  // 0 normal, 1 hover, 2 pressed.
  int pictureState() const { return pictureState_; }
  const QString& normalPicture() const { return normalPicture_; }
  const QByteArray& pictureFormat() const { return format_; }

 private:
  void setPictureState(int state);

  int pictureState_ = 0;
  bool pressed_ = false;
  QString normalPicture_;
  QString pressedPicture_;
  QString hoverPicture_;
  QByteArray format_;
  bool fitSize_ = true;
};

// A picture button that can also show a special picture in place of its state pictures.
class KITVEL_EXPORT VyPushButton5 : public VyPushButton {
  Q_OBJECT

 public:
  explicit VyPushButton5(QWidget* parent = nullptr);

  // The state pictures from `name` with "_hover" and "_pressed" in PNG; the special picture
  // is `name` + `specialSuffix`.
  void setPicName(const QString& name, const QString& specialSuffix);
  void SetSpecialFlag(bool special);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString specialPicture_;
  bool special_ = false;
};

// A picture button that is flat except while hovered.
class KITVEL_EXPORT VyPushButtonFlat : public VyPushButton {
  Q_OBJECT

 public:
  explicit VyPushButtonFlat(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void followState();
};

// A picture button with its own text drawn over the picture.
class KITVEL_EXPORT VyPushButtonDrawText : public VyPushButton {
  Q_OBJECT

 public:
  explicit VyPushButtonDrawText(QWidget* parent = nullptr);

  void SetTextAlign(int alignment);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int alignment_ = Qt::AlignCenter;
};

// A picture button with a grey caption centred over its picture.
class KITVEL_EXPORT VyPushButton1 : public VyPushButton {
  Q_OBJECT

 public:
  explicit VyPushButton1(QWidget* parent = nullptr);

  // Stores the caption; no repaint.
  void SetText(const QString& caption);
  // True fixes the size to the normal picture's; false to 0 x 0.
  void SetCellSize(bool fit);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

// A VyPushButton1 whose caption is set and repainted at once.
class KITVEL_EXPORT AVButton : public VyPushButton1 {
  Q_OBJECT

 public:
  explicit AVButton(QWidget* parent = nullptr);

  void setText(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};
