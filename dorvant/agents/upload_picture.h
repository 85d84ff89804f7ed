// Pictures the user chose, made ready for an upload. Any thread.
//
// A picture that could not be read (a missing file, one that holds no picture, an empty one)
// or not encoded gives nothing: an upload without bytes is taken by the server as a built-in
// icon or a blank picture and answered as a success, so the caller tells its failure instead.
#pragma once

#include <QByteArray>

#include <optional>

class QPixmap;

namespace upload_picture {

// The picture encoded as PNG; nothing when it is empty or cannot be encoded.
std::optional<QByteArray> png(const QPixmap& picture);

// The bytes unchanged when they hold a picture the image readers decode; nothing otherwise.
std::optional<QByteArray> decodable(const QByteArray& bytes);

}  // namespace upload_picture
