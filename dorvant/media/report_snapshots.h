// The folder of report snapshots: the player snapshots a report sends, named
// "Report_<user id>_" + two digits + ".jpg".
#pragma once

#include <QString>

// Makes folder ready for new snapshots: creates it (owner-only) and deletes the snapshots of
// an earlier report, nothing else. Refuses (false, nothing deleted) an empty folder and one
// that is not inside root, also through links.
bool clearReportFolder(const QString& folder, const QString& root);
// The name prefix of one user's snapshots in folder.
QString reportPrefix(const QString& folder, quint64 userId);
