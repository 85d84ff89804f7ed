#pragma once

#include <string>
#include <vector>

namespace vywire {

// Appends to out the pieces of text between any of the delimiter characters, empty pieces
// included; the rest after the last delimiter is always the final piece.
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>* out);

}  // namespace vywire
