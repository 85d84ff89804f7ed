// Qt's own settings of a program of the user's: its file dialog keeps the folders and files the
// user last chose in "QtProject.conf" of his configuration folder, which QSettings makes with the
// process's umask, the user's (the programs the client starts inherit that umask, so the client
// keeps it). Made first here, owner-only, the file stays so: QSettings gives a file it rewrites
// the mode it had. Qt Core; main thread, before any file dialog.
#pragma once

namespace vy {

// Makes the configuration folder when it is missing (0700), and "QtProject.conf" in it 0600, empty
// when new; false when either cannot be made so (a link in the file's place is left alone).
bool KeepQtSettingsPrivate();

}  // namespace vy
