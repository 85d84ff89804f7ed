// The arrays an event record points to: allocated zero-filled for one callback and freed with
// this object after it, within the memory budget of one callback.
//
// Pushes with lists arrive by the thousand, so the arrays come from a block each thread keeps
// for the next callback instead of one heap allocation per array: only the bytes handed out are
// cleared. Arrays made while the thread's block is held (a callback that dispatches again on
// the same thread) and arrays the block has no room for come from the heap.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/record_block.h"

namespace talvik {

class CallbackArrays {
 public:
  // record_size counts against the budget too.
  explicit CallbackArrays(size_t record_size) : used_(record_size) {}
  ~CallbackArrays();
  // Moving keeps every array where it is, so pointers into them stay valid.
  CallbackArrays(CallbackArrays&& other) noexcept;
  CallbackArrays(const CallbackArrays&) = delete;
  CallbackArrays& operator=(const CallbackArrays&) = delete;
  CallbackArrays& operator=(CallbackArrays&&) = delete;

  // count zero-filled elements; null for none, and null beyond the budget. A refused array
  // takes nothing from the budget, so a later, smaller one may still fit.
  template <typename T>
  T* Allocate(size_t count) {
    if (count == 0 || !FitsCallbackBudget(used_, sizeof(T), count)) return nullptr;
    used_ += count * sizeof(T);
    // Every array starts on an alignment fit for any fundamental type; packed records need no more.
    return reinterpret_cast<T*>(Zeroed(count * sizeof(T)));
  }

  // The block a thread keeps: made on first use, held by at most one CallbackArrays at a time.
  struct KeptBlock {
    std::unique_ptr<char[]> bytes;
    bool held = false;
  };

 private:
  char* Zeroed(size_t bytes);
  char* FromKeptBlock(size_t bytes);

  size_t used_;
  KeptBlock* kept_ = nullptr;  // the thread's block while this object holds it
  size_t kept_used_ = 0;       // bytes of it handed out
  bool kept_asked_ = false;    // asked for once; held elsewhere, it is not asked again
  std::vector<std::unique_ptr<char[]>> arrays_;
};

// A list as a record holds it: a count and a pointer to that many elements. The event records
// count in uint32_t, the room answer records in int32_t.
template <typename Element, typename Count = uint32_t>
struct CountedArray {
  Count count = 0;
  const Element* elements = nullptr;
};

// What an empty list hands over: no array, or (the red-packet answer lists) a valid pointer to no
// element.
enum class Empty { kNull, kArray };

// Copies a repeated field, element i converted by convert(source element i, element record), in
// order. None when this list does not fit the budget; a list refused earlier does not fail this one.
// Records are packed, so their count and pointer fields are assigned from the result, never bound to.
template <typename Element, typename Count = uint32_t, typename Repeated, typename Convert>
std::optional<CountedArray<Element, Count>> CopyList(const Repeated& source, CallbackArrays& arrays, Convert convert,
                                                     Empty empty = Empty::kNull) {
  const auto size = static_cast<size_t>(source.size());
  if (size == 0) {
    static const Element kNoElement{};
    return CountedArray<Element, Count>{0, empty == Empty::kArray ? &kNoElement : nullptr};
  }
  Element* elements = arrays.template Allocate<Element>(size);
  if (elements == nullptr) return std::nullopt;
  for (size_t i = 0; i < size; ++i) convert(source.Get(static_cast<int>(i)), elements[i]);
  return CountedArray<Element, Count>{static_cast<Count>(size), elements};
}

// The length of a text field that a record points to instead of holding a copy.
inline uint32_t LengthOf(const std::string& text) { return static_cast<uint32_t>(text.size()); }

}  // namespace talvik
