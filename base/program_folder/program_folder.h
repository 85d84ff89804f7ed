// Where the files an installation ships beside its programs are found: the notification sounds
// ("wave/"), the skin packs ("skin/Skins/"), the about box's "readme.txt", Qt's Chinese
// ("translations/") and the hall program. They lie in the folder of the running program, in the
// build tree (build/<preset>/bin/) and in an installation's version folder alike, and are never
// looked for through the working folder, which is wherever the client was started from. Qt Core;
// any thread, once the application object is made.
#pragma once

#include <QString>

namespace program_folder {

// The running program's folder, ending with "/".
QString path();
// A file or folder shipped beside the program, named relative to it ("wave/message").
QString file(const QString& relative);

}  // namespace program_folder
