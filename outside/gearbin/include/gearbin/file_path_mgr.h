// The client's folders. Everything lives under one private root (the XDG data folder,
// "$XDG_DATA_HOME/vy/" by default), created owner-only (0700); every getter returns a
// folder that ends with "/", so callers append file names directly. Any thread.
#pragma once

#include <QMutex>
#include <QString>

class FilePathMgr {
 public:
  static FilePathMgr* instance();

  // Prepares the signed-in user's folders; called once per successful login.
  // A non-empty root replaces the default root.
  void initFileSys(quint64 userId, const QString& root);
  // The hall program's form: the user id as text and an optional root.
  void init(const QString& userId, const QString& root);

  QString getCurrentAppPath() const;
  QString getRootPath() const;
  QString getLogPath() const;
  QString getUpdatePath() const;
  QString getSystemDBPath() const;
  QString getHallPath() const;
  QString getShareImagePath() const;
  // The settings every user of the machine's account shares: "$XDG_CONFIG_HOME/vy/", apart
  // from the data root (a root given to init does not move it).
  QString getGlobalSettingPath() const;

  // Valid after initFileSys.
  QString getUserPath() const;
  QString getUserDBPath() const;
  QString getUserChatPicPath() const;
  QString getUserChatAudioPath() const;
  QString getUserGrpChatPicPath() const;
  QString getUserGroupChatAudioPath() const;
  QString getActivityBgPath() const;
  QString getUserSettingPath() const;
  QString getUserGiftPath() const;
  QString getUserCarPicPath() const;
  QString getUserInformHostPath() const;
  // Pictures of the anchors whose going live the user hears of.
  QString getUserAnchorPicPath() const;

 private:
  FilePathMgr() = default;
  QString rootFolder(const QString& sub) const;
  QString userFolder(const QString& sub) const;

  mutable QMutex mutex_;
  QString root_;
  QString userId_;
};

// Creates the folder and any missing parents, each owner-only. Returns false on failure.
bool makePrivateFolder(const QString& path);
