// How every log file of the project stays bounded: entries are appended whole, and a file that an
// entry would take past its cap is first moved to "<file>.1", replacing the older one, so that a
// log holds at most twice its cap on the disk however long the program runs. Free of Qt; any
// thread, each log serialising its own entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vy {

// Appends the entry to the file at `path`, made 0600 (and its missing folders 0700, as
// MakePrivateFolder makes them) when it does not exist; never through a link. The file is
// opened and closed for each entry: a file deleted meanwhile comes back with the next entry,
// and nothing waits in a buffer when the process dies. False when the entry could not be written.
bool AppendToCappedLog(const std::string& path, const char* entry, size_t size, uint64_t cap_bytes);

}  // namespace vy
