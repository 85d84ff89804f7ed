// Where the hall program keeps its files (the categories' icons and its downloads, all fetched
// again when missing): the user's cache folder, $XDG_CACHE_HOME/vy/hall/<user id>/ (by default
// ~/.cache/vy/hall/<user id>/), private to the user (0700), as the client keeps its own files
// under the XDG folders. UI thread only.
#pragma once

#include <QString>

namespace harbel {

class FilePathMgr {
 public:
  // The process's instance, created on first use and never destroyed.
  static FilePathMgr* instance();

  // Root: the user's cache folder followed by "vy/hall/".
  FilePathMgr();

  // A non-empty root folder replaces the default (a "/" is appended when missing); then the
  // user id is kept, also when empty.
  void init(const QString& userId, const QString& rootFolder);

  // root + user id + "/", made (with missing parents, each new level 0700, the last always
  // 0700) before it is returned. A folder that cannot be made is not reported: the
  // downloads into it fail when they open their files.
  QString getHallPath() const;

  QString rootFolder() const { return m_root; }

 private:
  QString m_userId;
  QString m_root;
};

}  // namespace harbel
