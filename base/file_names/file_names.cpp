#include "file_names.h"

namespace file_names {

bool isPlainName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  if (name.startsWith(QLatin1Char(':'))) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) return false;
  return true;
}

QString inFolder(const QString& folder, const QString& name) {
  if (folder.isEmpty() || !isPlainName(name)) return {};
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace file_names
