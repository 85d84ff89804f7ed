// Where the room window's small windows of its own (the rank lists, a member's card) open:
// beside the room window, on its screen, to its right where they fit, else to its left, else
// over its right edge; their tops level with its top; always whole on the screen. UI thread.
#pragma once

class QWidget;

// Moves the window, not shown yet, beside the top-level window of `owner`.
void placeBeside(QWidget* window, const QWidget* owner);
