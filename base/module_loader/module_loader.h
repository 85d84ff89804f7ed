// A library of ours loaded when it is first needed (a module): the web engine's views live in
// modules, since the web engine maps some eighty shared objects (Qml, multimedia, positioning,
// sensors among them) that the client does not need before its first web page, and so does the
// media engine with its codecs. An installation keeps a module beside the libraries that load
// it and loads it from there alone: a module of the same name elsewhere (the build tree's, another
// version's, whose functions may take other arguments) is never loaded. A library or program of
// the build tree that holds it may also load it where it was built.
#pragma once

#include <QFunctionPointer>
#include <QString>

class QLibrary;

namespace module_loader {

// The module of `builtPath`'s name: the file beside the library or program that holds `anchor`
// (any function or object of the caller's), and when that library or program lies in the build
// tree, then `builtPath` itself. It stays loaded for the life of the process. Null when none
// loads, with the reason in `error` (the files looked for, when there was none).
QLibrary* open(const QString& builtPath, const void* anchor, QString* error);

// The function `symbol` of the module opened as above. Null, with the reason logged, when the
// module does not load or the symbol is missing.
QFunctionPointer resolve(const QString& builtPath, const char* symbol, const void* anchor);

}  // namespace module_loader
