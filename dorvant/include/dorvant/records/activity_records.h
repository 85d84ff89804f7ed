// What the notification agent hands to the views: personal reminders and channel activities.
// Plain values carried in QVariant under their own names.
#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

// Progress of one gift in an activity; the tag view fills in its picture and name.
struct ActivityGiftInfo {
  int giftId = 0;
  QString pictureLocalPath;
  QString giftName;
  int count = 0;
  int total = 0;
  QString progressText;  // "count/total"
};

// One channel activity as the tag views show it. Local paths lie in the activity folder.
struct ChnlActivityInfo {
  int ranking = 0;  // the service's -1 (not ranked) is kept as 51
  QString score;
  QString extraText1;
  QString extraText2;
  QString rankingUrl;
  QString levelName;
  QString nextLevel;
  QString pictureLocalPath;
  QString picturePath;  // relative to the image server base
  QString packageLocalPath;
  QString packagePath;  // relative to the image server base; a zip archive
  QString version;
  QString unpackFolder;
  QMap<qint64, ActivityGiftInfo> gifts;
};

// One personal reminder (VIP, nobility, car or number expiring or expired).
struct VIPREMINDINFO {
  QString cmd;
  QString userId;
  QString nickName;
  QString accountNumber;
  QString endTime;
  QString goodNumber;
  int carId = 0;
  QString extraText;
};

Q_DECLARE_METATYPE(ActivityGiftInfo)
Q_DECLARE_METATYPE(ChnlActivityInfo)
Q_DECLARE_METATYPE(VIPREMINDINFO)
