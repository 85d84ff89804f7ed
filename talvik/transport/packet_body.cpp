#include "packet_body.h"

#include <cstring>
#include <ostream>

namespace vywire {

void PacketBody::AssignSlowly(std::string_view bytes) {
  const size_t n = bytes.size();
  char* into = inline_;
  if (n > kInlineBytes) {
    // A longer body gets a block of its own: it may alias this body's old one, so the old one
    // goes only once the bytes are copied.
    std::unique_ptr<char[]> block(new char[n + 1]);
    std::memcpy(block.get(), bytes.data(), n);
    heap_ = std::move(block);
    into = heap_.get();
  } else {
    if (n > 0) std::memmove(inline_, bytes.data(), n);
    heap_.reset();
  }
  into[n] = '\0';
  size_ = n;
}

PacketBody& PacketBody::operator=(PacketBody&& other) noexcept {
  if (this == &other) return *this;
  if (other.heap_) {
    heap_ = std::move(other.heap_);
  } else {
    heap_.reset();
    std::memcpy(inline_, other.inline_, other.size_ + 1);
  }
  size_ = other.size_;
  other.size_ = 0;
  other.inline_[0] = '\0';
  return *this;
}

std::ostream& operator<<(std::ostream& out, const PacketBody& body) { return out << body.view(); }

}  // namespace vywire
