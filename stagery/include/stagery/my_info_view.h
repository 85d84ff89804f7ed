// The own card, head picture and room activity data, repeated unchanged from the room and user
// information agents. Lives on the window's thread; the agents' signals arrive queued.
#pragma once

#include "service_records/user_info_datas_def.h"
#include "stagery/stagery_export.h"

#include <QObject>
#include <QPixmap>
#include <QVariant>

class STAGERY_EXPORT MyInfoView : public QObject {
  Q_OBJECT
 public:
  explicit MyInfoView(QObject* parent = nullptr);

 signals:
  void sig_updateShowActUserInfo(QVariant res);
  void sig_selfHeadPixmap(QPixmap headPic);
  void sig_onGetSelfVcard(SHOW_USER_INFO info);
};
