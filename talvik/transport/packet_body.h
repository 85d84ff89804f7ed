// A frame's body: bytes kept inside the object up to kInlineBytes, on the heap beyond. Most
// frames are answers and pushes of a few dozen bytes, and one read of the socket can hold
// thousands of them: cutting each into a packet must not cost an allocation. Zero-terminated,
// so a text body can be handed out as a C string. Any thread; one owner at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace vywire {

class PacketBody {
 public:
  static constexpr size_t kInlineBytes = 112;

  PacketBody() { inline_[0] = '\0'; }
  explicit PacketBody(std::string_view bytes) : PacketBody() { assign(bytes); }
  PacketBody(const PacketBody& other) : PacketBody() { assign(other.view()); }
  PacketBody(PacketBody&& other) noexcept : PacketBody() { *this = std::move(other); }
  PacketBody& operator=(const PacketBody& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  PacketBody& operator=(PacketBody&& other) noexcept;
  PacketBody& operator=(std::string_view bytes) {
    assign(bytes);
    return *this;
  }
  ~PacketBody() = default;

  void assign(std::string_view bytes) {
    if (bytes.size() <= kInlineBytes && !heap_) {
      // The common case, inline: bytes that fit, into a body that holds no block.
      std::memmove(inline_, bytes.data(), bytes.size());
      inline_[bytes.size()] = '\0';
      size_ = bytes.size();
      return;
    }
    AssignSlowly(bytes);
  }
  void assign(const char* bytes, size_t n) { assign(std::string_view(bytes, n)); }
  void clear() { assign(std::string_view()); }

  const char* data() const { return heap_ ? heap_.get() : inline_; }
  const char* c_str() const { return data(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return std::string_view(data(), size_); }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const PacketBody& a, std::string_view b) { return a.view() == b; }
  friend bool operator!=(const PacketBody& a, std::string_view b) { return a.view() != b; }

 private:
  void AssignSlowly(std::string_view bytes);

  std::unique_ptr<char[]> heap_;  // null while the bytes fit inline_
  size_t size_ = 0;
  char inline_[kInlineBytes + 1];
};

// Printed as its bytes (test failures).
std::ostream& operator<<(std::ostream& out, const PacketBody& body);

}  // namespace vywire
