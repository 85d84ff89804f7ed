// The user card shared by every library: basic data, profile and room-side fields.
// Plain values, copied across threads in queued signals.
#pragma once

#include <QList>
#include <QMetaType>
#include <QPixmap>
#include <QString>
#include <QVariant>

enum GenderType { GenderOther = 0, GenderMale = 1 };

// Basic data of a user, from the login answer, the profile document and the room server.
struct USER_BASE_INFO {
  int resultCode = 0;
  QString resultText;
  quint64 userId = 0;
  quint64 vyNum = 0;  // account numbers go beyond 32 bits
  QString nickName;
  QString userName;
  QString cidiograph;
  int gender = GenderOther;
  QString headerPicId;
  QString avatar;
  QString token;
  QString extText1;
  int extInt1 = 0;
  int platformType = 0;
  qint64 exp = 0;
  int userLevel = 0;
  qint64 lackExp = 0;
  qint64 extId1 = 0;
  int vipLevel = 0;
  int extInt2 = 0;
  int manageLevel = 0;
  QString smallLogo;
  QString logo;
  QString bigLogo;
  QString extText2;
  QPixmap headPixmap;
};

// The profile card of a user.
struct USER_VCARD_INFO {
  QString sign;
  QString email;
  QString telephone;
  QString qq;
  int age = 0;
  QString birthday;  // month and day, "MM-dd"
  int constellation = 0;
  int zodiac = 0;
  QString emotion;
  int province = 0;
  int city = 0;
  QString provinceName;
  QString cityName;
  QString address;
  QString education;
  QString profession;
  QString industry;
  QString preferred;
  int income = 0;
  QString explain;
  QString openBuss;
};

struct SHOW_USER_INFO : USER_BASE_INFO, USER_VCARD_INFO {
  qint64 extId2 = 0;
  int governmentLevel = 0;
  qint64 goodVyNum = 0;
  int nobleLevel = 0;
  qint64 extId3 = 0;
  qint64 extId4 = 0;
  int heartCount = 0;  // hearts still to send: user level + 3 - hearts sent
  int liveNotifyMe = 0;
  QList<QVariant> extList;
  QString carId;
  quint64 carTypeId = 0;
  int anchorLevel = 0;
  qint64 anchorExp = 0;
  qint64 anchorLackExp = 0;
  qint64 anchorLevelSpan = 0;
  int anchorType = 1;
  bool extFlag = false;
  int extInt4 = 0;

  SHOW_USER_INFO() { init(); }

  // Clears the identity, levels and room-side fields; the profile part and the session
  // data (token, avatar, head picture) are left as they are.
  void init() {
    userId = 0;
    vyNum = 0;
    nickName.clear();
    cidiograph.clear();
    extText1.clear();
    exp = 0;
    userLevel = 0;
    vipLevel = 0;
    extInt2 = 0;
    manageLevel = 0;
    lackExp = 0;
    extId1 = 0;
    smallLogo.clear();
    logo.clear();
    bigLogo.clear();
    extText2.clear();
    extId2 = 0;
    governmentLevel = 0;
    goodVyNum = 0;
    nobleLevel = 0;
    extId3 = 0;
    extId4 = 0;
    heartCount = 0;
    liveNotifyMe = 0;
    carId.clear();
    carTypeId = 0;
    anchorLevel = 0;
    extInt4 = 0;
    extFlag = false;
    anchorType = 1;
  }
};

// What a version check found. The login agent reads bNeedUpdate and strDownloadUrl.
struct UpdateInfoDef {
  bool bForceUpdate = false;
  QString strVersion;      // the newest version
  QString strVersionName;  // its display name
  QString strDescription;  // what changed
  QString strReleaseDate;
  int nFileSize = 0;    // archive size in bytes, 0 when unknown
  QString strSha256;    // lower-case hex digest of the archive, empty when not given
  QString strFileName;  // archive file name
  bool bNeedUpdate = false;
  QString strCurrentVersion;
  bool bShowHint = true;
  QString strDownloadUrl;
};

Q_DECLARE_METATYPE(SHOW_USER_INFO)
Q_DECLARE_METATYPE(UpdateInfoDef)
