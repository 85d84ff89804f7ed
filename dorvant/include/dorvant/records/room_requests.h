// Requests the room agent takes from the views and from other agents, carried in queued
// signals, and the small enumerations of its requests.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// The global permission settings of one user.
struct GetControlGlobalRequest {
  quint64 uid = 0;
};

// A user's own black lists: one page of them.
struct GetUserBlackListRequest {
  quint64 uid = 0;
  quint64 index = 0;
  quint64 singlepack_count = 0;
};

// Blocks a user's messages or voice for the current user (flags 0x1 voice, 0x10 messages).
struct SetUserBlackListRequest {
  quint64 uid = 0;
  quint64 hacker_uid = 0;
  quint32 flags = 0;
  quint32 operator_opt = 0;
};

// How close two users are.
struct GetIntimateRequest {
  quint64 uid = 0;
  quint64 channel_id = 0;
  quint64 uid2 = 0;
};

// Bans a user from a channel (set option 1) or lets him in again (any other value).
struct SetChannelBlackListRequest {
  quint64 uid = 0;
  QString calias;
  quint64 channel_id = 0;
  quint64 hacker_u = 0;
  QString hacker_calias;
  quint32 set_opt = 0;
  QString why;
};

// A broadcast to the managers of the given levels (at most 12 are sent).
struct SetBroadcastRequest {
  int count = 0;
  QList<int> manage_level;
  QByteArray broadcast_msg;  // UTF-8, at most 8191 bytes are sent
  quint64 uid = 0;
};

// Red packets.
struct SendRedPackInfo {
  quint64 user_id = 0;
  quint64 user_vy = 0;
  QString receivers;
  quint32 receiver_type = 0;
  quint32 rule_id = 0;
  double total_money = 0;
  quint32 total_num = 0;
  quint32 source = 0;
  QString wishing;
};

struct OpenRedPackInfo {
  quint64 user_id = 0;
  quint64 user_vy = 0;
  QString pack_id;
  quint32 source = 0;
};

struct GrabRedPackInfo {
  quint64 user_id = 0;
  QString pack_id;
};

struct GetRPLuckyListInfo {
  quint64 user_id = 0;
  QString pack_id;
  int from_position = 0;
  int count = 0;
};

struct GetRedPackListInfo {
  quint64 user_id = 0;
  quint64 channel_id = 0;
  int from_position = 0;
  int count = 0;
};

// The user's audio settings as the settings page edits them and the media device settings keep
// them (each field is the key of the same name in "audioAndVideoConfig.ini"). Only the two
// device names are read by the media side; the other values are kept for the settings page.
// A default record holds the values of a fresh installation.
struct AUDIO_INFO {
  QString sMicType;      // the microphone; empty: the first capture device
  int nMicValue = 30;    // microphone volume as the page shows it
  QString sSpeakerType;  // the speaker; empty: the first playback device
  int nSpeakerValue = 30;
  bool bMicOk = false;
  bool bMicUp = false;
  bool bMicDown = false;
  bool bBackVoice = false;
  bool bStartUpReverb = false;
  int nReverbMod = 0;
  int nReverbIn = 0;
  int nReverb = 0;
  bool bStartUpChangeVoice = false;
  int nChangeVoiceTone = 0;
  int nChangeVoiceMod = 0;
  bool bUseKLOK = false;
  QString sPlayer;
  bool bCompatibleMod = false;
  int nDimModType = 1;
  int nSoftWareUp = 0;
};

// The user's camera settings.
struct MEDIA_INFO {
  bool bInsureClear = false;
  QString sMediaName;  // the camera; empty: the first camera
};

// The type of a microphone-queue request: 0 video, 1 audio, 2 mode, 3 microphone, 4 control,
// 5 grabbing.
enum MicControlType_e {
  video_mode = 0,
  audio_mode = 1,
  choose_mic_mode = 2,
  queue_mic_mode = 3,
  control_mic_mode = 4,
  forbid_mic_mode = 5,
};

// A microphone-menu action on a user.
enum ControlMicMenuAction {
  LinkWithFirstMic = 0,
  CancelLink = 1,
  MoveToSecond = 2,
  MoveDown = 3,
  MoveUp = 4,
  ClearQueue = 5,
  RemoveFromQueue = 6,
  AddMicTime = 7,
  AddToQueue = 8,
};

// Asking for or giving up the free voice.
enum FreeVoiceAction { FreeVoiceRequest = 0, FreeVoiceRelease = 1 };

// Why entering was refused: 0 the user is banned from the channel.
enum ForbidReason { ForbidBanned = 0 };

// The grade classes of the permission table.
enum AuthorityGradeClass { AuthorityVest = 0, AuthorityVip = 1, AuthorityNoble = 2, AuthorityAnchor = 3 };

// The message groups a user subscribes to: 1 a room's group, 3 an anchor's live notices.
enum GroupType { GenericGroup = 0, CompereGroup = 1, FocusGroup = 2, LiveNotifyGroup = 3 };

Q_DECLARE_METATYPE(GetControlGlobalRequest)
Q_DECLARE_METATYPE(GetUserBlackListRequest)
Q_DECLARE_METATYPE(SetUserBlackListRequest)
Q_DECLARE_METATYPE(GetIntimateRequest)
Q_DECLARE_METATYPE(SetChannelBlackListRequest)
Q_DECLARE_METATYPE(SetBroadcastRequest)
Q_DECLARE_METATYPE(SendRedPackInfo)
Q_DECLARE_METATYPE(OpenRedPackInfo)
Q_DECLARE_METATYPE(GrabRedPackInfo)
Q_DECLARE_METATYPE(GetRPLuckyListInfo)
Q_DECLARE_METATYPE(GetRedPackListInfo)
Q_DECLARE_METATYPE(AUDIO_INFO)
Q_DECLARE_METATYPE(MEDIA_INFO)
Q_DECLARE_METATYPE(MicControlType_e)
Q_DECLARE_METATYPE(ControlMicMenuAction)
Q_DECLARE_METATYPE(FreeVoiceAction)
Q_DECLARE_METATYPE(ForbidReason)
Q_DECLARE_METATYPE(AuthorityGradeClass)
