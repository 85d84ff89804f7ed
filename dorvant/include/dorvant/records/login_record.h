// One saved login as the login window lists it. A plain value, copied across threads.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

struct LoginRecord {
  QString loginId;   // the account text as the user typed it
  QString password;  // the remembered password, empty when none is remembered
  bool isRemeberPWD = false;
  bool isAutoLogin = false;
  QString userImage;  // the text the head picture is fetched from
  quint64 userId = 0;
};

Q_DECLARE_METATYPE(LoginRecord)
