// The room window's microphone buttons: the queue-mode, microphone, speaking-time and grabbing
// requests to the room agent, and how the microphone side wants the buttons to look, repeated
// unchanged. Process-wide, made by the first instance() call on the window's thread and never
// deleted; the agent's signals arrive queued. Made before the agents exist, it sends nothing and
// never hears the agent.
#pragma once

#include "dorvant/records/mic_mode_types.h"
#include "stagery/stagery_export.h"

#include <QObject>
#include <QString>

class STAGERY_EXPORT MicContentView : public QObject {
  Q_OBJECT
 public:
  static MicContentView* instance();

  void sendFreeModeRequest();
  void sendChairmanModeRequest();
  void sendMicModeRequest();
  void sendRobMicRequest();
  void sendDwonMicRequest();
  void sendUpMicRequest();
  void sendControlMicTimeRequest();
  void sendLetMicTimeGoRequest();
  void sendForbidRobMicRequest();
  void sendUnForbidRobMicRequest();

  // Whether the signed-in user is the room's anchor, all 64 bits compared.
  bool checkCurUserIsAnchor();
  // The current channel's speaking time, its sign kept.
  void getDefaultMicTimeLen(quint64& timeLen);

 public slots:
  void slot_setUIRobMicBtn(QueueMicModeAction action, QString strCaption, bool bEnabled, bool bVisible);
  void slot_setUIRobMicBtnBefor(bool bEnabled);
  void slot_setUIControlMicBtn(ControlMicModeAction action, QString strCaption, bool bEnabled, bool bVisible);
  void slot_setUIControlMicBtnBefor(bool bEnabled);
  void slot_setUIForbidMicBtn(ForbidMicModeAction action, QString strCaption, bool bEnabled, bool bVisible);
  void slot_setUIForbidMicBtnBefor(bool bEnabled);
  void slot_changeMode(ChooseMicModeAction action);
  void slot_setUIHideMicTimeLabel(bool bShow, bool bControlMicState, qulonglong remaindDuration);
  void slot_setUIAddMicTime();

 signals:
  void sig_setUIRobMicBtn(QueueMicModeAction action, QString strCaption, bool bEnabled, bool bVisible);
  void sig_setUIRobMicBtnBefor(bool bEnabled);
  void sig_setUIControlMicBtn(ControlMicModeAction action, QString strCaption, bool bEnabled, bool bVisible);
  void sig_setUIControlMicBtnBefor(bool bEnabled);
  void sig_setUIForbidMicBtn(ForbidMicModeAction action, QString strCaption, bool bEnabled, bool bVisible);
  void sig_setUIForbidMicBtnBefor(bool bEnabled);
  void sig_changeMode(ChooseMicModeAction action);
  void sig_setUIHideMicTimeLabel(bool bShow, bool bControlMicState, qulonglong remaindDuration);
  void sig_setUIAddMicTime();

 private:
  explicit MicContentView(QObject* parent = nullptr);
  void initConn();
  void sendQueueControl(int type, int action);
};
