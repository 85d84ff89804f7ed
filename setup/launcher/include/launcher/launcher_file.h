#pragma once

#include <string>

// The launcher file names the installed version: the first direct child `VersionInfo` of its
// root element carries the version folder in the attribute `vyPath`. The updater rewrites the
// file; the starter and the remover only read it.
namespace vy::setup {

enum class LauncherStatus { Ok, Unreadable, Malformed, NoVersionPath };

struct LauncherFile {
  LauncherStatus status = LauncherStatus::Unreadable;
  std::string vyPath;  // with every "\" read as "/"
  std::string error;   // one line for the user when status is not Ok
};

LauncherFile readLauncherFile(const std::string& path);

}  // namespace vy::setup
