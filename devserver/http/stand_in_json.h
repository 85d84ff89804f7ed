// The small JSON texts the stand-in answers with.
#pragma once

#include <string>

namespace devserver {

// A JSON string literal, quotes included.
std::string jsonString(const std::string& text);

// A file name the stand-in may store: letters, digits, ".", "_" and "-" kept, anything
// else replaced by "_", never starting with ".".
std::string safeFileName(const std::string& name);

}  // namespace devserver
