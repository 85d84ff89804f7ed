/*
 * Resolves links and file paths into plain strings and compares them by text. A failed lookup
 * yields an empty string, which isInside answers with false on either side. isInside resolves
 * nothing itself, so both of its arguments must already be real paths.
 */
#include "launcher/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace vy::setup {

std::string readLink(const std::string& path) {
  // readlink does not say whether it truncated, so grow until the answer fits with room left.
  for (std::size_t size = 256; size <= (std::size_t{1} << 20); size *= 2) {
    std::string buffer(size, '\0');
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return {};
    // A full buffer may hold a cut-off target: one of 300 bytes fills the 256 round and is
    // returned by the 512 round.
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer;
    }
  }
  return {};
}

std::string ownExecutable() { return readLink("/proc/self/exe"); }

std::string parentFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string realPath(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, so free has to release it.
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

bool isInside(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.size() <= folder.size()) return false;
  if (folder == "/") return path.front() == '/';
  // "/opt/vy2/x" starts with "/opt/vy" but has "2" where the slash must be, so it is not inside.
  return path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace vy::setup
