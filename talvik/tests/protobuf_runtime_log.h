// What the protobuf runtime logs while a RuntimeLog lives, for tests that expect it to stay quiet.
//
// Threads: one at a time; the handler is process-wide.
#pragma once

#include <google/protobuf/stubs/logging.h>

#include <string>
#include <vector>

class RuntimeLog {
 public:
  RuntimeLog() : previous_(google::protobuf::SetLogHandler(&Record)) { lines().clear(); }
  ~RuntimeLog() { google::protobuf::SetLogHandler(previous_); }
  RuntimeLog(const RuntimeLog&) = delete;
  RuntimeLog& operator=(const RuntimeLog&) = delete;

  static std::vector<std::string>& lines() {
    static std::vector<std::string> recorded;
    return recorded;
  }

 private:
  static void Record(google::protobuf::LogLevel, const char*, int, const std::string& message) {
    lines().push_back(message);
  }
  google::protobuf::LogHandler* previous_;
};
