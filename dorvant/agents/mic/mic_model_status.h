// The live room's microphone state, process-wide: the room's mic state record, the microphone
// queue and the free-voice speaker list, each copied whole in or out under a lock of its own.
// It turns that state into the room window's microphone buttons and is the one emitter of the
// microphone hub's view signals: the mic agent and the roles call the operation here that
// emits each.
//
// Ids are compared on their full 64 bits.
//
// Threads: every operation from any thread (the media thread writes, the views' threads read
// through the room agent); no lock is held while a signal is emitted. Compound changes (read,
// change, write back) are not atomic: the media thread alone makes them.
#pragma once

#include "dorvant/records/mic_mode_types.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class RoomMicModeSigSender;

// Where the store reads the current user and his channel; null ones are the facade's user
// information and room agents.
struct MicStatusSources {
  std::function<SHOW_USER_INFO()> currentUser;
  std::function<CHANNEL_INFO()> currentChannel;
};

class MicModelStatus : public QObject {
  Q_OBJECT
 public:
  static MicModelStatus* instance();
  // hub: where the view signals go; it must outlive the store.
  explicit MicModelStatus(RoomMicModeSigSender* hub, MicStatusSources sources = MicStatusSources());

  // --- The records -------------------------------------------------------------------------
  MicStateInfo getMicStateInfo() const;
  void setMicStateInfo(const MicStateInfo& state);
  void getMicUserList(MicUserList& out) const;
  // Stores the queue, then emits it to the views (an empty one too).
  void setMicUserList(const MicUserList& list);
  MicIdList getMicIdList() const;
  void setMicIdList(const MicIdList& list);

  // --- Queries -----------------------------------------------------------------------------
  // Channel manage level MA (4) or above.
  bool isCurrentUserManager() const;
  // Grabbing is not forbidden and the channel's grab permission ("channelforbidpower": 1
  // everyone, 2 level 1 and above, 3 level 4 and above, anything else nobody) lets him.
  bool canCurrentUserGrabMic() const;
  bool queueEmpty() const;
  bool isUserInMicList(quint64 userId) const;
  bool isUserInVoiceList(quint64 userId) const;

  // A mic-menu action on the local queue: 2 to the second place, 3 one place down, 4 one place
  // up (the first entry, the speaker, is never passed); other actions, a user not queued or a
  // queue of fewer than 3 change nothing. A move stores and emits the queue.
  void moveMicUser(quint64 userId, int action);

  // --- Buttons (each emits one signal) -----------------------------------------------------
  void updateRobMicBtn();
  void updateControlMicBtn(ControlMicModeAction action);
  void updateForbidMicBtn(ForbidMicModeAction action);
  // roleKind: the UserRole values (0 anchor, 1 link-mic partner, others).
  void updateVoiceBtn(int roleKind);

  // --- Forwarders: each emits the hub's signal of the same name with "sig_" --------------
  // (setUIControlMicBtnBefor enables the control button only over a queue, as
  // updateControlMicBtn does.)
  void changeMode(ChooseMicModeAction mode);
  void setCurUserRole(UserRole role);
  void resetCurUserRole();
  void setUIRobMicBtnBefor(bool enabled);
  void setUIControlMicBtnBefor(bool enabled);
  void setUIForbidMicBtnBefor(bool enabled);
  void setUIHideMicTimeLabel(bool hide, bool isAnchor, qulonglong time);
  void setUIAddMicTime();
  void setUIShowLinderWnd(bool show);
  void setUIChangePlayStack(PlayStack stack, bool displayPanel);
  void setUIRecord(bool recording);
  void setUIShowReport();
  void setUIPlayerControl(bool show, bool enabled, const QString& caption, bool preview, const QString& previewCaption);
  void setUIPlayerTools(UserRole role, bool enabled);
  void setUIAskAgreeLinkMic(const QString& text);
  void showPromptBox(const QString& text);
  void setVideoDeviceStringList(const QStringList& devices);
  void setAudioDeviceStringList(const QStringList& devices);
  void setAudioSpeakerDeviceStringList(const QStringList& devices);

 private:
  SHOW_USER_INFO currentUser() const;

  RoomMicModeSigSender* const hub_;
  const MicStatusSources sources_;
  mutable QMutex stateMutex_;
  MicStateInfo state_;
  mutable QMutex queueMutex_;
  MicUserList queue_;
  mutable QMutex speakersMutex_;
  MicIdList speakers_;
};
