// A label and a progress bar that place a tip widget (a top-level widget owned by the
// caller) by the cursor while hovered, and hide it on leaving. UI thread.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QProgressBar>

#include "kitvel/kitvel_export.h"

// Where the tip goes relative to the global cursor position.
enum EDIRECTION {
  TIP_ABOVE = 0,    // top-left at (cursor x - 5, cursor y - tip height)
  TIP_BELOW = 1,    // top-left at (cursor x, cursor y + 5)
  TIP_FIXED = 2,    // at the fixed point
  TIP_DEFAULT = 3,  // the label leaves it in place; the progress bar puts it at the cursor
};

namespace kitvel {

// The tip settings both widgets share, and their enter and leave steps.
class TipPlacement {
 public:
  void set(bool on, QWidget* tip, EDIRECTION direction, QPoint fixedPoint);
  void setShowTip(bool show) { showTip_ = show; }
  // Places the tip; `followCursorByDefault` moves it to the cursor for TIP_DEFAULT.
  void enter(bool followCursorByDefault);
  void leave();

 private:
  bool on_ = false;
  EDIRECTION direction_ = TIP_DEFAULT;
  QPoint fixedPoint_;
  QPointer<QWidget> tip_;
  bool showTip_ = true;
};

}  // namespace kitvel

class KITVEL_EXPORT VyLabelTip : public QLabel {
  Q_OBJECT

 public:
  explicit VyLabelTip(QWidget* parent = nullptr);

  void setTipWidget(bool on, QWidget* tip, EDIRECTION direction, QPoint fixedPoint);
  // Whether entering shows a hidden tip; on at construction.
  void setShowTipWidget(bool show);
  // The index vyClicked carries; 0 until set.
  void setIndex(int index);
  void setLabelType(int type);
  // Background colour, or transparent for an invalid colour; replaces the style sheet.
  void setBgColor(const QColor& color);
  // Text colour on a transparent background; an invalid colour changes nothing.
  void setTextColor(const QColor& color);
  void setFontSize(int pixelSize, bool bold);

 signals:
  void clicked();
  void vyClicked(int index);
  void showUserInfoCard(bool show);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int labelType_ = 0;
  kitvel::TipPlacement tip_;
  int index_ = 0;
};

class KITVEL_EXPORT VyProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit VyProgressBar(QWidget* parent = nullptr);

  void setTipWidget(bool on, QWidget* tip, EDIRECTION direction, QPoint fixedPoint);
  void setShowTipWidget(bool show);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  kitvel::TipPlacement tip_;
};
