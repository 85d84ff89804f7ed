#include "beside_window.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void placeBeside(QWidget* window, const QWidget* column) {
  // A window never shown has no size of its own yet.
  if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  const QRect room = column->window()->frameGeometry();
  // With its frame once the desktop has framed it.
  const QSize size = window->frameGeometry().size().expandedTo(window->size());
  QPoint at(room.right() + 1, room.top());
  const QScreen* screen = QGuiApplication::screenAt(room.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return window->move(at);
  const QRect area = screen->availableGeometry();
  if (at.x() + size.width() - 1 > area.right()) at.setX(room.left() - size.width());
  if (at.x() < area.left()) at = column->mapToGlobal(QPoint(-size.width(), 0));
  at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - size.width())));
  at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - size.height())));
  window->move(at);
}
