/*
 * Prepares a folder for report snapshots by deleting earlier ones. The folder must lie strictly
 * below the root, by its written path and again with links resolved, before any file is removed.
 */
#include "report_snapshots.h"

#include "gearbin/file_path_mgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString withSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The added slash keeps /data/rootless from passing as inside /data/root.
bool inside(const QString& folder, const QString& root) {
  return !root.isEmpty() && withSlash(folder).startsWith(withSlash(root)) && withSlash(folder) != withSlash(root);
}

}  // namespace

bool clearReportFolder(const QString& folder, const QString& root) {
  if (folder.isEmpty() || root.isEmpty()) return false;
  if (!inside(QDir::cleanPath(folder), QDir::cleanPath(root))) return false;
  // Must come before the second test, because canonicalFilePath is empty for a path that does not
  // exist.
  if (!makePrivateFolder(folder)) return false;
  // The same test on the paths the links lead to.
  if (!inside(QFileInfo(folder).canonicalFilePath(), QFileInfo(root).canonicalFilePath())) return false;
  static const QRegularExpression snapshot(QStringLiteral("^Report_\\d+_\\d{2}\\.jpg$"));
  QDir dir(folder);
  const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
  for (const QString& name : names)
    if (snapshot.match(name).hasMatch()) dir.remove(name);
  return true;
}

QString reportPrefix(const QString& folder, quint64 userId) {
  return withSlash(folder) + QStringLiteral("Report_%1_").arg(userId);
}
