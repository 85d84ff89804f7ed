// Every line of the library goes through FFmpeg's log function with no context object, so
// the callback installed by KR_init receives it at the level it names.
#pragma once

extern "C" {
#include <libavutil/log.h>
}

namespace kestrap {

void klog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace kestrap
