// Where the client's prompts, confirmations and tips open: centred on the window they belong
// to, whole on its screen and above the window. A box stays centred on its window while it is
// shown, so that a window the window manager places only after the box was shown (the main
// panel, placed a moment after the sign-in showed it) still has its box over it, and a box
// follows its window when the user moves it. UI thread.
#pragma once

class QWidget;

namespace glimra {

// Shows `box`, a window, raised and centred on the window of `over`; on the primary screen when
// there is none or it is hidden (and on it once it shows). Showing the box again moves it to its
// new window.
void showCentredOn(QWidget* box, QWidget* over);

}  // namespace glimra
