// A room answer record with the arrays its list pointers lead to, within the memory budget of one
// callback. The arrays live exactly as long as the answer: the handler keeps it until the host's
// callback returns.
#pragma once

#include <google/protobuf/repeated_field.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "records/callback_arrays.h"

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
using ListOf = CountedArray<Element, int32_t>;

// Element i filled by fill(message element i, element record). Empty when beyond the budget.
template <typename Element, typename Source, typename Fill>
std::optional<ListOf<Element>> ElementList(CallbackArrays& arrays,
                                           const google::protobuf::RepeatedPtrField<Source>& source, Fill fill,
                                           Empty empty = Empty::kNull) {
  return CopyList<Element, int32_t>(source, arrays, fill, empty);
}

// A copy of a list of numbers. Empty when beyond the budget.
template <typename Number>
std::optional<ListOf<Number>> NumberList(CallbackArrays& arrays,
                                         const google::protobuf::RepeatedField<Number>& source) {
  return CopyList<Number, int32_t>(source, arrays, [](Number number, Number& element) { element = number; });
}

}  // namespace talvik
