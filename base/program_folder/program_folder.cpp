/*
 * Joins names to the running program's folder as plain text, without checking that they exist.
 */
#include "program_folder/program_folder.h"

#include <QCoreApplication>

namespace program_folder {

QString path() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

QString file(const QString& relative) { return path() + relative; }

}  // namespace program_folder
