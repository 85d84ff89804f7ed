// Cuts the link's byte stream into "\n"-ended lines, keeping a partial line until its end
// arrives. Qt-free; one thread at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace harbel {

class LinkLineBuffer {
 public:
  explicit LinkLineBuffer(std::size_t maxLineBytes);

  // Adds received bytes and appends each completed line (without its "\n") to `lines`.
  // False once a line, complete or not, is longer than the limit: the stream is then broken
  // and the buffer takes nothing more.
  bool feed(std::string_view bytes, std::vector<std::string>& lines);

  bool broken() const { return broken_; }

 private:
  std::size_t maxLineBytes_;
  std::string partial_;
  bool broken_ = false;
};

}  // namespace harbel
