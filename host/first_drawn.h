// What the start's measure waits for: the window drawn the first time, its first paint done and
// handed to the display, which is when the user sees it (the X platform maps a window at once
// when shown, the drawing comes later). UI thread.
#pragma once

#include <QString>

class QWidget;

// Says `line` (host.h's say) once `window` has been drawn the first time.
void sayWhenFirstDrawn(QWidget* window, const QString& line);
