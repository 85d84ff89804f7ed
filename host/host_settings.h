// What vy-host reads from its one INI file and its command line: where the service and the
// web sites are, and where the client keeps its data.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct HostSettings {
  QString configPath;       // the INI file read
  QString dataDir;          // empty: the user's XDG folders
  bool restarted = false;   // started again by the client itself (account switch, kicked)
  QString error;            // a command line that could not be read
  QList<QByteArray> given;  // the arguments after the program's name, as given

  // --config <file>, --data-dir <folder>, the restart marker; the rest (Qt's own options, a
  // session manager's -session) is the application's. An option whose value is missing, or is
  // another option, is refused, and so is a name that the system's encoding cannot read back into
  // the same bytes: Qt would open another file or make another folder than the one named.
  static HostSettings fromArguments(const QList<QByteArray>& arguments);
  // The arguments as a restart gives them again, before its marker: every one as given, in its
  // order, the paths of --config and --data-dir made absolute from the folder the program was
  // started in (the running client works in another).
  QList<QByteArray> restartOptions(const QByteArray& startFolder) const;
  // Points the user's folders at the data folder (every level made here the user's alone);
  // before anything reads them.
  void applyDataDir() const;
  // Hands the addresses of the INI to the HTTP client and the views.
  void applyAddresses() const;
};
