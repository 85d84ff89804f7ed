// The enumeration values the room requests accept. A value outside its range is refused (or, for
// two level tables, replaced by 0) before it reaches a message: the server knows no other values.
#pragma once

#include <cstdint>

namespace talvik {

struct EnumRange {
  int32_t low;
  int32_t high;
  constexpr bool Holds(int32_t value) const { return value >= low && value <= high; }
};

constexpr EnumRange kPlatformTypes{1, 7};
constexpr EnumRange kCloseTypes{0, 6};
constexpr EnumRange kGenderTypes{0, 1};
constexpr EnumRange kNobleLevels{0, 7};
constexpr EnumRange kAnchorTypes{0, 3};
constexpr EnumRange kMicControlTypes{0, 5};
constexpr EnumRange kManageLevels{0, 8};
// A channel's own manager levels: the two government levels above the owner are not granted
// through the channel.
constexpr EnumRange kChannelManageLevels{0, 6};

}  // namespace talvik
