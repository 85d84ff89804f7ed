// Pictures by name for widgets that paint them at every paint: each is read once and kept in
// the process's pixmap cache. UI thread.
#pragma once

#include <QPixmap>
#include <QString>

namespace kitvel {

// The picture of a file or resource name; `format` names the image format, or the loader
// recognises the picture by its content when it is null or empty. Null when it does not load.
QPixmap cachedPixmap(const QString& name, const char* format = nullptr);

}  // namespace kitvel
