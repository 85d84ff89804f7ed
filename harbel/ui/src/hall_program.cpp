/*
 * Flushes stdio by hand, since _Exit skips destructors and exit handlers.
 */
#include "harbel/hall_program.h"

#include <cstdio>
#include <cstdlib>

namespace harbel {

void endHallProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace harbel
