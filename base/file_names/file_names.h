// How a file name that outside input chooses (a download's, a picture's, the file server's) becomes
// a file of one of our folders: one rule for every caller, the hall program's included, with the
// narrower ones that some callers need named here. QDir::filePath keeps a name Qt reads as a path
// of its own, an absolute one or one starting with ":" (a resource), and drops the folder: a name
// ":x.png" landed in the working folder. The join here never leaves its folder.
#pragma once

#include <QString>

namespace file_names {

// The longest name, in bytes of its file-system form: room for what the writers put after it
// beside it (".tmp", ".cfg", a temporary file's ".XXXXXX") within a file system's 255.
constexpr int kMaxNameBytes = 200;

// What a caller asks of a name beyond the rule.
enum class Narrowing {
  None,
  // Not hidden nor dotted: no leading "." and no ".." anywhere (the service's picture names).
  Visible,
  // Visible, and of POSIX's portable characters alone: ASCII letters, digits, ".", "_" and "-"
  // (the file server's names, which go into download addresses as they are).
  Portable,
};

// The rule: a name that can only name a file right inside a folder. Not empty, ".", or "..", no
// "/", "\" or control character (NUL included), no leading ":", at most kMaxNameBytes, and the
// name its file-system form names: a lone surrogate, which that form drops or turns into "?" (so
// that "..\uD800" would open "..", the folder's parent), is refused.
bool isPlainName(const QString& name, Narrowing narrowing = Narrowing::None);

// The folder's file `name`: the folder, one "/" and the name. Empty when the folder is empty or
// the name is not plain.
QString inFolder(const QString& folder, const QString& name, Narrowing narrowing = Narrowing::None);

}  // namespace file_names
