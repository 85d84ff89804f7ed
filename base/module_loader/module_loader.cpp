#include "module_loader.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

namespace module_loader {

namespace {

// The folder of the loaded file that holds `address`; empty when the loader cannot tell.
QString folderHolding(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// The modules loaded, by path: kept for the life of the process, never unloaded or destroyed,
// since what a module made lives until the process ends.
QLibrary* loaded(const QString& path, QString* error) {
  static QMutex mutex;
  static auto* const modules = new QHash<QString, QLibrary*>;
  QMutexLocker lock(&mutex);
  if (QLibrary* library = modules->value(path)) return library;
  auto* library = new QLibrary(path);
  if (library->load()) return (*modules)[path] = library;
  *error = library->errorString();
  delete library;
  return nullptr;
}

// Whether `folder` lies in the build tree this loader was built in.
bool inBuildTree(const QString& folder) {
  const QString tree = QFileInfo(QStringLiteral(VY_BUILD_TREE)).canonicalFilePath();
  const QString real = QFileInfo(folder).canonicalFilePath();
  return !tree.isEmpty() && !real.isEmpty() && (real == tree || real.startsWith(tree + QLatin1Char('/')));
}

}  // namespace

QLibrary* open(const QString& builtPath, const void* anchor, QString* error) {
  QStringList tried;
  const QString folder = folderHolding(anchor);
  if (!folder.isEmpty()) tried << folder + QLatin1Char('/') + QFileInfo(builtPath).fileName();
  if (inBuildTree(folder)) tried << builtPath;
  QString errors;
  for (const QString& path : tried) {
    if (!QFileInfo::exists(path)) continue;
    QString failed;
    if (QLibrary* library = loaded(path, &failed)) return library;
    errors += failed + QLatin1Char(' ');
  }
  if (error != nullptr)
    *error = errors.isEmpty() ? QStringLiteral("no such file: ") + tried.join(QStringLiteral(", ")) : errors.trimmed();
  return nullptr;
}

QFunctionPointer resolve(const QString& builtPath, const char* symbol, const void* anchor) {
  QString error;
  if (QLibrary* library = open(builtPath, anchor, &error)) {
    if (const QFunctionPointer function = library->resolve(symbol)) return function;
    error = library->errorString();
  }
  qWarning().noquote() << "module" << QFileInfo(builtPath).fileName() << "not loaded:" << symbol << error;
  return nullptr;
}

}  // namespace module_loader
