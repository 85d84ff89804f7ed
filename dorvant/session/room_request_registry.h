// The kind of every outstanding room request (and of the login request), by sequence
// number; read only to name a request in the log line written when it could not be sent.
// Each operation holds the registry's mutex for its whole duration. Any thread.
#pragma once

#include <QMap>
#include <QMutex>
#include <QString>

// Request kinds 0 to 70; a kind without a name (for example e_Login) describes as empty.
enum RoomRequestKind {
  e_EnterChannel = 0,
  e_ExitChannel = 1,
  e_GetChannelInfo = 2,
  e_SetChannelInfo = 3,
  e_GetUserInfo = 4,
  e_SetUserInfo = 5,
  e_GetAnchorInfo = 6,
  e_GetChannelManager = 7,
  e_SetChannelManageUserInfo = 8,
  e_GetChannelNotice = 9,
  e_SetChannelNotice = 10,
  e_GetUserBlackList = 11,
  e_SetUserBlackList = 12,
  e_GetAmusementTask = 13,
  e_SetAmusementTaskFlower = 14,
  e_SetLiveNotifyMe = 15,
  e_NotifyLiveStart = 16,
  e_GetChannelBlackList = 17,
  e_SetChannelBlackList = 18,
  e_GetMicStateInfo = 19,
  e_ControlMenuMic = 20,
  e_GetMicUserList = 21,
  e_ControlMicQueue = 22,
  e_ControlMicQueue_00 = 23,
  e_ControlMicQueue_01 = 24,
  e_ControlMicQueue_10 = 25,
  e_ControlMicQueue_11 = 26,
  e_ControlMicQueue_2 = 27,
  e_ControlMicQueue_3 = 28,
  e_ControlMicQueue_4 = 29,
  e_ControlMicQueue_5 = 30,
  e_GetFreeVoiceUserList = 31,
  e_RequestFreeSpeak = 32,
  e_GetGift = 33,
  e_SendGift = 34,
  e_GetSupportTeams = 35,
  e_GetIntimate = 36,
  e_GetControlGlobal = 37,
  e_GetExpendTopUser = 38,
  e_GetVisitRecord = 39,
  e_GetCollectionUserChannel = 40,
  e_SetCollectionUserChannel = 41,
  e_SetAmusementTaskHeart = 42,
  e_QueryAccountBalance = 43,
  e_GetVipList = 44,
  e_GetChannelLimitUserList = 45,
  e_UnRegisterInterestGroupId = 46,
  e_GetChannelUnionList = 47,
  e_GetOnlineUserInfo = 48,
  e_ShowSeEnumCount = 49,
  e_QueryAccount = 50,
  e_GetVipUser = 51,
  e_GetCarConfig = 52,
  e_KickChannelUser = 53,
  e_SetBroadcast = 54,
  e_GetLimitUserList = 55,
  e_SetLimitUserList = 56,
  e_GetChannelWriteLimit = 57,
  e_SetChannelWriteLimit = 58,
  e_ShoutTrumpet = 59,
  e_GetLiveAnchorList = 60,
  e_UserQuitUnion = 61,
  e_SetChannelLimitUser = 62,
  e_Login = 63,
  e_GetOnlineRebotInfo = 64,
  e_GetSendRedPacketConfig = 65,
  e_SendRedPacket = 66,
  e_GrabRedPacket = 67,
  e_OpenRedPacket = 68,
  e_GetRPLuckyList = 69,
  e_GetRedPackList = 70,
};

class RoomRequestRegistry {
 public:
  static RoomRequestRegistry* instance();

  // Stores kind under cseq (0 included); a kind stored earlier under cseq is replaced.
  void registerRequest(int kind, uint cseq);
  // Removes the entry; returns how many were removed (0 or 1).
  int take(uint cseq);
  // "cseq: <cseq>, errorEnum: <kind name>" for a stored kind that has a name, else empty.
  // The entry stays.
  QString describe(uint cseq) const;

  // The kind's name, empty for a kind without one.
  static QString kindName(int kind);

 private:
  RoomRequestRegistry() = default;

  mutable QMutex mutex_;
  QMap<uint, int> kinds_;
};
