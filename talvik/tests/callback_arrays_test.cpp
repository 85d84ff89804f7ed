// Lists copied into the arrays of one callback: in order, empty as the record asks, and refused
// one at a time when they would pass the memory budget; arrays start zero-filled and apart from
// every array still alive, though the thread reuses their memory.

#include "records/callback_arrays.h"

#include <google/protobuf/repeated_field.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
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

bool AllZero(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

bool Apart(const uint8_t* a, size_t a_count, const uint8_t* b, size_t b_count) {
  return a + a_count <= b || b + b_count <= a;
}

// The arrays of one callback come from memory the thread keeps for the next one: each must still
// start zero-filled, stay apart from the arrays of a callback nested within it, and stay where it
// is when its holder moves.
TEST(CallbackArrays, ArraysStartZeroFilledAndApartFromEveryLiveArray) {
  constexpr size_t kSmall = 700;
  constexpr size_t kLarge = 40000;  // more than the thread keeps
  for (int callback = 0; callback < 3; ++callback) {
    SCOPED_TRACE(callback);
    CallbackArrays outer(0);
    uint8_t* first = outer.Allocate<uint8_t>(kSmall);
    uint8_t* large = outer.Allocate<uint8_t>(kLarge);
    uint8_t* second = outer.Allocate<uint8_t>(kSmall);
    ASSERT_TRUE(first && large && second);
    EXPECT_TRUE(AllZero(first, kSmall) && AllZero(large, kLarge) && AllZero(second, kSmall));
    EXPECT_TRUE(Apart(first, kSmall, second, kSmall));
    std::memset(first, 0xAB, kSmall);
    std::memset(large, 0xAB, kLarge);
    std::memset(second, 0xAB, kSmall);

    CallbackArrays moved(std::move(outer));
    CallbackArrays nested(0);
    uint8_t* inner = nested.Allocate<uint8_t>(kSmall);
    ASSERT_TRUE(inner);
    EXPECT_TRUE(AllZero(inner, kSmall));
    EXPECT_TRUE(Apart(inner, kSmall, first, kSmall) && Apart(inner, kSmall, second, kSmall));
    std::memset(inner, 0xCD, kSmall);
    EXPECT_EQ(first[0], 0xAB);
    EXPECT_EQ(first[kSmall - 1], 0xAB);
    EXPECT_EQ(second[kSmall - 1], 0xAB);
  }
}

}  // namespace
