/*
 * Makes and frees audio blocks as the first member of a larger record that also keeps the
 * capacity. The block's pointer is cast back to that record, so a block passed to
 * AudioBlockCapacity or FreeAudioBlock must have come from NewAudioBlock.
 */
#include "audio_blocks.h"

#include <cstddef>

namespace avgate {

namespace {

// The block first, so that a KR_AudioBlock* is the record's address.
struct OwnedBlock {
  KR_AudioBlock block;
  int32_t capacity;
};

constexpr int32_t kSigned16 = 1;

}  // namespace

KR_AudioBlock* NewAudioBlock(int32_t capacity, int sample_rate, int channels, int samples) {
  auto* owned = new OwnedBlock{};
  owned->capacity = capacity;
  owned->block.format = kSigned16;
  owned->block.sampleRate = sample_rate;
  owned->block.channels = channels;
  owned->block.samples = samples;
  // The bytes start zeroed, and a capacity of 0 or less still gets one.
  owned->block.data = new uint8_t[static_cast<size_t>(capacity > 0 ? capacity : 1)]();
  owned->block.size = capacity;
  return &owned->block;
}

int32_t AudioBlockCapacity(const KR_AudioBlock* block) { return reinterpret_cast<const OwnedBlock*>(block)->capacity; }

void FreeAudioBlock(KR_AudioBlock* block) {
  if (!block) return;
  delete[] static_cast<uint8_t*>(block->data);
  delete reinterpret_cast<OwnedBlock*>(block);
}

}  // namespace avgate
