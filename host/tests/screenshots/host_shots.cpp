// The client program's own windows as a user sees them.
#include "failed_restart.h"
#include "glimra/prompt_widget.h"
#include "screenshot_main.h"

#include <cerrno>
#include <cstring>

// A restart whose program was replaced by a file that does not run.
VY_SCREENSHOT(failed_restart_notice) { return showTheFailedRestart(QString::fromLocal8Bit(std::strerror(ENOEXEC))); }
