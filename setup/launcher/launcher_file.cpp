/*
 * Reads the version path from the launcher XML file and turns each failure into a status with one
 * line of text. The value itself is not judged here: an empty attribute still comes back as Ok,
 * and resolveVersionFolder() is what demands a non-empty relative path.
 */
#include "launcher/launcher_file.h"

#include <tinyxml2.h>

#include <algorithm>

namespace vy::setup {

namespace {

// Tells a file that could not be read from one that was read but not parsed; an empty file counts
// as malformed.
bool unreadable(tinyxml2::XMLError error) {
  return error == tinyxml2::XML_ERROR_FILE_NOT_FOUND || error == tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED ||
         error == tinyxml2::XML_ERROR_FILE_READ_ERROR;
}

}  // namespace

LauncherFile readLauncherFile(const std::string& path) {
  LauncherFile result;
  tinyxml2::XMLDocument document;
  if (const tinyxml2::XMLError error = document.LoadFile(path.c_str()); error != tinyxml2::XML_SUCCESS) {
    result.status = unreadable(error) ? LauncherStatus::Unreadable : LauncherStatus::Malformed;
    result.error = unreadable(error) ? "cannot read " + path
                                     : path + " is not well-formed XML (line " +
                                           std::to_string(document.ErrorLineNum()) + ": " + document.ErrorName() + ")";
    return result;
  }
  // Only a direct child of the root counts; one nested deeper is not the launcher's.
  const tinyxml2::XMLElement* root = document.RootElement();
  // Each step passes a null on, so a missing root, element or attribute ends in the same
  // NoVersionPath below.
  const tinyxml2::XMLElement* versionInfo = root ? root->FirstChildElement("VersionInfo") : nullptr;
  const char* vyPath = versionInfo ? versionInfo->Attribute("vyPath") : nullptr;
  if (!vyPath) {
    result.status = LauncherStatus::NoVersionPath;
    result.error = path + " names no version (VersionInfo@vyPath)";
    return result;
  }
  result.status = LauncherStatus::Ok;
  // Copied, because the attribute's text belongs to the document, which ends with this function.
  result.vyPath = vyPath;
  std::replace(result.vyPath.begin(), result.vyPath.end(), '\\', '/');
  return result;
}

}  // namespace vy::setup
