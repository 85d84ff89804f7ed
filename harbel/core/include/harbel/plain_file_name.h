// Local names for files whose names the service chooses: only a plain name, right inside
// the given folder, is ever used.
#pragma once

#include <QString>
#include <QUrl>

namespace harbel {

// The last segment of the address's path, percent-decoded once it has been cut off (so an
// encoded "/" stays inside the name); empty when the path has none.
QString fileNameOfUrl(const QUrl& url);

// `folder` (ending with "/") followed by the address's file name, or empty when that name is
// not plain (file_names::isPlainName).
QString localPathFor(const QString& folder, const QUrl& url);

}  // namespace harbel
