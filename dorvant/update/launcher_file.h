// The launcher file "Launcher.xml" in the installation folder: the first VersionInfo child of its
// document element names, in vyPath, the version folder the starter runs. Read before an update is unpacked,
// rewritten after it; the rewrite replaces the file whole (a crash leaves the old one).
#pragma once

#include <QDomDocument>
#include <QString>

class LauncherFile {
 public:
  explicit LauncherFile(const QString& path) : path_(path) {}

  // Reads and parses the file; false (with why) when it is missing or not XML.
  bool load(QString* error);
  // Whether the document element has a VersionInfo child.
  bool hasVersionInfo() const;
  // Points the first VersionInfo at `version` (vyPath and "No") and writes the file.
  bool pointAt(const QString& version, QString* error);

 private:
  QString path_;
  QDomDocument document_;
};
