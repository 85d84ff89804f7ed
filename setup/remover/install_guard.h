#pragma once

#include <string>
#include <vector>

namespace vy::setup {

// Why the folder the remover runs from must not be deleted; empty when it may. It must look
// like an installation (the starter, a launcher file naming an existing version folder inside
// it) and be neither the root, a top-level system folder, nor one of the user's own folders
// (`protectedFolders`: home, XDG folders) or a folder holding one of them.
// `installFolder` must be a real path.
std::string refusalReason(const std::string& installFolder, const std::vector<std::string>& protectedFolders);

}  // namespace vy::setup
