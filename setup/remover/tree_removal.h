#pragma once

#include <string>
#include <vector>

namespace vy::setup {

// Deletes a folder with everything below it, without ever leaving it: links are never
// followed (one that resolves inside the folder is unlinked, one leading outside or nowhere is
// kept), folders of another file system are kept, and ".." is never walked. Whatever stays is
// added to `remains`, one line each. Returns whether the folder itself is gone.
// `folder` must be a real path.
bool removeTree(const std::string& folder, std::vector<std::string>& remains);

}  // namespace vy::setup
