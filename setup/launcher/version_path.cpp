/*
 * Turns a relative version path into a checked absolute one, first for the version folder and then
 * for the host program in it. The text is checked before the disk is touched; then links are
 * resolved and the result is compared with the installation folder. That folder must itself be a
 * real path, or the comparison fails. The first check that fails decides the verdict and the
 * reason.
 */
#include "launcher/version_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "launcher/install_names.h"
#include "launcher/paths.h"

namespace vy::setup {
namespace {

bool isPlainRelative(const std::string& vyPath) {
  if (vyPath.empty() || vyPath.front() == '/') return false;
  std::size_t names = 0;
  std::size_t start = 0;
  while (start <= vyPath.size()) {
    // "2.1/app" gives the segments "2.1" (0 to 3) and "app" (4 to 7); start then becomes 8, past
    // the size of 7, and the loop ends.
    const std::size_t end = std::min(vyPath.find('/', start), vyPath.size());
    const std::string segment = vyPath.substr(start, end - start);
    if (segment == "." || segment == "..") return false;
    names += segment.empty() ? 0 : 1;
    start = end + 1;
  }
  return names > 0;
}

ResolvedPath failure(PathVerdict verdict, std::string reason) { return ResolvedPath{verdict, {}, std::move(reason)}; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

ResolvedPath resolveVersionFolder(const std::string& installFolder, const std::string& vyPath) {
  const std::string shown = "version folder \"" + vyPath + "\"";
  if (!isPlainRelative(vyPath))
    return failure(PathVerdict::Refused, shown + " is not a relative path of plain folder names");
  const std::string folder = realPath(installFolder + "/" + vyPath);
  if (folder.empty()) return failure(PathVerdict::Missing, shown + " does not exist");
  // Links are already followed here, so a link in the installation that leads out of it is caught
  // although its text looked plain.
  if (!isInside(folder, installFolder)) return failure(PathVerdict::Refused, shown + " lies outside the installation");
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return failure(PathVerdict::Missing, shown + " is not a folder");
  return ResolvedPath{PathVerdict::Ok, folder, {}};
}

ResolvedPath resolveHostProgram(const std::string& installFolder, const std::string& vyPath) {
  ResolvedPath folder = resolveVersionFolder(installFolder, vyPath);
  if (folder.verdict != PathVerdict::Ok) return folder;
  const std::string shown = "host program of version \"" + vyPath + "\"";
  const std::string host = realPath(folder.path + "/" + kHostName);
  if (host.empty()) return failure(PathVerdict::Missing, shown + " does not exist");
  if (!isInside(host, installFolder)) return failure(PathVerdict::Refused, shown + " lies outside the installation");
  struct stat hostInfo {};
  struct stat starterInfo {};
  if (::stat(host.c_str(), &hostInfo) != 0 || !S_ISREG(hostInfo.st_mode) || ::access(host.c_str(), X_OK) != 0)
    return failure(PathVerdict::Missing, shown + " is not an executable file");
  const std::string starter = installFolder + "/" + kStarterName;
  // Comparing device and inode also finds a hard or symbolic link to the starter, which would
  // otherwise just start itself again. If the starter cannot be examined, this comparison is
  // skipped.
  if (::stat(starter.c_str(), &starterInfo) == 0 && sameFile(hostInfo, starterInfo))
    return failure(PathVerdict::Refused, shown + " is the starter itself");
  return ResolvedPath{PathVerdict::Ok, host, {}};
}

}  // namespace vy::setup
