/*
 * Packs printf-style arguments into a va_list and passes them to av_vlog.
 */
#include "log.h"

#include <cstdarg>

namespace kestrap {

void klog(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  av_vlog(nullptr, level, format, args);
  va_end(args);
}

}  // namespace kestrap
