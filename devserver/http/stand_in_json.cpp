/*
 * Builds JSON answers as plain text and reduces request text to numbers and file names.
 */
#include "stand_in_json.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace devserver {

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string okDocument(const std::string& members) { return "{\"resultcode\":200" + members + "}"; }

std::uint64_t decimalParam(const std::string& text) {
  // The digit check turns away signs and spaces that stoull would accept; the largest 64-bit value
  // has 20 digits.
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  try {
    return std::stoull(text);
  } catch (...) {
    return 0;  // more than 64 bits
  }
}

std::string safeFileName(const std::string& name) {
  std::string out;
  for (const unsigned char c : name) out += (std::isalnum(c) || c == '.' || c == '_' || c == '-') ? char(c) : '_';
  // "../a" has become ".._a" and now turns into "_.._a"; an empty name becomes "_".
  if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
  return out;
}

}  // namespace devserver
