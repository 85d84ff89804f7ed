// A growable byte buffer read from the front and written at the back. Taking bytes off the
// front only moves the read position, so cutting many frames out of one read costs no copy.
// Used by one thread at a time (under its socket's group lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vywire {

class IoBuffer {
 public:
  static constexpr size_t kInitialCapacity = 4096;

  IoBuffer();

  size_t pending() const { return end_ - read_; }
  const uint8_t* data() const { return block_.get() + read_; }
  size_t capacity() const { return capacity_; }

  void append(const uint8_t* bytes, size_t n);
  // Room for at least n bytes behind the pending ones; commit(k) then adds the first k.
  uint8_t* prepare(size_t n);
  void commit(size_t n);
  // Drops n pending bytes from the front; nothing when fewer are pending.
  void consume(size_t n);
  // Back to an empty block of the initial size.
  void clear();

 private:
  // An empty buffer larger than this goes back to the initial block, so one huge frame
  // does not pin its memory for the life of the connection.
  static constexpr size_t kShrinkAbove = 1024 * 1024;

  std::unique_ptr<uint8_t[]> block_;
  size_t capacity_;
  size_t read_ = 0;
  size_t end_ = 0;
};

}  // namespace vywire
