// The room window's settings page: the signed-in user's remembered auto-login choice, read and
// changed through the login agent. Lives on the window's thread; the answer arrives queued, and
// not at all for a user without a remembered login. Made before the agents exist, it does
// nothing.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>

class LoginAgent;

class STAGERY_EXPORT SysSettingView : public QObject {
  Q_OBJECT
 public:
  explicit SysSettingView(QObject* parent = nullptr);

  void getUpdateAutoLoginSet();
  void updateAutoLoginSet(bool isAutoLogin);

 signals:
  void sig_onGetAutoLoginSet(bool isAutoLogin);

 private:
  void initConnect();

  LoginAgent* login_ = nullptr;
};
