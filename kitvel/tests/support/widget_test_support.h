// Helpers for widget tests: mouse and hover events at global points, pixels of what a widget
// paints, and a paint counter. UI thread.
#pragma once

#include <QApplication>
#include <QColor>
#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }
inline std::ostream& operator<<(std::ostream& out, const QColor& color) {
  return out << color.name(QColor::HexArgb).toStdString();
}
inline std::ostream& operator<<(std::ostream& out, const QSize& size) {
  return out << size.width() << "x" << size.height();
}
inline std::ostream& operator<<(std::ostream& out, const QPoint& point) {
  return out << "(" << point.x() << ", " << point.y() << ")";
}

namespace widgettest {

// Sends a mouse event of `type` to the widget at a point given in global coordinates, so that
// tests of windows that move under the cursor say where the cursor is, not where it was.
inline void mouseAtGlobal(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
  QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// The same at a point in the widget's own coordinates.
inline void mouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton,
                  Qt::MouseButtons buttons = Qt::LeftButton) {
  mouseAtGlobal(widget, type, widget->mapToGlobal(local), button, buttons);
}

// A left click: press and release at the same point.
inline void click(QWidget* widget, QPoint local) {
  mouse(widget, QEvent::MouseButtonPress, local);
  mouse(widget, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

inline void enter(QWidget* widget) {
  QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(widget->mapToGlobal(QPoint(1, 1))));
  QApplication::sendEvent(widget, &event);
}

inline void leave(QWidget* widget) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(widget, &event);
}

// What the widget paints now, as an image in its own coordinates.
inline QImage paint(QWidget* widget) { return widget->grab().toImage(); }

inline QColor pixel(QWidget* widget, QPoint at) { return paint(widget).pixelColor(at); }

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

}  // namespace widgettest
