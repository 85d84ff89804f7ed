// What vy-host reads from its one INI file and its command line: where the service and the
// web sites are, and where the client keeps its data.
#pragma once

#include <QString>
#include <QStringList>

struct HostSettings {
  QString configPath;      // the INI file read
  QString dataDir;         // empty: the user's XDG folders
  bool restarted = false;  // started again by the client itself (account switch, kicked)
  QString error;           // a command line that could not be read

  // --config <file>, --data-dir <folder>, the restart marker.
  static HostSettings fromArguments(const QStringList& arguments);
  // The options as a restart gives them again (the paths absolute: the working folder changes).
  QStringList restartOptions() const;
  // Points the user's folders at the data folder; before anything reads them.
  void applyDataDir() const;
  // Hands the addresses of the INI to the HTTP client and the views.
  void applyAddresses() const;
};
