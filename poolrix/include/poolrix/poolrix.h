// The library's namesake, exported with it: an empty class that holds and does nothing. Nothing
// in the project makes one.
#pragma once

#include "poolrix/poolrix_export.h"

class POOLRIX_EXPORT Poolrix {
 public:
  Poolrix();
  ~Poolrix();
  Poolrix& operator=(const Poolrix& other);
};
