// Small picture helpers of the hall program. UI thread only (pictures need the GUI application).
#pragma once

#include <QPixmap>

namespace harbel {

class CommonFun {
 public:
  // Frame `index` of the built-in head strip (square frames of the strip's height, left to
  // right); an empty picture for an index outside the strip or a strip that did not load.
  static QPixmap getRoomSysHead(int index);
};

}  // namespace harbel
