// The room window's going-live switch: asks the room agent to tell the user, or no longer, when
// this room's anchor goes live; when the service confirms, the anchor joins or leaves the room
// agent's followed anchors and the user's interest in the anchor's going-live group (type 3) is
// registered or removed. The state asked for last, not the confirmation, decides which. Also
// keeps the anchor's count of subscribers and repeats the anchor's activity data. Lives on the
// window's thread; the agent's and the hub's signals arrive queued.
#pragma once

#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class STAGERY_EXPORT LiveNoticeMeView : public QObject {
  Q_OBJECT
 public:
  explicit LiveNoticeMeView(QObject* parent = nullptr);

  // 1 asks for the anchor's going-live notices, 0 cancels them.
  void setLiveNoticeMe(int state);

 signals:
  void sig_updateShowActAnchorInfo(QVariant res);
  void sig_updateAnchorLiveMeCount(qlonglong nLiveMeCount);

 private slots:
  void slot_onNotifySubscribeLiveCount(QVariant res, int err_no, QString err_msg);
  void slot_onSetLiveNotifyMe(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_setNoticeMeState(int nState);

 private:
  int m_noticeMeState = 0;
};
