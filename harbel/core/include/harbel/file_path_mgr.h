// Where the hall program keeps its files: <Documents>/RaZazuz/<user id>/Harbel/, private to
// the user (0700). UI thread only.
#pragma once

#include <QString>

namespace harbel {

class FilePathMgr {
 public:
  // The process's instance, created on first use and never destroyed.
  static FilePathMgr* instance();

  // Root: the documents folder followed by "RaZazuz/".
  FilePathMgr();

  // A non-empty root folder replaces the default (a "/" is appended when missing); then the
  // user id is kept, also when empty.
  void init(const QString& userId, const QString& rootFolder);

  // root + user id + "/Harbel/", made (with missing parents, each new level 0700, the last
  // always 0700) before it is returned. A folder that cannot be made is not reported: the
  // downloads into it fail when they open their files.
  QString getHallPath() const;

  QString rootFolder() const { return m_root; }

 private:
  QString m_userId;
  QString m_root;
};

}  // namespace harbel
