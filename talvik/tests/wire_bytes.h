// Golden-byte helpers shared by the wire schema tests.
#pragma once

#include <google/protobuf/message.h>

#include <cstdio>
#include <string>

namespace wiretest {

// "08 01 10 00" -> the four bytes; spaces are ignored.
inline std::string fromHex(const std::string& hex) {
  std::string bytes;
  std::string digits;
  for (char c : hex) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  return bytes;
}

// The bytes as upper-case hex pairs separated by spaces, for readable failures.
inline std::string toHex(const std::string& bytes) {
  std::string hex;
  char pair[4];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, hex.empty() ? "%02X" : " %02X", c);
    hex += pair;
  }
  return hex;
}

// What goes out on the wire: requests are sent without the required-field check.
inline std::string wireHex(const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializePartialToString(&bytes);
  return toHex(bytes);
}

}  // namespace wiretest
