// Windows that belong to another window (a popup of a chat window, a dialog of the room window)
// and so take no entry of their own in the desktop's taskbar. UI thread.
#pragma once

#include "kitvel/kitvel_export.h"

class QWidget;

namespace kitvel {

// Keeps the top-level `window` off the taskbar: on X11 it is marked _NET_WM_STATE_SKIP_TASKBAR
// each time before it maps, since the window manager drops the state when the window is
// withdrawn (hidden). Its transient parent and type stay the caller's. Elsewhere nothing changes.
KITVEL_EXPORT void keepOffTheTaskbar(QWidget* window);

}  // namespace kitvel
