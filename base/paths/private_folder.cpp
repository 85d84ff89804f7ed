#include "paths/private_folder.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdlib>

namespace vy {

namespace {

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string PrivateLogFolder() {
  const std::string overridden = FromEnvironment("VY_LOG_DIR");
  if (!overridden.empty()) return overridden;
  const std::string state = FromEnvironment("XDG_STATE_HOME");
  if (!state.empty() && state[0] == '/') return state + "/vy/log";
  return FromEnvironment("HOME") + "/.local/state/vy/log";
}

bool MakePrivateFolder(const std::string& folder) {
  if (folder.empty()) return false;
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vy
