// Reading fields of packed records in tests. A field of a packed record may sit at any address,
// while GoogleTest's assertions and the standard containers bind what they are given to a
// reference of the field's type, which promises that type's alignment: UBSan reports each such
// binding, and a strict-alignment machine would fault on it. Tests hand them copies instead.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

namespace vytest {

// The value of a packed field (r.user_id, r.friend_id[2], r.users[0].port): the compiler reads
// the field as the argument is copied in, knowing it is packed.
template <typename T>
T Value(T field) {
  return field;
}

// count entries of T starting at entries (a packed record's trailing list or one it points to),
// copied bytewise.
template <typename T>
std::vector<T> Values(const void* entries, size_t count) {
  std::vector<T> copy(count);
  if (count > 0) std::memcpy(copy.data(), entries, count * sizeof(T));
  return copy;
}

}  // namespace vytest
