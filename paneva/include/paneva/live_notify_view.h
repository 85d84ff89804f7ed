// Between the room agent and the live-start popups: an anchor the user follows went live (told
// unless the user is in that channel already), the anchor's picture is downloaded, and a popup
// asks to stop hearing of an anchor. One per process (instance()); UI thread; the room agent's
// and the HTTP client's signals arrive queued.
#pragma once

#include "dorvant/records/room_converted_records.h"
#include "paneva/paneva_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

class PANEVA_EXPORT LiveNotifyView : public QObject {
  Q_OBJECT
 public:
  static LiveNotifyView* instance();
  ~LiveNotifyView() override;

  static LiveNotifyView* m_pInstance;

 signals:
  // Show a popup for this announcement.
  void sig_ShowNotifyLive(LiveStartedNotify notify);
  // Emitted by a popup: no more announcements of this anchor in this channel.
  void sig_cancelLiveNotifyMe(quint64 channelId, quint64 anchorId);
  // An anchor's picture was downloaded to localPath.
  void sig_onGetAnchorPic(qint64 anchorId, QString localPath);

 private slots:
  void slot_onNotifyLiveStarted(QVariant res, int err_no, QString err_msg);
  void slot_cancelLiveNotifyMe(quint64 nChannelID, quint64 anchorID);

 private:
  explicit LiveNotifyView(QObject* parent = nullptr);
};
