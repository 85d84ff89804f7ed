#pragma once

#include <string>

// Where the launcher file's `vyPath` leads. The value is outside input (the updater writes it
// from a package name), so it may only name something inside the installation folder.
namespace vy::setup {

enum class PathVerdict {
  Ok,
  Refused,  // not a plain relative path, or it leads outside the installation or to the starter
  Missing,  // it leads to nothing usable: no such folder, no host program, not executable
};

struct ResolvedPath {
  PathVerdict verdict = PathVerdict::Refused;
  std::string path;    // the real path when Ok
  std::string reason;  // one line for the user otherwise
};

// The version folder: `vyPath` must be a non-empty relative path whose segments are plain names
// (no "." or ".."), and its real location a folder strictly inside `installFolder` (a real path).
ResolvedPath resolveVersionFolder(const std::string& installFolder, const std::string& vyPath);

// The host program of that folder: a regular executable file whose real location lies inside
// the installation and is not the starter itself.
ResolvedPath resolveHostProgram(const std::string& installFolder, const std::string& vyPath);

}  // namespace vy::setup
