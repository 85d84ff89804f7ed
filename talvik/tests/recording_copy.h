// How RecordingNotify copies what it receives: a record's bytes, a list block with as many
// entries as its count says, and the lists a record points to, which the copy then points to
// instead. Shared by the files that define RecordingNotify's slots.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "recording_notify.h"

namespace vytest {

inline std::vector<char> Bytes(const void* data, size_t size) {
  const auto* begin = static_cast<const char*>(data);
  return std::vector<char>(begin, begin + size);
}

template <typename T>
std::vector<char> CopyOf(const char* record) {
  return Bytes(record, sizeof(T));
}

// A list block: the header, then as many entries as its count says.
template <typename Header, typename Entry, typename Count>
std::vector<char> CopyBlock(const char* record, Count Header::*count) {
  const auto& header = *reinterpret_cast<const Header*>(record);
  const size_t entries = header.*count > 0 ? static_cast<size_t>(header.*count) : 0;
  return Bytes(record, sizeof(Header) + entries * sizeof(Entry));
}

// Copies `count` elements that the record received points to, and points the copied record's
// field at `offset` to the copy; nothing for a null pointer.
template <typename Element>
void FollowList(RecordedCall& call, size_t offset, const Element* source, size_t count) {
  if (source == nullptr) return;
  call.lists.push_back(Bytes(source, count * sizeof(Element)));
  // Inner buffers keep their place when the outer vector grows.
  const auto* copy = reinterpret_cast<const Element*>(call.lists.back().data());
  std::memcpy(call.record.data() + offset, &copy, sizeof copy);
}

}  // namespace vytest

// Slots whose record is one fixed-size record or a list block.
#define VY_RECORD_ANSWER(slot, Type) \
  void RecordingNotify::slot(const char* record, int cseq) { Add(#slot, cseq)->record = vytest::CopyOf<Type>(record); }
#define VY_RECORD_REQUEST(slot, Type) \
  void RecordingNotify::slot(const char* record) { Add(#slot)->record = vytest::CopyOf<Type>(record); }
#define VY_BLOCK_ANSWER(slot, Header, Entry, count)                                      \
  void RecordingNotify::slot(const char* record, int cseq) {                             \
    Add(#slot, cseq)->record = vytest::CopyBlock<Header, Entry>(record, &Header::count); \
  }
#define VY_BLOCK_REQUEST(slot, Header, Entry, count)                               \
  void RecordingNotify::slot(const char* record) {                                 \
    Add(#slot)->record = vytest::CopyBlock<Header, Entry>(record, &Header::count); \
  }
