// The shared library is made of the static core (see CMakeLists.txt); this unit only gives
// it a source of its own.
#include "kestrap/kestrap.h"
