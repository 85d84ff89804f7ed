// The channel tree's painter's door to the signed-in user: her gender (which icons it paints),
// her card and her head picture. UI thread; the agent's answers arrive queued.
#pragma once

#include "paneva/paneva_export.h"
#include "service_records/user_info_datas_def.h"

#include <QObject>
#include <QPixmap>

class UserInfoAgent;

class PANEVA_EXPORT CurrentUserInfoView : public QObject {
  Q_OBJECT
 public:
  explicit CurrentUserInfoView(QObject* parent = nullptr);
  ~CurrentUserInfoView() override;

  GenderType getCurUserGender();
  // The card comes as sig_onGetSelfVcard for the own id.
  void reloadCurUserInfo(quint64 userId);

 signals:
  void sig_onGetSelfVcard(SHOW_USER_INFO userinfo);
  // The signed-in user's head picture, whenever it arrives (downloaded or newly chosen).
  void sig_selfHeadPixmap(QPixmap headPic, quint64 userId);

 private slots:
  void slot_selfHeadPixmap(QPixmap headPic);
  void slot_headPixmap(QPixmap headPic, quint64 userId);

 private:
  UserInfoAgent* m_pUserInfoAgent = nullptr;
};
