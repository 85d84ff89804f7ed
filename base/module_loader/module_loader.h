// A library of ours loaded when it is first needed (a module): the web engine's views live in
// modules, since the web engine maps some eighty shared objects (Qml, multimedia, positioning,
// sensors among them) that the client does not need before its first web page. An installation
// keeps a module beside the libraries that load it; a build tree keeps it where it was built.
#pragma once

#include <QFunctionPointer>
#include <QString>

namespace module_loader {

// The function `symbol` of the module: first the file of `builtPath`'s name beside the library
// or program that holds `anchor` (any function of the caller's), then `builtPath` itself. The
// module stays loaded for the life of the process. Null, with the reason logged, when neither
// loads or the symbol is missing.
QFunctionPointer resolve(const QString& builtPath, const char* symbol, const void* anchor);

}  // namespace module_loader
