#pragma once

// File names of an installation: the starter, the launcher file and the remover lie in the
// installation folder; each version folder holds a host program under the starter's name.
namespace vy::setup {

inline constexpr const char* kStarterName = "Vy";
inline constexpr const char* kHostName = "Vy";
inline constexpr const char* kLauncherName = "Launcher.xml";

}  // namespace vy::setup
