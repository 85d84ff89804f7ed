// The client's Chinese face. The forms name the desktop's Chinese fonts ("微软雅黑", "宋体"); here
// they are drawn with WenQuanYi Micro Hei (or Noto Sans CJK SC), so that no text falls back to
// boxes; those names are registered when the library loads. UI thread.
#pragma once

#include "kitvel/kitvel_export.h"

namespace kitvel {

// Text no form gives a font is drawn in the forms' face too, at the desktop's size: else its
// Latin letters take the desktop's face and its Chinese whichever Chinese face the desktop prefers,
// so one client drew with two faces and mapped both font files. Called once the application exists.
KITVEL_EXPORT void drawUnnamedTextInTheFormsFace();

}  // namespace kitvel
