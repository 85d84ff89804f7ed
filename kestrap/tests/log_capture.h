// Collects the library's log lines (FFmpeg's log callback is process-wide) for assertions.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace kestrap_test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines() const;
  int count(const std::string& part) const;
  void clear();

 private:
  static void callback(void* avcl, int level, const char* fmt, va_list args);
};

}  // namespace kestrap_test
