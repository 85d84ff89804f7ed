// Hub of the microphone modes: the microphone answers and pushes, emitted on the
// signalling client's callback thread, and the microphone state that the microphone
// agents and the media code emit on the agent thread for the room views. Answers and pushes
// carry their record in a QVariant ("GetMicUserListResponse_s" and the others).
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/mic_mode_types.h"
#include "dorvant/records/room_callback_records.h"
#include "service_records/room_datas_def.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class DORVANT_EXPORT RoomMicModeSigSender : public QObject {
  Q_OBJECT
 public:
  // The library's hub; tests make hubs of their own.
  static RoomMicModeSigSender* instance();
  RoomMicModeSigSender() = default;

 signals:
  // Answers.
  void sig_OnGetMicUserList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_OnControlMenuMic(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_OnControlMicQueue(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_OnRequestFreeVoice(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_OnGetFreeVoiceUserList(QVariant res, int cseq, int err_no, QString err_msg);

  // Server notifications.
  void sig_OnNotifyMicControlMenu(QVariant res, int err_no, QString err_msg);
  void sig_OnNotifyAnchorMicStarted(QVariant res, int err_no, QString err_msg);
  void sig_OnNotifyControlMic(QVariant res, int err_no, QString err_msg);
  void sig_OnNotifyForbidChannelMic(QVariant res, int err_no, QString err_msg);
  void sig_OnNotifyForbidAnchorMic(QVariant res, int err_no, QString err_msg);
  void sig_OnNotifyVoiceUserChanged(QVariant res, int err_no, QString err_msg);

  // Microphone state for the views.
  void sig_setMiclistDataForUI(MicUserList list);
  // The button signals carry the action, its caption, then enabled and visible.
  void sig_setUIRobMicBtn(QueueMicModeAction action, QString caption, bool enabled, bool visible);
  void sig_setUIControlMicBtn(ControlMicModeAction action, QString caption, bool enabled, bool visible);
  void sig_setUIForbidMicBtn(ForbidMicModeAction action, QString caption, bool enabled, bool visible);
  void sig_changeMode(ChooseMicModeAction mode);
  void sig_setUIHideMicTimeLabel(bool hide, bool isAnchor, qulonglong userId);
  void sig_setUIChangePlayStack(PlayStack stack, bool displayPanel);
  void sig_setUIPlayerControl(bool show, bool enabled, QString caption, bool preview, QString previewCaption);
  void sig_setUIPlayerTools(UserRole role, bool enabled);
  void sig_setUIVoiceBtn(bool enabled, QString caption);
  void sig_setCurUserRole(UserRole role);
  void sig_setUIRobMicBtnBefor(bool value);
  void sig_setUIControlMicBtnBefor(bool value);
  void sig_setUIForbidMicBtnBefor(bool value);
  void sig_setUIShowLinderWnd(bool value);
  void sig_setUIRecord(bool value);
  void sig_MediaNetBroken(bool value);
  void sig_setUIAddMicTime();
  void sig_setUIShowReport();
  void sig_resetCurUserRole();
  void sig_setUIAskAgreeLinkMic(QString text);
  void sig_showPromptBox(QString text);
  void sig_setVideoDeviceStringList(QStringList devices);
  void sig_setAudioDeviceStringList(QStringList devices);
  void sig_setAudioSpeakerDeviceStringList(QStringList devices);
};
