/*
 * Runs one removal from the check to the final report. Nothing is changed until the guard has
 * passed and, if clients are running, the user has agreed. After that no step aborts the pass:
 * each adds what it could not do to one shared list. Whether that list is empty decides both the
 * message and the exit code.
 */
#include "removal.h"

#include "install_guard.h"
#include "launcher/paths.h"
#include "menu_entries.h"
#include "running_clients.h"
#include "tree_removal.h"

namespace vy::setup {
namespace {

const char* const kClientsRunning = "检测到应用程序正在运行，是否继续？";
const char* const kDone = "卸载完成!";
const char* const kNotRemoved = "以下内容未能删除：";
const char* const kRefused = "无法卸载：";

// This wait is shared by all clients, not granted to each in turn.
const std::chrono::seconds kClientGrace(5);

std::string lines(const std::string& head, const std::vector<std::string>& items) {
  std::string text = head;
  for (const std::string& item : items) text += "\n" + item;
  return text;
}

}  // namespace

RemovalExit runRemoval(const RemovalPlaces& places, Prompter& prompter) {
  const std::string refusal = refusalReason(places.installFolder, places.protectedFolders);
  if (!refusal.empty()) {
    prompter.tell(kRefused + refusal, true);
    return Refused;
  }

  const std::vector<pid_t> clients = findRunningClients(places.installFolder);
  // The question is asked only when clients are running; otherwise the removal goes on without
  // one.
  if (!clients.empty() && !prompter.confirm(kClientsRunning)) return Cancelled;

  std::vector<std::string> remains = endClients(clients, places.installFolder, kClientGrace);
  removeMenuEntries(places.installFolder, places.applicationsFolder, places.desktopFolder, remains);
  // Linux lets a running program's file be unlinked, so the remover's own file goes with
  // the rest of the folder.
  removeTree(places.installFolder, remains);

  if (remains.empty()) {
    prompter.tell(kDone, false);
    return Removed;
  }
  prompter.tell(lines(std::string(kDone) + "\n\n" + kNotRemoved, remains), true);
  return PartlyRemoved;
}

}  // namespace vy::setup
