// The signed-in user's own settings, "usersetting.ini" in the user's settings folder: the three
// hot keys and the automatic reply. Read afresh at every call, so a change made by the settings
// window counts at once. Any thread, after the user's folders were prepared.
#pragma once

#include <QString>
#include <QStringList>

class UserSettingsIni {
 public:
  // The key texts of the show-panel, open-hall and screenshot hot keys; empty when unset.
  static QString getPopVy();
  static QString getPopHall();
  static QString getCutScreen();
  // Whether incoming messages are answered automatically while the user is away, and with
  // which texts, in order.
  static bool getIsUseAutoReply();
  static QStringList getAutoReplyList();

  // The settings window's changes. An empty key text removes the hot key, so it reads as unset.
  static void setPopVy(const QString& keys);
  static void setPopHall(const QString& keys);
  static void setCutScreen(const QString& keys);
  static void setIsUseAutoReply(bool use);
  static void setAutoReplyList(const QStringList& replies);

  // The file the getters read.
  static QString filePath();
};
