/*
 * Writes time-stamped lines from the engine, FFmpeg and the network code into one capped log file.
 * Each source has its own entry that filters by kind and level and formats into a stack buffer;
 * Write then adds the stamp and appends the entry. The free functions at the end send the same
 * calls to a single log for the process, made on first use. No line end is added, so callers put
 * it in their format.
 */
#include "avgate/media_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "paths/capped_log.h"
#include "paths/private_folder.h"

namespace avgate {

namespace {

constexpr size_t kMessageBuffer = MediaLog::kMaxMessageBytes + 1;
// The stamp and its space take 24 bytes, so a message of 1023 bytes fits easily; only text given
// straight to Write can be cut here.
constexpr size_t kEntryBuffer = 2048;

// "YYYY/MM/DD hh:mm:ss.mmm message" in local time, cut to the entry buffer.
size_t FormatEntry(const char* message, char* entry) {
  const auto now = std::chrono::system_clock::now();
  // Seconds and milliseconds come from the same reading, so they cannot disagree at the turn of a
  // second.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const int millis =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  const int written =
      std::snprintf(entry, kEntryBuffer, "%4d/%02d/%02d %02d:%02d:%02d.%03d %s", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis, message);
  if (written < 0) return 0;
  // snprintf returns the length it wanted, not what it wrote: a message of 3000 bytes gives 3024,
  // and 2047 are kept.
  return static_cast<size_t>(written) < kEntryBuffer ? static_cast<size_t>(written) : kEntryBuffer - 1;
}

}  // namespace

const uint64_t MediaLog::kRotateAtBytes = vy::kMediaLog.cap_bytes;

MediaLog::MediaLog(const std::string& folder, uint64_t rotate_at_bytes)
    : file_(std::make_unique<vy::CappedLog>(folder + "/" + vy::kMediaLog.name, rotate_at_bytes)) {}

// Defined here because unique_ptr needs the full CappedLog type to delete it.
MediaLog::~MediaLog() = default;

const std::string& MediaLog::path() const { return file_->path(); }

void MediaLog::set_level(int level) { level_.store(level); }
int MediaLog::level() const { return level_.load(); }

// Only debug and info depend on the level; every other kind passes, unknown ones included.
bool MediaLog::Passes(int kind) const {
  if (kind == kLogDebug) return level() >= kLevelDebug;
  if (kind == kLogInfo) return level() >= kLevelInfo;
  return true;
}

// A null message becomes an entry with the stamp alone. Stamp and text go to the file in a single
// Append.
void MediaLog::Write(const char* message) {
  char entry[kEntryBuffer];
  const size_t size = FormatEntry(message ? message : "", entry);
  file_->Append(entry, size);
}

void MediaLog::Print(int kind, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintV(kind, format, args);
  va_end(args);
}

void MediaLog::PrintV(int kind, const char* format, va_list args) {
  if (!Passes(kind)) return;
  char message[kMessageBuffer];
  std::vsnprintf(message, sizeof message, format, args);
  Write(message);
  // This is a second entry with its own stamp, not a tail on the first.
  if (kind == kLogTrace) Write("\r\n");
}

// Levels are matched exactly, not by threshold: at log level 48 FFmpeg's 48 is written while its
// 24, 32 and 40 are still dropped.
void MediaLog::FfmpegLineV(int ffmpeg_level, const char* format, va_list args) {
  switch (ffmpeg_level) {
    case kLevelPanic:
    case kLevelFatal:
    case kLevelError: break;
    // A callback of our own gets every line whatever FFmpeg's level, and the encoder's debug
    // lines come once per picture.
    case kLevelDebug:
      if (level() >= kLevelDebug) break;
      return;
    default: return;
  }
  char message[kMessageBuffer];
  std::vsnprintf(message, sizeof message, format, args);
  Write(message);
}

void MediaLog::NetworkLineV(int kind, const char* format, va_list args) {
  // Unlike Passes, this drops kinds outside the range from debug to error.
  if (kind < kLogDebug || kind > kLogError || !Passes(kind)) return;
  char message[kMessageBuffer];
  std::vsnprintf(message, sizeof message, format, args);
  Write(message);
}

MediaLog& ProcessMediaLog() {
  // The folder is asked for once, so a later change of the environment does not move the log.
  static MediaLog* log = new MediaLog(vy::PrivateLogFolder());  // kept for the threads still logging at exit
  return *log;
}

}  // namespace avgate

// Skips both the level check and the message limit; only the entry buffer cuts it.
void log_write(const char* message) { avgate::ProcessMediaLog().Write(message); }

void log_print(int kind, const char* format, ...) {
  va_list args;
  va_start(args, format);
  avgate::ProcessMediaLog().PrintV(kind, format, args);
  va_end(args);
}

void log_set_level(int level) { avgate::ProcessMediaLog().set_level(level); }

void media_log_ffmpeg_callback(void*, int level, const char* format, va_list args) {
  avgate::ProcessMediaLog().FfmpegLineV(level, format, args);
}

void media_log_network_callback(int kind, const char* format, ...) {
  va_list args;
  va_start(args, format);
  avgate::ProcessMediaLog().NetworkLineV(kind, format, args);
  va_end(args);
}
