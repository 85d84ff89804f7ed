// The room window's anchor card and own head picture: five signals of the room and user
// information agents, repeated under this view's name with their arguments unchanged. Lives on
// the window's thread; the agents' signals arrive queued.
#pragma once

#include "service_records/user_info_datas_def.h"
#include "stagery/stagery_export.h"

#include <QObject>
#include <QPixmap>
#include <QVariant>

class STAGERY_EXPORT AnchorInfoView : public QObject {
  Q_OBJECT
 public:
  explicit AnchorInfoView(QObject* parent = nullptr);

 signals:
  // The current anchor's information changed.
  void sig_updateShowActAnchorInfo(QVariant res);
  void sig_selfHeadPixmap(QPixmap headPic);
  void sig_onGetSelfVcard(SHOW_USER_INFO info);
  void sig_onGetUserVcard(SHOW_USER_INFO info);
  void sig_hideAnchor();
};
