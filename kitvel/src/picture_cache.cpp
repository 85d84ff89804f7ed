/*
 * Looks a picture up in QPixmapCache and reads it on a miss.
 */
#include "picture_cache.h"

#include <QPixmapCache>

namespace kitvel {

QPixmap cachedPixmap(const QString& name, const char* format) {
  if (name.isEmpty()) return {};
  const bool hinted = format != nullptr && *format != '\0';
  // The format is part of the key, so one name read under two formats makes two entries.
  const QString key = QStringLiteral("kitvel|%1|%2").arg(hinted ? QString::fromLatin1(format) : QString(), name);
  QPixmap picture;
  if (QPixmapCache::find(key, &picture)) return picture;
  // Failed loads are not stored, so the next call tries again.
  if (picture.load(name, hinted ? format : nullptr)) QPixmapCache::insert(key, picture);
  return picture;
}

}  // namespace kitvel
