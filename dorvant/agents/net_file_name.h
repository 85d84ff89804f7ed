// The file server's names for uploaded files, as they come back in upload answers and in pushed
// messages: outside input that becomes a download address and a local file name. Any thread.
#pragma once

#include <QString>

namespace NetFileName {

// True when the name may enter a download address and a local path: a plain name of POSIX's
// portable characters alone (file_names::Narrowing::Portable).
bool isSafe(const QString& name);

// The file server's download address of a name that isSafe, percent-encoded.
QString downloadUrl(const QString& name);

// The path with "/" separators only.
QString forwardSlashes(QString path);

}  // namespace NetFileName
