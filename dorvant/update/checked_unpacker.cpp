/*
 * Checks zip archives and unpacks them so that the target folder appears either complete or not at
 * all. unpack walks the archive twice: preScan judges the entries by what they declare, then
 * unpackInto writes them into a temporary folder and holds the real data to the same limits. One
 * rename at the end publishes the result. Both passes move the archive's single current-entry
 * position, so they cannot overlap. verify is separate and has to be called by whoever knows the
 * announced digest.
 */
#include "checked_unpacker.h"

#include "file_digest.h"
#include "gearbin/file_path_mgr.h"

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipfileinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Unix file mode bits in octal. Zip tools on Unix store the mode in the upper 16 bits of an
// entry's external attributes, hence the shifts by 16 below.
constexpr quint32 kFileTypeMask = 0170000;
constexpr quint32 kSymbolicLink = 0120000;
constexpr quint32 kAnyExecute = 0111;
constexpr qint64 kChunk = 64 * 1024;

// A mode of 0120777 masked with 0170000 leaves 0120000, a link; a regular file's 0100755 leaves
// 0100000. An entry without Unix mode bits has zero there and does not count as a link.
bool isSymbolicLink(const QuaZipFileInfo64& info) {
  return ((info.externalAttr >> 16) & kFileTypeMask) == kSymbolicLink;
}

bool isFolderEntry(const QString& name) { return name.endsWith(QLatin1Char('/')); }

// Every entry is checked before anything is written. (An archive without entries does not
// open at all.)
CheckOutcome preScan(QuaZip& zip, const UnpackLimits& limits) {
  int entries = 0;
  quint64 declared = 0;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) return CheckOutcome::failure(QStringLiteral("unreadable entry"));
    // Counted before the comparison, so exactly maxEntries entries pass and the next one fails.
    if (++entries > limits.maxEntries) return CheckOutcome::failure(QStringLiteral("too many entries"));
    if (!CheckedUnpacker::isSafeEntryName(info.name))
      return CheckOutcome::failure(QStringLiteral("unsafe entry name \"%1\"").arg(info.name));
    if (isSymbolicLink(info)) return CheckOutcome::failure(QStringLiteral("symbolic link entry \"%1\"").arg(info.name));
    declared += info.uncompressedSize;
    if (declared > static_cast<quint64>(limits.maxTotalBytes))
      return CheckOutcome::failure(QStringLiteral("declared size over the cap"));
  }
  // The loop ends both after the last entry and on a read error; only the error code tells them
  // apart.
  if (zip.getZipError() != UNZ_OK) return CheckOutcome::failure(QStringLiteral("damaged archive"));
  return CheckOutcome::success();
}

// The folder of `path` exists, owner-only, and lies inside `root` once links are resolved.
bool makeParentInside(const QString& root, const QString& path) {
  // The folder has to be created first, because canonicalFilePath is empty for a path that does
  // not exist. The root must itself be canonical, and the added slash keeps "/a/bc" from counting
  // as inside "/a/b".
  const QString parent = QFileInfo(path).absolutePath();
  if (!makePrivateFolder(parent)) return false;
  const QString canonical = QFileInfo(parent).canonicalFilePath();
  return canonical == root || canonical.startsWith(root + QLatin1Char('/'));
}

// Writes the archive's current entry. The budget is shared by all entries and shrinks with the
// bytes really read, while written counts this entry alone.
CheckOutcome writeEntry(QuaZip& zip, const QuaZipFileInfo64& info, const QString& path, qint64& budget) {
  QuaZipFile entry(&zip);
  if (!entry.open(QIODevice::ReadOnly)) return CheckOutcome::failure(QStringLiteral("entry does not open"));
  QFile out(path);
  // NewOnly makes the open fail when the file exists, so a second entry with the same name fails
  // the unpacking instead of overwriting the first.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    return CheckOutcome::failure(QStringLiteral("cannot write \"%1\"").arg(info.name));
  qint64 written = 0;
  while (true) {
    const QByteArray chunk = entry.read(kChunk);
    if (chunk.isEmpty()) break;
    written += chunk.size();
    budget -= chunk.size();
    // Tested before the chunk is written, so bytes beyond the limit never reach the disk. An entry
    // declared as 10 bytes that yields a chunk of 500 stops here.
    if (budget < 0 || written > static_cast<qint64>(info.uncompressedSize))
      return CheckOutcome::failure(QStringLiteral("entry \"%1\" larger than declared or over the cap").arg(info.name));
    if (out.write(chunk) != chunk.size()) return CheckOutcome::failure(QStringLiteral("write failed"));
  }
  // An empty chunk means the end or a read error, so the loop alone proves nothing. Closing the
  // entry is what compares its checksum, so the error code has to be read after it.
  entry.close();
  if (entry.getZipError() != UNZ_OK || written != static_cast<qint64>(info.uncompressedSize))
    return CheckOutcome::failure(QStringLiteral("entry \"%1\" is damaged").arg(info.name));
  // Only the owner's rights are kept: 0755 becomes 0700 and 0644 becomes 0600. An execute bit for
  // anyone in the archive becomes one for the owner.
  QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
  if ((info.externalAttr >> 16) & kAnyExecute) permissions |= QFile::ExeOwner;
  out.setPermissions(permissions);
  // QFile buffers its output, so a full disk may show only when the buffer is flushed.
  if (!out.flush()) return CheckOutcome::failure(QStringLiteral("write failed"));
  return CheckOutcome::success();
}

CheckOutcome unpackInto(QuaZip& zip, const QString& root, const UnpackLimits& limits) {
  qint64 budget = limits.maxTotalBytes;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) return CheckOutcome::failure(QStringLiteral("unreadable entry"));
    // The joined path is checked again after cleaning, independently of the name check in preScan.
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + info.name);
    if (!path.startsWith(root + QLatin1Char('/')))
      return CheckOutcome::failure(QStringLiteral("entry \"%1\" leaves the folder").arg(info.name));
    if (isFolderEntry(info.name)) {
      if (!makeParentInside(root, path + QStringLiteral("/.")))
        return CheckOutcome::failure(QStringLiteral("cannot create \"%1\"").arg(info.name));
      // A folder entry has no data to write. Files create their missing parent folders themselves,
      // so an archive need not list its folders.
      continue;
    }
    if (!makeParentInside(root, path))
      return CheckOutcome::failure(QStringLiteral("cannot create the folder of \"%1\"").arg(info.name));
    const CheckOutcome written = writeEntry(zip, info, path, budget);
    if (!written.ok) return written;
  }
  if (zip.getZipError() != UNZ_OK) return CheckOutcome::failure(QStringLiteral("damaged archive"));
  return CheckOutcome::success();
}

}  // namespace

namespace CheckedUnpacker {

bool isSafeEntryName(const QString& name) {
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
    return false;
  const QStringList segments = name.split(QLatin1Char('/'));
  for (int i = 0; i < segments.size(); ++i) {
    const QString& segment = segments.at(i);
    // A name ending in a slash splits into a last empty segment, which is allowed: "bin/" gives
    // "bin" and "". An empty segment elsewhere, as in "a//b", is refused. Dots are refused only as
    // whole segments, so "..a" passes.
    const bool trailingSlash = i == segments.size() - 1 && segment.isEmpty() && i > 0;
    if (trailingSlash) continue;
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) return false;
  }
  return true;
}

CheckOutcome unpack(const QString& archive, const QString& target, const UnpackLimits& limits) {
  const QFileInfo targetInfo(target);
  // exists follows links and is false for one that points nowhere, so links are asked for
  // separately.
  if (targetInfo.exists() || targetInfo.isSymLink()) return CheckOutcome::failure(QStringLiteral("target exists"));
  const QString parent = targetInfo.absolutePath();
  if (!makePrivateFolder(parent)) return CheckOutcome::failure(QStringLiteral("cannot create the parent folder"));

  QuaZip zip(archive);
  zip.setFileNameCodec("UTF-8");
  if (!zip.open(QuaZip::mdUnzip)) return CheckOutcome::failure(QStringLiteral("not a zip archive"));
  const CheckOutcome scanned = preScan(zip, limits);
  if (!scanned.ok) return scanned;

  // Lies beside the target so that the final rename stays within one file system. QTemporaryDir
  // deletes the folder on every early return below.
  QTemporaryDir staging(parent + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".unpacking-XXXXXX"));
  if (!staging.isValid()) return CheckOutcome::failure(QStringLiteral("cannot create a temporary folder"));
  // makeParentInside compares against resolved paths, so a link in the parent path would make
  // every entry look outside if the root were not resolved too.
  const QString root = QFileInfo(staging.path()).canonicalFilePath();
  const CheckOutcome unpacked = unpackInto(zip, root, limits);
  if (!unpacked.ok) return unpacked;
  zip.close();
  // Refuses to replace a folder that appeared meanwhile.
  if (QFileInfo::exists(target) || !QDir().rename(root, targetInfo.absoluteFilePath()))
    return CheckOutcome::failure(QStringLiteral("cannot move the unpacked folder into place"));
  // The folder now lives under the target name, so the automatic removal is no longer wanted.
  staging.setAutoRemove(false);
  return CheckOutcome::success();
}

CheckOutcome verify(const QString& path, const QString& sha256, qint64 size) {
  if (sha256.isEmpty()) return CheckOutcome::failure(QStringLiteral("no digest announced"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return CheckOutcome::failure(QStringLiteral("archive does not open"));
  // The size is compared before the digest because it needs no reading of the file. Zero or a
  // negative size skips the check.
  if (size > 0 && file.size() != size)
    return CheckOutcome::failure(QStringLiteral("size differs from the announced one"));
  const QByteArray digest = sha256HexOf(file);
  if (digest.isEmpty()) return CheckOutcome::failure(QStringLiteral("archive does not read"));
  // The announced digest is lowered, so upper-case hex is accepted as well; sha256HexOf has to
  // return lower case for this to match.
  if (QString::fromLatin1(digest) != sha256.toLower())
    return CheckOutcome::failure(QStringLiteral("digest differs from the announced one"));
  return CheckOutcome::success();
}

}  // namespace CheckedUnpacker
