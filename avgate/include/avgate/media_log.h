// The media engine's one log file, "log.txt", in the user's private log folder. Every part of
// the engine writes here: its own lines, the decoder library's and FFmpeg's lines through the
// FFmpeg callback, and the network library's lines through the network callback.
//
// Threads: any thread may log. Each call formats into its own buffers; the file's writer
// (paths/capped_log.h) makes the open, write and close of each entry atomic, so lines never
// interleave, also with another process's.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>

namespace vy {
class CappedLog;
}

namespace avgate {

// Kinds of the engine's own lines.
enum LogKind { kLogDebug = 0, kLogInfo = 1, kLogError = 2, kLogTrace = 10 };

// FFmpeg's level numbers, which the engine's level uses too.
enum LogLevel {
  kLevelPanic = 0,
  kLevelFatal = 8,
  kLevelError = 16,
  kLevelWarning = 24,
  kLevelInfo = 32,
  kLevelVerbose = 40,
  kLevelDebug = 48,
};

class MediaLog {
 public:
  // The size at which "log.txt" is moved to "log.txt.1" and begun anew (paths/capped_log.h).
  static const uint64_t kRotateAtBytes;
  // Message bytes a line keeps; the rest is cut.
  static constexpr size_t kMaxMessageBytes = 1023;

  explicit MediaLog(const std::string& folder, uint64_t rotate_at_bytes = kRotateAtBytes);
  MediaLog(const MediaLog&) = delete;
  MediaLog& operator=(const MediaLog&) = delete;
  ~MediaLog();

  // The full path of "log.txt".
  const std::string& path() const;

  // Appends the local time and message as one entry (no line end is added: messages carry
  // their own). A file that cannot be written loses the entry silently.
  void Write(const char* message);

  // The engine's own lines: debug lines need level 48, info lines level 32; errors, trace
  // lines and other kinds always go. A trace line is followed by an entry holding "\r\n".
  void Print(int kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void PrintV(int kind, const char* format, va_list args);

  // FFmpeg's lines: panic, fatal and error are written, debug lines at level 48 alone; warning,
  // info and every other level are dropped unformatted.
  void FfmpegLineV(int ffmpeg_level, const char* format, va_list args);

  // The network library's lines: kinds 0 to 2 under the same level rules as Print; other
  // kinds are dropped unformatted.
  void NetworkLineV(int kind, const char* format, va_list args);

  void set_level(int level);
  int level() const;

 private:
  bool Passes(int kind) const;

  const std::unique_ptr<vy::CappedLog> file_;
  std::atomic<int> level_{0};
};

// The engine's log in the user's private log folder, shared with the signalling library
// ($VY_LOG_DIR when set, else $XDG_STATE_HOME/vy/log, else ~/.local/state/vy/log), made on
// first use and kept for the process's life.
MediaLog& ProcessMediaLog();

}  // namespace avgate

// The engine-wide entry points, on ProcessMediaLog().
void log_write(const char* message);
void log_print(int kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
void log_set_level(int level);
// Handed to the decoder library as FFmpeg's log callback.
void media_log_ffmpeg_callback(void* ffmpeg_context, int level, const char* format, va_list args);
// Handed to the network library as its log callback.
void media_log_network_callback(int kind, const char* format, ...);
