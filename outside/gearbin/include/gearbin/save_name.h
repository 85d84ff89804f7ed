// The local file name of a download: the last segment of the URL's path, decoded. Names
// that could leave the target folder or are not plain file names are refused.
#pragma once

#include <QString>
#include <QUrl>

// Empty when refused: a name that is not plain (file_names::isPlainName), or a ".." segment
// anywhere in the path.
QString downloadSaveName(const QUrl& url);

// The folder's file of a name the service gives for a file, when it is plain and visible
// (file_names::Narrowing::Visible); empty for any other name.
QString baseNameFile(const QString& folder, const QString& name);

// Where a download of `url` into `folder` lands: the folder's file of the save name. Empty when
// nothing is fetched: no folder, an address that is not http or https, or a refused name.
QString downloadTarget(const QString& url, const QString& folder);
