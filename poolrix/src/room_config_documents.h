// The room configuration documents the service sends as JSON text, read as data: the car
// catalogue ({"carconfig": [car, ...]}) and the red-packet rules ({"rules": [rule, ...]}).
//
// Values: an int takes a JSON number truncated toward zero, or a string of digits (anything
// else, and a number beyond an int, gives 0: the service's JSON rule, json_values.h); a double
// takes a number or a text that reads as one; a text takes a string as it stands and a number as its shortest decimal
// text. A missing key gives 0 or an empty text. Entries whose "id" reads 0 (or is missing) are skipped; a later entry
// with the same id replaces an earlier one.
#pragma once

#include "poolrix/room_config_records.h"

#include <QMap>
#include <QString>

#include <optional>

namespace room_config {

// The cars, without their local paths; none when the text is not an object whose "carconfig"
// is an array.
std::optional<QMap<int, CARCONFIG>> carTable(const QString& document);
// None when the text is not an object whose "rules" is an array.
std::optional<QMap<int, SENDREDPACKETCONFIG>> redPacketRules(const QString& document);

// Where a picture of the picture server is fetched from and where it lands.
struct PictureFile {
  QString url;        // the base followed by the path, percent-encoded but for its "/"
  QString localPath;  // the folder followed by the download's save name; empty when refused
};
PictureFile pictureFile(const QString& imageBase, const QString& folder, const QString& serverPath);

}  // namespace room_config
