// Pressing a chat window's title buttons as a person does: at the place the button is seen in the
// window, which reaches the button only when nothing clips or covers it there.
#pragma once

#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace title_buttons {

// The widget a press at the middle of the named button of `window` lands on, pressed.
inline QWidget* pressWhereSeen(QWidget* window, const char* name) {
  auto* button = window->findChild<QPushButton*>(QLatin1String(name));
  if (!button) return nullptr;
  const QPoint at = button->mapTo(window, button->rect().center());
  QWidget* hit = window->childAt(at);
  if (hit) QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, at));
  return hit;
}

}  // namespace title_buttons
