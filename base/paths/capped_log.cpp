#include "paths/capped_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "paths/private_folder.h"

namespace vy {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW;

int OpenLog(const std::string& path) {
  int fd = ::open(path.c_str(), kFlags, 0600);
  const size_t slash = path.rfind('/');
  if (fd < 0 && errno == ENOENT && slash != std::string::npos && slash > 0 && MakePrivateFolder(path.substr(0, slash)))
    fd = ::open(path.c_str(), kFlags, 0600);
  return fd;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

enum class Lock { Held, Busy, Unsupported };

// Tries the file's lock without blocking until `deadline`, in pauses that grow from 0.05 ms to
// 1 ms: a holder keeps it for a few system calls.
Lock LockBy(int fd, Clock::time_point deadline) {
  std::chrono::microseconds pause{50};
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Lock::Unsupported;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return Lock::Busy;
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::microseconds{1000});
  }
}

// Whether the open file is still the one under `path`.
bool StillNamed(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

CappedLog::CappedLog(std::string path, uint64_t cap_bytes)
    : path_(std::move(path)), older_path_(path_ + ".1"), cap_bytes_(cap_bytes) {}

bool CappedLog::Append(const char* entry, size_t size) {
  const std::lock_guard<std::mutex> hold(mutex_);
  const Clock::time_point deadline = Clock::now() + (patient_ ? kLockPatience : Clock::duration::zero());
  // A round for the move aside of our own, and one for each time another writer moved the file
  // aside between our open and our lock, until the deadline.
  for (;;) {
    const int fd = OpenLog(path_);
    if (fd < 0) return false;
    const Lock lock = LockBy(fd, deadline);
    if (lock == Lock::Busy) {
      ::close(fd);
      patient_ = false;
      return false;
    }
    if (lock == Lock::Held) patient_ = true;
    if (lock == Lock::Held && !StillNamed(fd, path_)) {
      ::close(fd);  // moved aside by another writer since our open: the next round opens the new file
      if (Clock::now() >= deadline) return false;
      continue;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && static_cast<uint64_t>(info.st_size) + size > cap_bytes_) {
      const bool moved = std::rename(path_.c_str(), older_path_.c_str()) == 0;
      ::close(fd);
      if (!moved) return false;
      continue;
    }
    const bool written = WriteAll(fd, entry, size);
    ::close(fd);
    return written;
  }
}

}  // namespace vy
