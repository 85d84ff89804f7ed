// What the hall program does around its window: the end of the process when the link to the
// client goes down.
#pragma once

#include <QApplication>

namespace harbel {

// Ends the process at once with the link's exit code, also from inside a modal box's loop:
// nothing is torn down (the web engine's teardown is not safe from a nested loop).
[[noreturn]] void endHallProcess(int code);

}  // namespace harbel
