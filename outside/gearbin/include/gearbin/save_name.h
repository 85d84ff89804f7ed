// The local file name of a download: the last segment of the URL's path, decoded. Names
// that could leave the target folder or are not plain file names are refused.
#pragma once

#include <QString>
#include <QUrl>

// Empty when refused: an empty name, "." or "..", a "/" or "\" after decoding, a control
// character, a leading ":" (Qt's resources), or a ".." segment anywhere in the path.
QString downloadSaveName(const QUrl& url);

// Whether a name the service gives for a file may name a file of one of our folders: a plain base
// name (not empty, no "/", "\", "..", control character, nor a leading "." or ":"). Anything else
// would leave the folder, name the folder itself, hide the file or be read by Qt as a resource.
bool isPlainBaseName(const QString& name);

// The folder's file of a plain base name; empty for any other name.
QString baseNameFile(const QString& folder, const QString& name);

// Where a download of `url` into `folder` lands: the folder's file of the save name. Empty when
// nothing is fetched: no folder, an address that is not http or https, or a refused name.
QString downloadTarget(const QString& url, const QString& folder);
