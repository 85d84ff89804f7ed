#include "module_loader.h"

#include <QDebug>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace module_loader {

namespace {

// The folder of the loaded file that holds `address`; empty when the loader cannot tell.
QString folderHolding(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

}  // namespace

QFunctionPointer resolve(const QString& builtPath, const char* symbol, const void* anchor) {
  QStringList tried;
  const QString folder = folderHolding(anchor);
  if (!folder.isEmpty()) tried << folder + QLatin1Char('/') + QFileInfo(builtPath).fileName();
  tried << builtPath;
  QString errors;
  for (const QString& path : tried) {
    if (!QFileInfo::exists(path)) continue;
    // Never unloaded: the windows made by the module live until the process ends.
    QLibrary library(path);
    if (const QFunctionPointer function = library.resolve(symbol)) return function;
    errors += library.errorString() + QLatin1Char(' ');
  }
  qWarning().noquote() << "module" << QFileInfo(builtPath).fileName() << "not loaded:" << symbol
                       << (errors.isEmpty() ? QStringLiteral("no such file") : errors);
  return nullptr;
}

}  // namespace module_loader
