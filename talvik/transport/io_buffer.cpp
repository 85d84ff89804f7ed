#include "io_buffer.h"

#include <algorithm>
#include <cstring>

namespace vywire {

namespace {
// Uninitialised: every byte is written before it is read.
std::unique_ptr<uint8_t[]> NewBlock(size_t n) { return std::unique_ptr<uint8_t[]>(new uint8_t[n]); }
}  // namespace

IoBuffer::IoBuffer() : block_(NewBlock(kInitialCapacity)), capacity_(kInitialCapacity) {}

uint8_t* IoBuffer::prepare(size_t n) {
  if (capacity_ - end_ >= n) return block_.get() + end_;
  const size_t held = pending();
  if (held <= capacity_ / 2 && capacity_ - held >= n) {
    // Enough room once the pending bytes move to the front; at most half the block moves.
    std::memmove(block_.get(), block_.get() + read_, held);
  } else {
    // Grow at least twofold so that a body arriving in many reads is copied a bounded
    // number of times.
    const size_t grown = std::max(capacity_ * 2, held + n);
    auto bigger = NewBlock(grown);
    if (held) std::memcpy(bigger.get(), block_.get() + read_, held);
    block_ = std::move(bigger);
    capacity_ = grown;
  }
  read_ = 0;
  end_ = held;
  return block_.get() + end_;
}

void IoBuffer::commit(size_t n) { end_ = std::min(end_ + n, capacity_); }

void IoBuffer::append(const uint8_t* bytes, size_t n) {
  if (n == 0) return;
  std::memcpy(prepare(n), bytes, n);
  end_ += n;
}

void IoBuffer::consume(size_t n) {
  if (n > pending()) return;
  read_ += n;
  if (read_ != end_) return;
  if (capacity_ > kShrinkAbove) {
    clear();
  } else {
    read_ = end_ = 0;
  }
}

void IoBuffer::clear() {
  if (capacity_ != kInitialCapacity) {
    block_ = NewBlock(kInitialCapacity);
    capacity_ = kInitialCapacity;
  }
  read_ = end_ = 0;
}

}  // namespace vywire
