// Unpacks zip archives that came over the network without trusting them: update archives and
// activity packages. Any thread; no Qt event loop needed (it runs on worker threads).
//
// Before a byte is written every entry is checked: names must be relative paths of plain
// segments ("..", absolute, backslash and drive-letter names are refused), symbolic links are
// refused, and the entry count and the declared total size are capped. The archive is then
// unpacked into a temporary folder beside the target, each file's real size counted against
// the caps, each target kept inside the folder, and the folder renamed to the target only
// when every entry is written; a failure leaves nothing behind and the target absent.
#pragma once

#include <QString>
#include <QtGlobal>

struct UnpackLimits {
  int maxEntries = 20000;
  qint64 maxTotalBytes = 2LL * 1024 * 1024 * 1024;
};

// ok, or why not (for the log and the failure report).
struct CheckOutcome {
  bool ok = false;
  QString error;

  static CheckOutcome success() { return {true, QString()}; }
  static CheckOutcome failure(const QString& why) { return {false, why}; }
};

namespace CheckedUnpacker {

// True when `name` is an entry name that stays inside the folder it is unpacked into.
bool isSafeEntryName(const QString& name);

// Unpacks `archive` into the folder `target`, which must not exist yet; its parent folders
// are created owner-only.
CheckOutcome unpack(const QString& archive, const QString& target, const UnpackLimits& limits = UnpackLimits());

// Checks a downloaded file against the lower-case hex SHA-256 the service announced and,
// when `size` is positive, its size. An empty digest is refused.
CheckOutcome verify(const QString& path, const QString& sha256, qint64 size);

}  // namespace CheckedUnpacker
