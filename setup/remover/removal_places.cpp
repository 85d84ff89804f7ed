/*
 * Collects the folders a removal works on and those it must spare, mostly from Qt's standard
 * paths. The result is plain data that the removal reads later; nothing is checked or created
 * here.
 */
#include "removal_places.h"

#include <QStandardPaths>
#include <cstdlib>

namespace vy::setup {
namespace {

std::string location(QStandardPaths::StandardLocation kind) {
  return QStandardPaths::writableLocation(kind).toStdString();
}

}  // namespace

RemovalPlaces removalPlaces(const std::string& installFolder) {
  RemovalPlaces places;
  places.installFolder = installFolder;
  const std::string dataHome = location(QStandardPaths::GenericDataLocation);
  const std::string configHome = location(QStandardPaths::GenericConfigLocation);
  const std::string documents = location(QStandardPaths::DocumentsLocation);
  places.applicationsFolder = dataHome + "/applications";
  places.desktopFolder = location(QStandardPaths::DesktopLocation);

  // Several of these can be the same folder or lie within one another, which does no harm: each is
  // compared with the installation on its own. A location Qt cannot determine is empty and is
  // skipped by that comparison.
  places.protectedFolders = {location(QStandardPaths::HomeLocation),
                             dataHome,
                             configHome,
                             documents,
                             places.desktopFolder,
                             location(QStandardPaths::GenericCacheLocation),
                             location(QStandardPaths::DownloadLocation),
                             location(QStandardPaths::MusicLocation),
                             location(QStandardPaths::PicturesLocation),
                             location(QStandardPaths::MoviesLocation)};
  // These two are read directly from the environment; an unset or empty variable adds nothing to
  // the list.
  for (const char* variable : {"XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
    if (const char* value = std::getenv(variable); value && *value) places.protectedFolders.push_back(value);
  }
  return places;
}

}  // namespace vy::setup
