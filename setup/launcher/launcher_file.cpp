#include "launcher/launcher_file.h"

#include <tinyxml.h>

#include <algorithm>

namespace vy::setup {

LauncherFile readLauncherFile(const std::string& path) {
  LauncherFile result;
  TiXmlDocument document;
  if (!document.LoadFile(path.c_str())) {
    const bool unreadable = document.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE;
    result.status = unreadable ? LauncherStatus::Unreadable : LauncherStatus::Malformed;
    result.error = unreadable ? "cannot read " + path
                              : path + " is not well-formed XML (line " + std::to_string(document.ErrorRow()) + ": " +
                                    document.ErrorDesc() + ")";
    return result;
  }
  // Only a direct child of the root counts; one nested deeper is not the launcher's.
  const TiXmlElement* root = document.RootElement();
  const TiXmlElement* versionInfo = root ? root->FirstChildElement("VersionInfo") : nullptr;
  const char* vyPath = versionInfo ? versionInfo->Attribute("vyPath") : nullptr;
  if (!vyPath) {
    result.status = LauncherStatus::NoVersionPath;
    result.error = path + " names no version (VersionInfo@vyPath)";
    return result;
  }
  result.status = LauncherStatus::Ok;
  result.vyPath = vyPath;
  std::replace(result.vyPath.begin(), result.vyPath.end(), '\\', '/');
  return result;
}

}  // namespace vy::setup
