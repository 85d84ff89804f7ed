#include "paths/capped_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "paths/private_folder.h"

namespace vy {

namespace {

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

}  // namespace

bool AppendToCappedLog(const std::string& path, const char* entry, size_t size, uint64_t cap_bytes) {
  int fd = OpenLog(path);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0 && static_cast<uint64_t>(info.st_size) + size > cap_bytes) {
    ::close(fd);
    std::rename(path.c_str(), (path + ".1").c_str());
    fd = OpenLog(path);
    if (fd < 0) return false;
  }
  const bool written = WriteAll(fd, entry, size);
  ::close(fd);
  return written;
}

}  // namespace vy
