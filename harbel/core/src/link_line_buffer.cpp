/*
 * Cuts a byte stream into lines, keeping an unfinished tail in partial_ for the next call. A line
 * over the limit, its '\n' not counted, breaks the buffer for good: later calls return false.
 */
#include "harbel/link_line_buffer.h"

namespace harbel {

LinkLineBuffer::LinkLineBuffer(std::size_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

bool LinkLineBuffer::feed(std::string_view bytes, std::vector<std::string>& lines) {
  if (broken_) return false;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (partial_.size() + piece.size() > maxLineBytes_) {
      broken_ = true;
      partial_.clear();
      return false;
    }
    partial_.append(piece);
    if (end == std::string_view::npos) break;
    lines.push_back(std::move(partial_));
    partial_.clear();
    bytes.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace harbel
