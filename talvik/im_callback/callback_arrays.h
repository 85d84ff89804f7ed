// The arrays an event record points to: allocated zero-filled for one callback and freed with
// this object after it, within the memory budget of one callback.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "im_callback/record_block.h"

namespace talvik {

class CallbackArrays {
 public:
  // record_size counts against the budget too.
  explicit CallbackArrays(size_t record_size) : used_(record_size) {}
  CallbackArrays(const CallbackArrays&) = delete;
  CallbackArrays& operator=(const CallbackArrays&) = delete;

  // count zero-filled elements; null for none, and null with ok() false beyond the budget.
  template <typename T>
  T* Allocate(size_t count) {
    if (count == 0) return nullptr;
    if (!FitsCallbackBudget(used_, sizeof(T), count)) {
      ok_ = false;
      return nullptr;
    }
    used_ += count * sizeof(T);
    // operator new[] aligns for every fundamental type; packed records need no more.
    arrays_.push_back(std::make_unique<char[]>(count * sizeof(T)));
    return reinterpret_cast<T*>(arrays_.back().get());
  }

  bool ok() const { return ok_; }

 private:
  size_t used_;
  bool ok_ = true;
  std::vector<std::unique_ptr<char[]>> arrays_;
};

// A list as a record holds it: a count and a pointer to that many elements (null for none).
template <typename Element>
struct CountedArray {
  uint32_t count = 0;
  const Element* elements = nullptr;
};

// Copies a repeated field, each element converted in order; none beyond the budget. Records are
// packed, so their count and pointer fields are assigned from the result, never bound to.
template <typename Element, typename Repeated, typename Convert>
std::optional<CountedArray<Element>> CopyList(const Repeated& source, CallbackArrays& arrays,
                                              Convert convert) {
  const auto size = static_cast<size_t>(source.size());
  Element* elements = arrays.template Allocate<Element>(size);
  if (!arrays.ok()) return std::nullopt;
  for (size_t i = 0; i < size; ++i) convert(source.Get(static_cast<int>(i)), elements[i]);
  return CountedArray<Element>{static_cast<uint32_t>(size), elements};
}

// The length of a text field that a record points to instead of holding a copy.
inline uint32_t LengthOf(const std::string& text) { return static_cast<uint32_t>(text.size()); }

}  // namespace talvik
