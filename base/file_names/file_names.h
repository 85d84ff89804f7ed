// How a file name that outside input chooses (a download's, a picture's) becomes a file of one of
// our folders. QDir::filePath keeps a name Qt reads as a path of its own, an absolute one or one
// starting with ":" (a resource), and drops the folder: a name ":x.png" landed in the working
// folder. The join here never leaves its folder.
#pragma once

#include <QString>

namespace file_names {

// A name that can only name a file right inside a folder: not empty, ".", or "..", no "/", "\"
// or control character (NUL included), and no leading ":".
bool isPlainName(const QString& name);

// The folder's file `name`: the folder, one "/" and the name. Empty when the folder is empty or
// the name is not plain.
QString inFolder(const QString& folder, const QString& name);

}  // namespace file_names
