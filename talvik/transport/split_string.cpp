/*
 * Cuts text in one left-to-right scan, appending each piece.
 */
#include "split_string.h"

namespace vywire {

void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>* out) {
  size_t start = 0;
  for (size_t found = text.find_first_of(delimiters); found != std::string::npos;
       found = text.find_first_of(delimiters, start)) {
    out->push_back(text.substr(start, found - start));
    start = found + 1;
  }
  // After a trailing delimiter start equals text.size(), which substr accepts, giving an empty
  // piece.
  out->push_back(text.substr(start));
}

}  // namespace vywire
