// Lists copied into the arrays of one callback: in order, empty as the record asks, and refused
// one at a time when they would pass the memory budget.

#include "records/callback_arrays.h"

#include <google/protobuf/repeated_field.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using namespace talvik;

google::protobuf::RepeatedField<uint64_t> Numbers(std::initializer_list<uint64_t> values) {
  return google::protobuf::RepeatedField<uint64_t>(values.begin(), values.end());
}

void Twice(uint64_t number, uint64_t& element) { element = number * 2; }

TEST(CopyList, ConvertsInOrderAndHandsOverEmptyListsAsAsked) {
  struct Case {
    std::vector<uint64_t> source;
    Empty empty;
    bool null_elements;
  };
  const Case cases[] = {
      {{1, 2, 3}, Empty::kNull, false},
      {{}, Empty::kNull, true},
      {{}, Empty::kArray, false},
  };
  for (const Case& c : cases) {
    google::protobuf::RepeatedField<uint64_t> source(c.source.begin(), c.source.end());
    CallbackArrays arrays(0);
    const auto list = CopyList<uint64_t, int32_t>(source, arrays, &Twice, c.empty);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count, static_cast<int32_t>(c.source.size()));
    EXPECT_EQ(list->elements == nullptr, c.null_elements);
    for (size_t i = 0; i < c.source.size(); ++i) EXPECT_EQ(list->elements[i], c.source[i] * 2);
  }
}

TEST(CopyList, RefusesOnlyTheListBeyondTheBudget) {
  // Room for exactly one more number after the record.
  CallbackArrays arrays(kMaxCallbackBytes - sizeof(uint64_t));
  EXPECT_FALSE(CopyList<uint64_t>(Numbers({1, 2}), arrays, &Twice));
  const auto fits = CopyList<uint64_t>(Numbers({5}), arrays, &Twice);
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->count, 1u);
  EXPECT_EQ(fits->elements[0], 10u);
  EXPECT_FALSE(CopyList<uint64_t>(Numbers({6}), arrays, &Twice)) << "the budget is used up";
  EXPECT_TRUE(CopyList<uint64_t>(Numbers({}), arrays, &Twice)) << "an empty list needs no room";
}

}  // namespace
