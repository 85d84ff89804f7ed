#include "removal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "install_guard.h"
#include "launcher/paths.h"
#include "menu_entries.h"
#include "running_clients.h"
#include "tree_removal.h"

namespace vy::setup {
namespace {

const char* const kClientsRunning = "检测到应用程序正在运行，是否继续？";
const char* const kRemoveUserData = "是否同时删除用户数据（聊天记录、设置和下载的文件）？";
const char* const kDone = "卸载完成!";
const char* const kNotRemoved = "以下内容未能删除：";
const char* const kRefused = "无法卸载：";

const std::chrono::seconds kClientGrace(5);

std::vector<std::string> existing(const std::vector<std::string>& folders) {
  std::vector<std::string> found;
  struct stat info {};
  for (const std::string& folder : folders) {
    if (::lstat(folder.c_str(), &info) == 0) found.push_back(folder);
  }
  return found;
}

std::string lines(const std::string& head, const std::vector<std::string>& items) {
  std::string text = head;
  for (const std::string& item : items) text += "\n" + item;
  return text;
}

// A data folder that is a link goes as a link: what it points to is not ours to delete.
void removeUserData(const std::vector<std::string>& folders, std::vector<std::string>& remains) {
  for (const std::string& folder : folders) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) continue;
    if (!S_ISDIR(info.st_mode)) {
      if (::unlink(folder.c_str()) != 0) remains.push_back(folder + " (" + std::strerror(errno) + ")");
      continue;
    }
    removeTree(realPath(folder), remains);
  }
}

}  // namespace

RemovalExit runRemoval(const RemovalPlaces& places, Prompter& prompter) {
  const std::string refusal = refusalReason(places.installFolder, places.protectedFolders);
  if (!refusal.empty()) {
    prompter.tell(kRefused + refusal, true);
    return Refused;
  }

  const std::vector<pid_t> clients = findRunningClients(places.installFolder);
  if (!clients.empty() && !prompter.confirm(kClientsRunning)) return Cancelled;
  const std::vector<std::string> userData = existing(places.userDataFolders);
  const bool removeData = !userData.empty() && prompter.askYesNo(lines(kRemoveUserData, userData));

  std::vector<std::string> remains = endClients(clients, places.installFolder, kClientGrace);
  removeMenuEntries(places.installFolder, places.applicationsFolder, places.desktopFolder, remains);
  // Linux lets a running program's file be unlinked, so the remover's own file goes with
  // the rest of the folder.
  removeTree(places.installFolder, remains);
  if (removeData) removeUserData(userData, remains);

  if (remains.empty()) {
    prompter.tell(kDone, false);
    return Removed;
  }
  prompter.tell(lines(std::string(kDone) + "\n\n" + kNotRemoved, remains), true);
  return PartlyRemoved;
}

}  // namespace vy::setup
