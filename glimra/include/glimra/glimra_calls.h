// Every call a caller makes on this library's windows, in order, as "Class::function argument"
// lines, so that tests of the windows above can see what they asked for. UI thread.
#pragma once

#include <QString>
#include <QStringList>

class GlimraCalls {
 public:
  static void record(const QString& line);
  // The lines recorded so far, and forgets them.
  static QStringList take();
};
