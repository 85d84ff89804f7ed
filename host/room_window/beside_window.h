// Where the room window's small windows of its own (the rank lists, a member's card) open: beside
// the room window on its screen, to its right where they fit, else to its left, their tops level
// with its top; where neither side has room, over its stage, under its title strip and against its
// right-hand column, so that they hide neither the title bar, the title's buttons and menu, nor
// the lists and chat. Always whole on the screen. UI thread.
#pragma once

class QWidget;

// Moves the window beside the top-level window of `column`, the room's right-hand column (the
// title strip ends where the column begins).
void placeBeside(QWidget* window, const QWidget* column);
