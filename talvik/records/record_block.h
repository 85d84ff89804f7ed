// Callback records that own lists: one zero-filled block of a header followed by its entries,
// made only by MakeRecordBlock, which asks the memory budget of one callback first. A block lives
// until the handler returns from the callback and is freed with it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace talvik {

// Header's last member is the flexible array of Entry; its offset is sizeof(Header) in every
// packed list record.
template <typename Header, typename Entry>
class RecordBlock;

// The most memory the records of one callback may take. A few bytes on the wire can stand for
// an entry of kilobytes, so a frame within the transport's limit could otherwise ask for
// gigabytes; an answer that needs more is treated as one that does not decode.
constexpr size_t kMaxCallbackBytes = size_t{64} << 20;

// Whether count entries of entry_size bytes after a header of header_size fit that budget.
constexpr bool FitsCallbackBudget(size_t header_size, size_t entry_size, size_t count) {
  return header_size <= kMaxCallbackBytes && count <= (kMaxCallbackBytes - header_size) / entry_size;
}

// A block of count entries, or none when it would not fit the budget.
template <typename Header, typename Entry>
std::optional<RecordBlock<Header, Entry>> MakeRecordBlock(size_t count) {
  if (!FitsCallbackBudget(sizeof(Header), sizeof(Entry), count)) return std::nullopt;
  return RecordBlock<Header, Entry>(count);
}

template <typename Header, typename Entry>
class RecordBlock {
 public:
  RecordBlock(RecordBlock&&) = default;
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;

  // Packed records have alignment 1, so any byte of the block may start one.
  Header& header() { return *reinterpret_cast<Header*>(bytes_.data()); }
  const Header& header() const { return *reinterpret_cast<const Header*>(bytes_.data()); }
  const char* address() const { return bytes_.data(); }

 private:
  friend std::optional<RecordBlock> MakeRecordBlock<Header, Entry>(size_t count);
  explicit RecordBlock(size_t count) : bytes_(sizeof(Header) + count * sizeof(Entry), 0) {}

  std::vector<char> bytes_;
};

template <typename Header, typename Entry>
const char* RecordAddress(const RecordBlock<Header, Entry>& block) {
  return block.address();
}

}  // namespace talvik
