// The outcome record that terminal access answers and pushes carry.
#pragma once

#include <cstdint>
#include <string>

#include "terminal_protocol.pb.h"

namespace devserver {

inline void SetResult(TerminalProtocol::Result* result, uint32_t code, const std::string& text) {
  result->set_code(code);
  result->set_msg(text);
}

}  // namespace devserver
