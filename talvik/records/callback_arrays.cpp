#include "records/callback_arrays.h"

#include <cstring>
#include <utility>

namespace talvik {

namespace {

// Room for the lists of a busy room's pushes (a microphone queue of a dozen users); the arrays
// of a larger list come from the heap.
constexpr size_t kKeptBlockBytes = 16 * 1024;
// operator new[] aligns the block for every fundamental type; each array starts on such a boundary.
constexpr size_t kArrayAlignment = alignof(std::max_align_t);

size_t AlignedUp(size_t bytes) { return (bytes + kArrayAlignment - 1) & ~(kArrayAlignment - 1); }

CallbackArrays::KeptBlock& ThreadBlock() {
  thread_local CallbackArrays::KeptBlock block;
  return block;
}

}  // namespace

CallbackArrays::~CallbackArrays() {
  if (kept_ != nullptr) kept_->held = false;
}

CallbackArrays::CallbackArrays(CallbackArrays&& other) noexcept
    : used_(other.used_),
      kept_(std::exchange(other.kept_, nullptr)),
      kept_used_(other.kept_used_),
      kept_asked_(other.kept_asked_),
      arrays_(std::move(other.arrays_)) {}

char* CallbackArrays::FromKeptBlock(size_t bytes) {
  if (!kept_asked_) {
    kept_asked_ = true;
    KeptBlock& block = ThreadBlock();
    if (!block.held) {
      if (!block.bytes) block.bytes = std::make_unique<char[]>(kKeptBlockBytes);
      block.held = true;
      kept_ = &block;
    }
  }
  if (kept_ == nullptr || kKeptBlockBytes - kept_used_ < bytes) return nullptr;
  char* array = kept_->bytes.get() + kept_used_;
  kept_used_ += AlignedUp(bytes);
  std::memset(array, 0, bytes);
  return array;
}

char* CallbackArrays::Zeroed(size_t bytes) {
  if (char* array = FromKeptBlock(bytes)) return array;
  arrays_.push_back(std::make_unique<char[]>(bytes));
  return arrays_.back().get();
}

}  // namespace talvik
