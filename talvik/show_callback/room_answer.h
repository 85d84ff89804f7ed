// A room answer record with the arrays its list pointers lead to, within the memory budget of one
// callback. The arrays live exactly as long as the answer: the handler keeps it until the host's
// callback returns.
#pragma once

#include <google/protobuf/repeated_field.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "im_callback/callback_arrays.h"

namespace talvik {

template <typename Record>
struct ListAnswer {
  Record record{};
  CallbackArrays arrays{sizeof(Record)};
  // Arrays made for the elements of another array; declared last, so freed first.
  std::optional<CallbackArrays> nested;
};

// A list as the room records hold it: the number of elements and the array.
template <typename Element>
struct ListOf {
  int32_t count = 0;
  const Element* elements = nullptr;
};

// What an empty list hands over: no array, or (the red-packet lists) a valid pointer to no element.
enum class Empty { kNull, kArray };

// Element i filled by fill(message element i, element record). Empty when beyond the budget.
template <typename Element, typename Source, typename Fill>
std::optional<ListOf<Element>> ElementList(CallbackArrays& arrays,
                                           const google::protobuf::RepeatedPtrField<Source>& source,
                                           Fill fill, Empty empty = Empty::kNull) {
  const int32_t count = source.size();
  if (count == 0) {
    static const Element kNoElement{};
    return ListOf<Element>{0, empty == Empty::kArray ? &kNoElement : nullptr};
  }
  Element* elements = arrays.Allocate<Element>(static_cast<size_t>(count));
  if (elements == nullptr) return std::nullopt;
  for (int32_t i = 0; i < count; ++i) fill(source.Get(i), elements[i]);
  return ListOf<Element>{count, elements};
}

// A copy of a list of numbers. Empty when beyond the budget.
template <typename Number>
std::optional<ListOf<Number>> NumberList(CallbackArrays& arrays,
                                         const google::protobuf::RepeatedField<Number>& source) {
  const int32_t count = source.size();
  if (count == 0) return ListOf<Number>{};
  Number* numbers = arrays.Allocate<Number>(static_cast<size_t>(count));
  if (numbers == nullptr) return std::nullopt;
  std::memcpy(numbers, source.data(), static_cast<size_t>(count) * sizeof(Number));
  return ListOf<Number>{count, numbers};
}

}  // namespace talvik
