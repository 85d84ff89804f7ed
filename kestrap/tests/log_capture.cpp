/*
 * Gathers FFmpeg's log messages in one process-wide list that tests can search. Constructing a
 * capture empties the list and redirects the log callback, and destroying it restores FFmpeg's
 * default. Every capture shares the list, and its mutex covers each access because decoder threads
 * may log at any moment.
 */
#include "log_capture.h"

#include <cstdarg>
#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

namespace kestrap_test {
namespace {
std::mutex lock;
std::vector<std::string> captured;
}  // namespace

LogCapture::LogCapture() {
  clear();
  av_log_set_level(AV_LOG_DEBUG);
  av_log_set_callback(&LogCapture::callback);
}

LogCapture::~LogCapture() { av_log_set_callback(av_log_default_callback); }

void LogCapture::callback(void*, int level, const char* fmt, va_list args) {
  if (level > AV_LOG_DEBUG) return;
  char text[1024];
  vsnprintf(text, sizeof text, fmt, args);
  std::lock_guard<std::mutex> hold(lock);
  captured.emplace_back(text);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> hold(lock);
  return captured;
}

int LogCapture::count(const std::string& part) const {
  int n = 0;
  // Counts matching lines, not occurrences: a line holding the part twice adds one.
  for (const auto& l : lines()) n += l.find(part) != std::string::npos;
  return n;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> hold(lock);
  captured.clear();
}

}  // namespace kestrap_test
