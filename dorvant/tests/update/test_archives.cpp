/*
 * Makes zip archives for the update tests, misstates their declared sizes, and lists a folder so
 * that a test can compare what an unpacking left behind.
 */
#include "test_archives.h"

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipnewinfo.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

QByteArray makeZip(const QList<TestEntry>& entries) {
  QTemporaryDir folder;
  const QString path = folder.filePath("a.zip");
  {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) return {};
    for (const TestEntry& entry : entries) {
      QuaZipNewInfo info(entry.name);
      // The upper 16 bits carry the Unix mode: 0120777 is a symbolic link, 0100644 a regular file.
      info.externalAttr = (entry.symbolicLink ? 0120777u : 0100644u) << 16;
      QuaZipFile file(&zip);
      if (!file.open(QIODevice::WriteOnly, info)) return {};
      file.write(entry.content);
      file.close();
    }
    // Closing writes the central directory, without which the bytes read below would be no
    // complete archive.
    zip.close();
  }
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

QByteArray withDeclaredSize(QByteArray zip, quint32 declared) {
  const QByteArray central("PK\x01\x02", 4);
  // The uncompressed size sits 24 bytes into each central header, low byte first: 5 becomes 05 00
  // 00 00. Local headers keep the true size.
  for (int at = zip.indexOf(central); at >= 0; at = zip.indexOf(central, at + 4))
    for (int i = 0; i < 4; ++i) zip[at + 24 + i] = static_cast<char>((declared >> (8 * i)) & 0xff);
  return zip;
}

QStringList filesBelow(const QString& folder) {
  QStringList found;
  // Hidden and System bring in dot files and broken links, which would otherwise go unnoticed.
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
  found.sort();
  return found;
}
