/*
 * Decides whether a name chosen elsewhere can stand for one file directly in a folder, and joins
 * the two only once that check passes. A refusal comes back as an empty string, so a caller has to
 * test the result before using it as a path.
 */
#include "file_names.h"

#include <QFile>

namespace file_names {

namespace {

bool isPortable(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('_') ||
         c == QLatin1Char('-');
}

}  // namespace

bool isPlainName(const QString& name, Narrowing narrowing) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  if (name.startsWith(QLatin1Char(':'))) return false;
  for (const QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) return false;
    if (narrowing == Narrowing::Portable && !isPortable(c)) return false;
  }
  if (narrowing != Narrowing::None && (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String(".."))))
    return false;
  // The limit counts encoded bytes, not characters: where the file-system form is UTF-8, 150
  // two-byte characters make 300 bytes and are refused.
  const QByteArray encoded = QFile::encodeName(name);
  return encoded.size() <= kMaxNameBytes && QFile::decodeName(encoded) == name;
}

QString inFolder(const QString& folder, const QString& name, Narrowing narrowing) {
  if (folder.isEmpty() || !isPlainName(name, narrowing)) return {};
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace file_names
