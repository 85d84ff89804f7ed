#include "amr_frame.h"

namespace amr {

int frameBytes(int frameType) {
  // Header byte plus the frame's class bits rounded up to whole bytes: 95, 103, 118, 134,
  // 148, 159, 204 and 244 bits of speech; 39, 43, 38 and 37 bits of SID; NO_DATA none.
  static const int kBytes[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 7, 6, 6, -1, -1, -1, 1};
  return frameType >= 0 && frameType < 16 ? kBytes[frameType] : -1;
}

}  // namespace amr
