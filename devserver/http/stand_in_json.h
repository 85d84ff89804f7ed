// The small texts the stand-in reads from requests and answers with.
#pragma once

#include <cstdint>
#include <string>

namespace devserver {

// A JSON string literal, quotes included.
std::string jsonString(const std::string& text);

// A successful answer: {"resultcode":200 followed by `members` (each with its leading ",")}.
std::string okDocument(const std::string& members);

// A request parameter's decimal number; 0 when the text is not one or does not fit.
std::uint64_t decimalParam(const std::string& text);

// A file name the stand-in may store: letters, digits, ".", "_" and "-" kept, anything
// else replaced by "_", never starting with ".".
std::string safeFileName(const std::string& name);

}  // namespace devserver
