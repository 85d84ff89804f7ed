// Texts of system error numbers for log lines.
#pragma once

#include <string>

namespace vybase {

// The system's text for an errno value. Any thread.
std::string ErrorText(int error);

}  // namespace vybase
