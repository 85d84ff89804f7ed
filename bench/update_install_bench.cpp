// The checked installation of a 50 MiB update archive (SHA-256 of the archive, the entry
// pre-scan and the unpacking through a temporary folder) against a plain unchecked
// JlCompress::extractDir of the same archive. Both write to a fresh folder each time and
// remove it afterwards.
#include "checked_unpacker.h"
#include "interleaved.h"

#include <quazip5/JlCompress.h>
#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipnewinfo.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFiles = 50;
constexpr int kFileBytes = 1024 * 1024;

// Half random, half repeated bytes, so that the archive is neither stored nor trivial.
QByteArray fileContent(int index) {
  QByteArray bytes(kFileBytes, static_cast<char>('a' + index % 26));
  QRandomGenerator random(static_cast<quint32>(index));
  for (int i = 0; i < kFileBytes / 2; i += 4) {
    const quint32 word = random.generate();
    std::memcpy(bytes.data() + i, &word, 4);
  }
  return bytes;
}

bool makeArchive(const QString& path) {
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdCreate)) return false;
  for (int i = 0; i < kFiles; ++i) {
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("lib/part%1.bin").arg(i)))) return false;
    file.write(fileContent(i));
    file.close();
  }
  zip.close();
  return zip.getZipError() == 0;
}

}  // namespace

int main() {
  QTemporaryDir home;
  const QString archive = home.filePath("2.0.0.zip");
  if (!makeArchive(archive)) {
    std::fprintf(stderr, "cannot make the archive\n");
    return 1;
  }
  QFile file(archive);
  file.open(QIODevice::ReadOnly);
  const QString digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
  const qint64 size = file.size();
  std::printf("archive: %d files of %d bytes, %lld bytes packed\n", kFiles, kFileBytes, static_cast<long long>(size));

  const QString target = home.filePath("out");
  vybench::CompareInterleaved(
      "checked install of 50 MiB", 15, 1,
      [&](int) {
        if (!CheckedUnpacker::verify(archive, digest, size).ok || !CheckedUnpacker::unpack(archive, target).ok)
          std::abort();
        QDir(target).removeRecursively();
      },
      [&](int) {
        if (JlCompress::extractDir(archive, target).isEmpty()) std::abort();
        QDir(target).removeRecursively();
      });
  return 0;
}
