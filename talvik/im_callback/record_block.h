// Callback records that own lists: one zero-filled block of a header followed by its entries, and
// the branch list, whose branches and users are arrays of their own. Both live until the handler
// returns from the callback and are freed with it.
#pragma once

#include <cstddef>
#include <vector>

#include "korvo/im_records.h"

namespace talvik {

// Header's last member is the flexible array of Entry; its offset is sizeof(Header) in every
// packed list record.
template <typename Header, typename Entry>
class RecordBlock {
 public:
  explicit RecordBlock(size_t count) : bytes_(sizeof(Header) + count * sizeof(Entry), 0) {}
  RecordBlock(RecordBlock&&) = default;
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;

  // Packed records have alignment 1, so any byte of the block may start one.
  Header& header() { return *reinterpret_cast<Header*>(bytes_.data()); }
  const Header& header() const { return *reinterpret_cast<const Header*>(bytes_.data()); }
  const char* address() const { return bytes_.data(); }

 private:
  std::vector<char> bytes_;
};

template <typename Header, typename Entry>
const char* RecordAddress(const RecordBlock<Header, Entry>& block) {
  return block.address();
}

// The branch list with the arrays its pointers refer to. Moving it keeps every pointer valid (the
// arrays do not move); copying would not, so it cannot be copied.
struct BranchListRecord {
  BranchListRecord() = default;
  BranchListRecord(BranchListRecord&&) = default;
  BranchListRecord(const BranchListRecord&) = delete;
  BranchListRecord& operator=(const BranchListRecord&) = delete;

  BranchList_s list{};
  std::vector<BranchItem_s> branches;
  std::vector<std::vector<BranchUser_s>> users;  // one array per branch
};

inline const char* RecordAddress(const BranchListRecord& record) {
  return reinterpret_cast<const char*>(&record.list);
}

}  // namespace talvik
