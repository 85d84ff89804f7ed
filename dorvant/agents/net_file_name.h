// The file server's names for uploaded files, as they come back in upload answers and in pushed
// messages: outside input that becomes a download address and a local file name. Any thread.
#pragma once

#include <QString>

namespace NetFileName {

// True when the name is one safe file name ([A-Za-z0-9._-], not starting with "."), so it
// may enter a download address and a local path: no separators, no "..", not empty.
bool isSafe(const QString& name);

// The file server's download address of a name that isSafe, percent-encoded.
QString downloadUrl(const QString& name);

// The path with "/" separators only.
QString forwardSlashes(QString path);

}  // namespace NetFileName
