// Audio blocks handed to the decoder library. A block remembers its capacity apart from its
// size, which the library overwrites with the bytes it wrote.
#pragma once

#include <cstdint>

#include "kestrap/kestrap.h"

namespace avgate {

// A new block with room for capacity bytes: size = capacity, fill 0.
KR_AudioBlock* NewAudioBlock(int32_t capacity, int sample_rate, int channels, int samples);
int32_t AudioBlockCapacity(const KR_AudioBlock* block);
void FreeAudioBlock(KR_AudioBlock* block);

}  // namespace avgate
