/*
 * Deletes a folder tree from the bottom up through open folder descriptors. A first walk notes
 * which links resolve inside the tree; a second one deletes, consulting that set. Both compare
 * device numbers with the top folder's to stay on one file system. An entry that cannot or must
 * not go is reported and keeps its parent folders in place, while its siblings are still removed.
 */
#include "tree_removal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "launcher/paths.h"

namespace vy::setup {
namespace {

namespace fs = std::filesystem;
using FileId = std::pair<dev_t, ino_t>;

// Links are judged before anything is deleted: a link to a file of the tree that the walk
// removes first would otherwise look like a link leading nowhere.
std::set<FileId> linksResolvingInside(const std::string& root, dev_t device) {
  std::set<FileId> inside;
  std::error_code error;
  fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    struct stat info {};
    if (::lstat(walk->path().c_str(), &info) != 0) continue;
    // The folder is a mount point of another file system; its links are not collected because the
    // deletion does not enter it either.
    if (S_ISDIR(info.st_mode) && info.st_dev != device) {
      walk.disable_recursion_pending();
      continue;
    }
    if (!S_ISLNK(info.st_mode)) continue;
    const std::string target = realPath(walk->path());
    // A link missing from this set is kept later, so if the walk stops early, links are spared
    // rather than deleted.
    if (!target.empty() && (target == root || isInside(target, root))) inside.insert({info.st_dev, info.st_ino});
  }
  return inside;
}

std::vector<std::string> entryNames(int folderFd) {
  std::vector<std::string> names;
  // closedir also closes the descriptor it was given, so the listing gets its own and folderFd
  // stays usable for the caller.
  const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (!listing) {
    if (listFd >= 0) ::close(listFd);
    // An unreadable folder looks empty here; if it is not, removing it fails afterwards and that
    // failure is reported.
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

class TreeRemover {
 public:
  TreeRemover(dev_t device, std::set<FileId> insideLinks, std::vector<std::string>& remains)
      : device_(device), insideLinks_(std::move(insideLinks)), remains_(remains) {}

  // Every entry of the open folder; true when all of them are gone.
  bool removeContents(int folderFd, const std::string& path) {
    bool allGone = true;
    // removeEntry stands to the left of &&, so it runs for each name even after an earlier one
    // failed.
    for (const std::string& name : entryNames(folderFd))
      allGone = removeEntry(folderFd, name, path + "/" + name) && allGone;
    return allGone;
  }

 private:
  bool removeEntry(int parentFd, const std::string& name, const std::string& path) {
    struct stat info {};
    // Names are looked up relative to the open parent, so renaming a folder higher up does not
    // redirect the deletion.
    if (::fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT || keep(path, std::strerror(errno));
    if (S_ISLNK(info.st_mode) && !insideLinks_.count({info.st_dev, info.st_ino}))
      return keep(path, "link leading outside the folder: " + readLink(path));
    if (S_ISDIR(info.st_mode)) {
      if (info.st_dev != device_) return keep(path, "another file system");
      // If the folder was replaced by a link since it was examined, O_NOFOLLOW makes the open fail
      // instead of entering the target.
      const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return keep(path, std::strerror(errno));
      const bool emptied = removeContents(fd, path);
      ::close(fd);
      if (!emptied) return false;  // what stayed inside is reported already
    }
    if (::unlinkat(parentFd, name.c_str(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0)
      return keep(path, std::strerror(errno));
    return true;
  }

  // Returns false so that callers can report an entry and pass on "not gone" in one statement.
  bool keep(const std::string& path, const std::string& why) {
    remains_.push_back(path + " (" + why + ")");
    return false;
  }

  const dev_t device_;
  const std::set<FileId> insideLinks_;
  // Refers to the caller's list, which has to outlive the remover.
  std::vector<std::string>& remains_;
};

}  // namespace

bool removeTree(const std::string& folder, std::vector<std::string>& remains) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    remains.push_back(folder + " (" + std::strerror(errno) + ")");
    if (fd >= 0) ::close(fd);
    return false;
  }
  // The set of links is built while the tree is still complete, before removeContents deletes the
  // first entry.
  TreeRemover remover(info.st_dev, linksResolvingInside(folder, info.st_dev), remains);
  const bool emptied = remover.removeContents(fd, folder);
  ::close(fd);
  // Whatever stayed has its own line already, so the folder itself gets none.
  if (!emptied) return false;
  if (::rmdir(folder.c_str()) != 0) {
    remains.push_back(folder + " (" + std::strerror(errno) + ")");
    return false;
  }
  return true;
}

}  // namespace vy::setup
