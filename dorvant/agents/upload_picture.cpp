/*
 * Encodes a pixmap as PNG in memory, or tests given bytes by decoding them once and discarding the
 * image; a failure comes back as an empty optional.
 */
#include "upload_picture.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>

namespace upload_picture {

std::optional<QByteArray> png(const QPixmap& picture) {
  if (picture.isNull()) return std::nullopt;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG") || bytes.isEmpty()) return std::nullopt;
  return bytes;
}

std::optional<QByteArray> decodable(const QByteArray& bytes) {
  if (QImage::fromData(bytes).isNull()) return std::nullopt;
  return bytes;
}

}  // namespace upload_picture
