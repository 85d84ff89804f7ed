// The arrays an event record points to: allocated zero-filled for one callback and freed with
// this object after it, within the memory budget of one callback.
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
  // Moving keeps every array where it is, so pointers into them stay valid.
  CallbackArrays(CallbackArrays&&) = default;
  CallbackArrays(const CallbackArrays&) = delete;
  CallbackArrays& operator=(const CallbackArrays&) = delete;

  // count zero-filled elements; null for none, and null beyond the budget. A refused array
  // takes nothing from the budget, so a later, smaller one may still fit.
  template <typename T>
  T* Allocate(size_t count) {
    if (count == 0 || !FitsCallbackBudget(used_, sizeof(T), count)) return nullptr;
    used_ += count * sizeof(T);
    // operator new[] aligns for every fundamental type; packed records need no more.
    arrays_.push_back(std::make_unique<char[]>(count * sizeof(T)));
    return reinterpret_cast<T*>(arrays_.back().get());
  }

 private:
  size_t used_;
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
