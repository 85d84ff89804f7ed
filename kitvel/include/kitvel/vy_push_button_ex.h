// The multi-state text button: its face is one of three state pictures (normal, hover,
// pressed) with an optional icon and a caption painted at given points, in caption colours
// for rest, hover, selection and the disabled look; optional companions: a hover widget
// shown over it and a pop widget hidden when it loses focus (both owned by the caller).
// The button fits its size to the current picture (0 x 0 when none loads). UI thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPushButton>
#include <QString>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT VyPushButtonEx : public QPushButton {
  Q_OBJECT

 public:
  explicit VyPushButtonEx(QWidget* parent = nullptr);

  void setNorPic(const QString& picture);
  void setEntPic(const QString& picture);
  void setPrePic(const QString& picture);

  // With true the caption is shown at `position` (its baseline start); false changes nothing.
  void SetText(bool show, const QString& text, const QPoint& position);
  // With true the icon picture is shown with its top-left at `position`; false changes nothing.
  void SetIcon(bool show, const QString& picture, const QPoint& position);
  QString GetText() const;
  // The caption font: the widget's font in "微软雅黑" at this pixel size and boldness.
  void SetFontSize(int pixelSize, bool bold);

  void SetNormalFontColor(const QColor& color);
  void SetSelectedFontColor(const QColor& color);
  void SetActiveFontColor(const QColor& color);
  void SetSelectedState(bool selected);
  // Enables or disables the button; once called, the caption shows the normal colour while
  // enabled and the active colour while disabled.
  void SetButtonEnable(bool enable);
  // 0 normal, 1 hover, 2 pressed, 3 normal picture; other values are ignored.
  void SetBtState(int state);
  // Each left press moves the caption one pixel right and down.
  void SetIsNeedPressEffect(bool effect);
  // Clip the button to the picture's transparency.
  void SetMask(bool mask);
  // The button's style sheet from a file in the local 8-bit encoding; a missing file changes nothing.
  void SetStyleSheet(const QString& fileName);
  void setHaveSlipSubWidget(bool on, QWidget* widget);
  void setHavePopSubWidget(bool on, QWidget* widget);

 signals:
  // The cursor entered while the hover widget is switched on, after it was shown.
  void mouseEnter();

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
  // Size and mask follow the picture of the current state.
  void fitToPicture();
  // The caption's colour (and the enabled state, once requested) follow the state; only
  // while the caption is shown.
  void applyCaptionState();
  QColor captionColor() const;

  int pictureState_ = 0;
  QString normalPicture_;
  QString hoverPicture_;
  QString pressedPicture_;
  bool pressed_ = false;
  bool pressEffect_ = false;
  bool maskOn_ = false;
  bool iconShown_ = false;
  bool captionShown_ = false;
  bool selected_ = false;
  bool hovered_ = false;
  bool enabledValue_ = true;
  bool enableRequested_ = false;
  QFont captionFont_;
  QString iconPicture_;
  QString caption_;
  QPoint iconPosition_;
  QPoint captionPosition_;
  QColor normalColor_{0, 0, 0};
  QColor selectedColor_{255, 255, 255};
  QColor activeColor_{161, 161, 161};
  bool hoverWidgetOn_ = false;
  QWidget* hoverWidget_ = nullptr;
  bool popWidgetOn_ = false;
  QWidget* popWidget_ = nullptr;
};
