// Tool buttons painted from pictures: an icon-over-text button lit by a grey gradient while
// hovered, clicking on the press; a picture with a frame picture shown on hover; and a
// three-state picture button that can carry a pop-up menu. UI thread.
#pragma once

#include <QString>
#include <QToolButton>

#include "kitvel/kitvel_export.h"

class QMenu;

class KITVEL_EXPORT ToolButton : public QToolButton {
 public:
  explicit ToolButton(QWidget* parent = nullptr);
  // Auto-raised, bold light text under the picture; fixed at the picture's size plus 25 each way.
  ToolButton(const QString& picture, QWidget* parent = nullptr);

  // Keeps the gradient shown without hovering.
  void setMousePress(bool highlight);
  void setNorPic(const QString& picture);
  void setEntPic(const QString& picture);
  void setPrePic(const QString& picture);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Fills the button with a top-to-bottom gradient of light grey at these alphas.
  void painterInfo(int topAlpha, int middleAlpha, int bottomAlpha);

 private:
  QString normalPicture_;
  QString hoverPicture_;
  QString pressedPicture_;
  bool hovered_ = false;
  bool highlight_ = false;
};

class KITVEL_EXPORT ToolButton2 : public QToolButton {
  Q_OBJECT

 public:
  explicit ToolButton2(QWidget* parent = nullptr);

  void setPicName(const QString& picture);
  // With a frame picture the picture is inset by 2 pixels and the frame shows on hover.
  void setBgPicName(const QString& picture);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString picture_;
  QString framePicture_;
  bool hovered_ = false;
};

// Fits its size to the current picture (0 x 0 when none loads).
class KITVEL_EXPORT VyMoreToolButton : public QToolButton {
  Q_OBJECT

 public:
  explicit VyMoreToolButton(QWidget* parent = nullptr);

  void setNorPic(const QString& picture);
  void setEntPic(const QString& picture);
  void setPrePic(const QString& picture);
  // Kept for the caller; the button never shows it and does not own it.
  void setPopMenu(QMenu* menu);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void setPictureState(int state);
  QString statePicture() const;

  int pictureState_ = 0;
  QString normalPicture_;
  QString hoverPicture_;
  QString pressedPicture_;
  QMenu* menu_ = nullptr;
};
