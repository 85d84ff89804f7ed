/*
 * Records a voice source into a WAV file up to a length limit. Starting creates the file with a
 * header for zero samples, append adds each block that the source delivers, and stop goes back to
 * write the header with the real count. The file and counters are shared with the source's
 * callback under the lock, while running_ belongs to the caller of start and stop.
 */
#include "voice_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace voice {

namespace {

// Low byte first, as WAV requires on any host: 0x1234 is written as 34 12.
void put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

void put32(std::string& out, uint32_t value) {
  put16(out, static_cast<uint16_t>(value & 0xffff));
  put16(out, static_cast<uint16_t>(value >> 16));
}

// Multiplies before dividing, so fractions of a second are not lost.
int64_t millisecondsOf(uint64_t samples) { return static_cast<int64_t>(samples * 1000 / kSampleRate); }

}  // namespace

// Gives 44 bytes. The RIFF size leaves out its own first 8, hence 36 plus the data: 100 samples
// make 200 data bytes and a size of 236.
std::string wavHeader(uint32_t samples) {
  const uint32_t dataBytes = samples * 2;
  std::string header = "RIFF";
  put32(header, 36 + dataBytes);
  header += "WAVEfmt ";
  put32(header, 16);
  put16(header, 1);  // PCM
  put16(header, 1);  // mono
  put32(header, kSampleRate);
  put32(header, kSampleRate * 2);  // bytes a second
  put16(header, 2);                // bytes a frame
  put16(header, 16);               // bits a sample
  header += "data";
  put32(header, dataBytes);
  return header;
}

VoiceRecording::~VoiceRecording() { stop(); }

std::string VoiceRecording::start(const std::string& path, int64_t maxMilliseconds, Progress progress,
                                  VoiceSource::Failed failed) {
  if (running_) return "a recording runs already";
  // O_EXCL makes this fail when the path exists, so an earlier recording is never overwritten;
  // only the owner may read the file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot create the recording: " + std::string(std::strerror(errno));
  std::FILE* file = ::fdopen(fd, "wb");
  const std::string header = wavHeader(0);
  if (!file || std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    // Once fdopen succeeds the stream owns the descriptor, so exactly one of the two is closed.
    if (file)
      std::fclose(file);
    else
      ::close(fd);
    ::unlink(path.c_str());
    return "cannot write the recording";
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    file_ = file;
    samples_ = 0;
    // A negative limit counts as 0, with which every block is reported as full and nothing is
    // stored.
    maxSamples_ = static_cast<uint64_t>(std::max<int64_t>(0, maxMilliseconds)) * kSampleRate / 1000;
    writeFailed_ = false;
    progress_ = std::move(progress);
  }
  if (!source_.start([this](const int16_t* pcm, size_t count) { append(pcm, count); }, std::move(failed))) {
    std::lock_guard<std::mutex> hold(lock_);
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(path.c_str());
    return "the microphone cannot be opened";
  }
  running_ = true;
  return {};
}

void VoiceRecording::append(const int16_t* pcm, size_t count) {
  Progress tell;
  int64_t length = 0;
  bool full = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!file_) return;
    // Cannot wrap below zero, because the block is cut to the room left: with room for 100, a
    // block of 160 stores 100 and reports full.
    const uint64_t room = maxSamples_ - samples_;
    const size_t taken = static_cast<size_t>(std::min<uint64_t>(room, count));
    if (taken > 0 && !writeFailed_) {
      if (std::fwrite(pcm, 2, taken, file_) == taken)
        samples_ += taken;
      else
        writeFailed_ = true;
    }
    length = millisecondsOf(samples_);
    full = samples_ >= maxSamples_;
    tell = progress_;
  }
  // Called on a copy after the lock is released, so a slow listener does not hold up the
  // recording's state.
  if (tell) tell(length, full);
}

int64_t VoiceRecording::stop() {
  if (!running_) return 0;
  running_ = false;
  // Stopped before taking the lock, since a source may wait here for a block that is still inside
  // append.
  source_.stop();
  std::lock_guard<std::mutex> hold(lock_);
  const std::string header = wavHeader(static_cast<uint32_t>(samples_));
  const bool whole = !writeFailed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
                     std::fwrite(header.data(), 1, header.size(), file_) == header.size();
  // Closing flushes buffered samples, so a failure here also means an incomplete file and gives
  // -1.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  progress_ = nullptr;
  return whole && closed ? millisecondsOf(samples_) : -1;
}

}  // namespace voice
