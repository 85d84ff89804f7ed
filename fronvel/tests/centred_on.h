// Where the prompts, confirmations and tips a window opens stand: over the middle of the window
// (within the rounding of two halves).
#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>

inline bool centredOn(const QWidget* box, const QWidget* window) {
  return (box->frameGeometry().center() - window->window()->frameGeometry().center()).manhattanLength() <= 2;
}

// The object names of the shown windows, other than the window of `window`, that are not centred
// on it; empty when every box is over it.
inline QStringList boxesOffCentre(const QWidget* window) {
  QStringList off;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != window->window() && top->isVisible() && !centredOn(top, window)) off << top->objectName();
  return off;
}
