// What the tests of the agents that carry files look at after a run: the files left under the
// test's temporary home, and the requests the HTTP stand-in served.
#pragma once

#include "http_stand_in.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <string>

// Every file below `home` that is neither one of the test's own inputs (at its top) nor in the
// databases or a folder whose path holds `kept`.
inline QStringList filesOutside(const QString& home, const QString& kept) {
  QStringList out;
  QDirIterator it(home, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.contains(kept) && QFileInfo(path).path() != home && !path.contains("/db/")) out << path;
  }
  return out;
}

// Whether the file is the user's alone: no group or other permission.
inline bool ownerOnly(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && (info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                 QFile::ReadOther | QFile::WriteOther | QFile::ExeOther)) == 0;
}

// How many of the requests the stand-in served contain `part`.
inline size_t requestsWith(const devserver::HttpStandIn& http, const std::string& part) {
  size_t n = 0;
  for (const std::string& r : http.requests()) n += r.find(part) != std::string::npos;
  return n;
}
