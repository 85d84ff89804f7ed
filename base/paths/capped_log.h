// How every log file of the project stays bounded: entries are appended whole, and a file that an
// entry would take past its cap is first moved to "<file>.1", replacing the older one, so that a
// log and its older file hold at most twice its cap on the disk however long the program runs (an
// entry larger than the cap lands alone in a file of its own, which is then that large).
//
// Two clients of one user (two accounts side by side) write the same files: the check of the size,
// the move aside and the append are made under an exclusive lock of the file itself (flock), so
// that a writer never moves aside a file that another has just begun, nor appends to one moved
// aside after it looked. The holder keeps the lock for a few system calls; a writer waits
// for it at most kLockPatience, and after such a wait has run out, it no longer waits until it
// gets the lock again (a client stopped in a debugger while it writes must not slow the other's
// every line). An entry that cannot have the lock is lost, never written unlocked. A file system
// without locks writes and moves aside as if alone. Free of Qt.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace vy {

// The project's logs in the private log folder (paths/private_folder.h), and the size at which
// each is moved aside.
struct LogFile {
  const char* name;
  uint64_t cap_bytes;
};
inline constexpr LogFile kClientLog{"vy.log", 5u << 20};
inline constexpr LogFile kSignallingLog{"Talvik.log", 5u << 20};
inline constexpr LogFile kMediaLog{"log.txt", 16u << 20};

// One log file. Any thread; the calls of one object are serialised.
class CappedLog {
 public:
  static constexpr std::chrono::milliseconds kLockPatience{50};

  CappedLog(std::string path, uint64_t cap_bytes);
  CappedLog(const CappedLog&) = delete;
  CappedLog& operator=(const CappedLog&) = delete;

  // Appends the entry to the file, made 0600 (and its missing folders 0700, as MakePrivateFolder
  // makes them) when it does not exist; never through a link. The file is opened and closed for
  // each entry: a file deleted meanwhile comes back with the next entry, and nothing waits in a
  // buffer when the process dies. False when the entry could not be written: it is lost, also when
  // another writer held the file past the wait or a full file could not be moved aside.
  bool Append(const char* entry, size_t size);

  const std::string& path() const { return path_; }

 private:
  const std::string path_;
  const std::string older_path_;
  const uint64_t cap_bytes_;
  std::mutex mutex_;
  bool patient_ = true;  // under mutex_: false from a wait that ran out until the lock is had again
};

}  // namespace vy
