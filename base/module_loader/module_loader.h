// A library of ours loaded when it is first needed (a module): the web engine's views live in
// modules, since the web engine maps some eighty shared objects (Qml, multimedia, positioning,
// sensors among them) that the client does not need before its first web page, and so does the
// media engine with its codecs. An installation keeps a module beside the libraries that load
// it; a build tree keeps it where it was built.
#pragma once

#include <QFunctionPointer>
#include <QString>

class QLibrary;

namespace module_loader {

// The module of `builtPath`'s name: first the file beside the library or program that holds
// `anchor` (any function of the caller's), then `builtPath` itself. It stays loaded for the life
// of the process. Null when neither loads, with the reason in `error`.
QLibrary* open(const QString& builtPath, const void* anchor, QString* error);

// The function `symbol` of the module opened as above. Null, with the reason logged, when neither
// file loads or the symbol is missing.
QFunctionPointer resolve(const QString& builtPath, const char* symbol, const void* anchor);

}  // namespace module_loader
