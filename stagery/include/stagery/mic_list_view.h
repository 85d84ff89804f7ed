// The room window's microphone queue: the last queue the room agent announced, handed to the
// window with what it needs to choose the managers' menu (the own id, whether the own standing
// is chief manager or above, the anchor), and the per-user menu requests to the room agent.
// Process-wide, made by the first instance() call on the window's thread and never deleted.
//
// The queue is announced before it is stored, so a listener called directly reads the previous
// one; getMicUserList may be called from any thread (one lock guards the queue). Leaving the
// room announces and stores the empty queue. Made before the agents exist, it sends nothing.
#pragma once

#include "service_records/room_datas_def.h"
#include "stagery/stagery_export.h"

#include <QMutex>
#include <QObject>

class STAGERY_EXPORT MicListView : public QObject {
  Q_OBJECT
 public:
  static MicListView* instance();

  void sendLinkMicRequest(quint64 nUserID);
  void sendUnLinkMicRequest(quint64 nUserID);
  void sendMoveToSecondRequest(quint64 nUserID);
  void sendMoveDownRequest(quint64 nUserID);
  void sendMoveUpRequest(quint64 nUserID);
  // Clears the queue as the signed-in user.
  void sendCleanupMicRequest();
  void sendRemoveMicRequest(quint64 nUserID);
  void sendAddMicTimeRequest(quint64 nUserID);
  void sendAddToMicRequest(quint64 nUserID);

  void getMicUserList(MicUserList& micUserList);

 signals:
  // The queue, the signed-in user, whether that user is chief manager or above, the anchor.
  void sig_setMiclistDataForUI(MicUserList micuserlist, qulonglong nCurUserID, bool bIsManager, qulonglong nAnchorID);

 private slots:
  void slot_setMiclistDataForUI(MicUserList micuserlist);
  void slot_exitChannel();

 private:
  explicit MicListView(QObject* parent = nullptr);
  void setMicUserList(const MicUserList& micUserList);
  void sendMenu(int action, quint64 userId);

  MicUserList queue_;
  QMutex mutex_;
};
