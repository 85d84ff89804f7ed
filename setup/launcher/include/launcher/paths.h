#pragma once

#include <string>

// Path helpers of the starter and the remover: plain POSIX, no Qt, no fixed-size buffers.
namespace vy::setup {

// The target of a symbolic link, whatever its length; empty when it cannot be read.
std::string readLink(const std::string& path);

// The running program's own file, from /proc/self/exe; empty when it cannot be read.
std::string ownExecutable();

// Everything in front of the last "/" ("/" for a file at the top); empty without any "/".
std::string parentFolder(const std::string& path);

// The path with every link and "." or ".." resolved; empty when some part of it is missing.
std::string realPath(const std::string& path);

// Whether `path` lies strictly below `folder`; both are expected as real paths.
bool isInside(const std::string& path, const std::string& folder);

}  // namespace vy::setup
