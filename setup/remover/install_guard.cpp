/*
 * Decides whether a folder may be deleted by collecting reasons against it; an empty string means
 * no objection. Three checks look at the folder's place in the system, its relation to the user's
 * folders, and whether its contents form an installation. The comparisons work on text, so the
 * folder has to be a real path.
 */
#include "install_guard.h"

#include <sys/stat.h>

#include <set>

#include "launcher/install_names.h"
#include "launcher/launcher_file.h"
#include "launcher/paths.h"
#include "launcher/version_path.h"

namespace vy::setup {
namespace {

// Folders of the system one level below the top: every child of these...
const std::set<std::string>& systemParents() {
  static const std::set<std::string> parents = {"/usr", "/var", "/etc", "/boot", "/run", "/lib", "/lib64"};
  return parents;
}

// ...and the standard folders of /usr/local.
const std::set<std::string>& localSystemFolders() {
  static const std::set<std::string> folders = {"bin",     "etc", "games", "include", "lib", "lib64",
                                                "libexec", "man", "sbin",  "share",   "src"};
  return folders;
}

std::string systemFolderReason(const std::string& folder) {
  const std::string parent = parentFolder(folder);
  // "/opt" is refused here, while "/opt/vy" passes. Further down, "/usr/local" falls under the
  // parent "/usr", "/usr/local/bin" under the local folders, and "/usr/local/vy" passes.
  if (folder == "/" || parent == "/") return folder + " is a top-level system folder";
  if (systemParents().count(parent) ||
      (parent == "/usr/local" && localSystemFolders().count(folder.substr(parent.size() + 1))))
    return folder + " is a system folder";
  return {};
}

std::string userFolderReason(const std::string& folder, const std::vector<std::string>& protectedFolders) {
  for (const std::string& candidate : protectedFolders) {
    const std::string real = realPath(candidate);
    // Only equal or enclosing folders are refused: with the home "/home/u", "/home" is refused but
    // "/home/u/apps/vy" is not. Candidates that are empty or do not exist resolve to nothing and
    // are skipped.
    if (!real.empty() && (real == folder || isInside(real, folder))) return folder + " holds the user's folder " + real;
  }
  return {};
}

std::string installationReason(const std::string& folder) {
  struct stat info {};
  const std::string starter = folder + "/" + kStarterName;
  // lstat does not follow links, so a link with the starter's name is not accepted as a starter.
  if (::lstat(starter.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return folder + " holds no starter \"" + kStarterName + "\"";
  const LauncherFile launcher = readLauncherFile(folder + "/" + kLauncherName);
  if (launcher.status != LauncherStatus::Ok) return launcher.error;
  const ResolvedPath version = resolveVersionFolder(folder, launcher.vyPath);
  return version.verdict == PathVerdict::Ok ? std::string() : version.reason;
}

}  // namespace

std::string refusalReason(const std::string& installFolder, const std::vector<std::string>& protectedFolders) {
  // All three checks run before the loop starts; their order only decides which reason is
  // reported.
  for (const std::string& reason :
       {systemFolderReason(installFolder), userFolderReason(installFolder, protectedFolders),
        installationReason(installFolder)}) {
    if (!reason.empty()) return reason;
  }
  return {};
}

}  // namespace vy::setup
