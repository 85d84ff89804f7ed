// The drawing surface of the screenshot tool: shows the frozen selection, records the shapes
// the user draws over it (rectangles, ellipses, lines, texts) and paints them. While no kind
// of shape is chosen it leaves every mouse event to its parent. UI thread.
#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QString>

#include "kitvel/kitvel_export.h"

class QLineEdit;

// One stored shape.
struct DrawShape {
  int kind = -1;  // a draw type
  QPoint start;
  QPoint end;
  QColor color;
  int penWidth = 1;
  QString text;  // text shapes only
};

class KITVEL_EXPORT VyDrawLabel : public QLabel {
  Q_OBJECT

 public:
  // Draw types: none (mouse to the parent), rectangle, ellipse, line, brush, text.
  enum DrawType { None = -1, Rectangle = 0, Ellipse = 1, Line = 2, Brush = 3, Text = 4 };

  explicit VyDrawLabel(QWidget* parent = nullptr);
  ~VyDrawLabel() override;

  // 0 to 4 as they are, anything else None; the shape in progress restarts at (0, 0).
  void setDrawType(int type);
  void setPenColor(const QColor& color);
  // A colour name or "#rrggbb"; an invalid name changes nothing.
  void setPenColor(const QString& color);
  void setPenWidth(int width);
  void setCutPixmap(const QPixmap& picture);
  // Back to inert: no picture, no shapes, no text box.
  void hideLastScreen();

  const QList<DrawShape>& shapes() const { return shapes_; }

 protected slots:
  void slot_returnPressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int drawType_ = None;
  QPoint start_;
  QPoint end_;
  int penWidth_ = 1;
  bool pressed_ = false;
  QColor penColor_{255, 0, 0, 255};
  QList<DrawShape> shapes_;
  QLineEdit* input_ = nullptr;
};
