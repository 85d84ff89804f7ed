// Records of the IM side: friends, friend groups (branches), online states, one-to-one
// chat and history, and the login results. Plain values, copied across threads.
#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

// The user's online state chosen at login and in the state menu.
enum OnlineState { Online = 0, Invisible = 1, Away = 2, Busy = 3, InGame = 4 };
// Offline: the state the service reports for a user who is not signed in, and the one a friend
// holds until her state arrives. Friend lists show it as offline.
constexpr int kUnknownOnlineState = 5;

// Message kinds of one-to-one and group messages.
enum MessageKind { TextMessage = 0, PictureMessage = 1, VoiceMessage = 2, RoomPrivateMessage = 100 };

struct Vy_ChatResult {
  int code = 0;
  QString msg;
  int spareCode = 0;
  QString spareMsg;
};

struct Vy_AddBranchRequest {
  quint64 userId = 0;
  QString branchName;
};

struct Vy_AddBranchResponse {
  quint64 userId = 0;
  quint64 branchId = 0;
  QString branchName;
};

struct Vy_DeleteBranchRequest {
  quint64 userId = 0;
  quint64 branchId = 0;
};

struct Vy_UpdateBranchNameRequest {
  quint64 userId = 0;
  quint64 branchId = 0;
  QString branchName;
  int branchSort = 0;
};

struct Vy_ChangeBranchRequest {
  quint64 userId = 0;
  quint64 friendId = 0;
  quint64 branchId = 0;
};

struct Vy_GetBranchListRequest {
  quint64 userId = 0;
  quint64 versionId = 0;
};

struct Vy_FriendBaseInfoData {
  quint64 userId = 0;
  QString nickName;
  quint16 avatarId = 0;
  QString avatar;
  QString sign;
  int level = 0;
  QString remark;
  int onlineState = 0;
  QString mtsIp;
  int mtsPort = 0;
  quint8 hasCamera = 0;
  int terminalType = 0;
};

struct BranchDetailInfo {
  quint64 branchId = 0;
  QString branchName;
  QList<Vy_FriendBaseInfoData> friends;
};

struct Vy_GetBranchListResponse {
  quint64 userId = 0;
  QList<quint64> branchIds;  // server order; may repeat an id that branches holds once
  QMap<quint64, BranchDetailInfo> branches;
};

struct Vy_GetFriendBaseInfoListRequest {
  int type = 0;
  int questionType = 0;
  QString verifyMsg;
  quint64 userId = 0;
  QList<quint64> friendIds;
};

struct Vy_GetFriendBaseInfoListResponse {
  quint64 userId = 0;
  QList<Vy_FriendBaseInfoData> friends;
};

struct Vy_AddFriendRequest {
  quint64 userId = 0;
  quint64 friendId = 0;
};

struct Vy_AddFriendResponse {
  quint16 verifyType = 0;
  quint16 questionType = 0;
};

struct Vy_AddFriendNotify {
  quint64 userId = 0;
  quint64 friendId = 0;
  quint16 code = 0;
  QString msg;
};

struct Vy_AddFriendConfirmRequest {
  quint64 userId = 0;
  quint64 friendId = 0;
  quint16 code = 0;  // 1 accepts
  QString msg;
};

struct Vy_FriendVerificationRequest {
  quint64 userId = 0;
  Vy_FriendBaseInfoData friendInfo;
  int verifyType = 0;
  int questionType = 0;
  QString verifyMsg;
};

struct Vy_FriendVerificationResponse {
  quint64 userId = 0;
  quint64 friendId = 0;
  quint16 isAllow = 0;
  QString reason;
};

struct Vy_FriendVerificationNotify {
  quint64 userId = 0;
  quint64 friendId = 0;
  int type = 0;
  int questionType = 0;
  QString verifyMsg;
};

struct Vy_DeleteFrientRequest {
  quint64 userId = 0;
  quint64 friendId = 0;
};

struct Vy_DeleteFrientNotify {
  quint64 userId = 0;
  quint64 friendId = 0;
};

struct Vy_UpdateFriendRemarkRequest {
  quint64 userId = 0;
  quint64 friendId = 0;
  QString remark;
};

struct Vy_SetFriendSettingRequest {
  quint64 userId = 0;
  quint16 verifyType = 0;
  quint16 questionType = 0;
  QString answer;
};

struct Vy_GetFriendSettingRequest {
  quint64 userId = 0;
};

struct Vy_GetFriendSettingResponse {
  int code = 0;
  quint16 verifyType = 0;
  quint16 questionType = 0;
  QString answer;
  QString msg;
};

struct Vy_UpdateOnlineStateRequest {
  quint64 userId = 0;
  int terminalType = 0;
  quint16 onlineState = 0;
};

struct Vy_GetUserOnlineStateRequest {
  QList<quint64> userIds;
  int type = 0;  // 0 the friend list, 1 a group member, 2 a room user
};

struct Vy_UserOnlineStateInfo {
  quint64 userId = 0;
  int onlineState = 0;
  QString mtsIp;
  int mtsPort = 0;
  quint8 hasCamera = 0;
  int terminalType = 0;
};

struct Vy_GetUserOnlineStateResponse {
  QList<Vy_UserOnlineStateInfo> states;
};

struct Vy_FriendStateInfo {
  quint64 userId = 0;
  int terminalType = 0;
  quint16 onlineState = 0;
  QString mtsIp;
  int mtsPort = 0;
};

struct Vy_SendMsgRequest {
  quint64 fromUserId = 0;
  quint64 toUserId = 0;
  QString mtsIp;
  int mtsPort = 0;
  int msgType = 0;
  QString content;
  int duration = 0;
};

struct Vy_RecvMsgData {
  quint64 fromUserId = 0;
  quint64 toUserId = 0;
  QString time;  // "yyyy-MM-dd hh:mm:ss", local time
  int msgType = 0;
  QString content;
  int duration = 0;
  // The time as the server stamped it, in seconds since the epoch: the text alone is one hour off
  // in the hour the clocks go back. Negative where a record holds the text alone.
  qint64 seconds = -1;
};

struct Vy_HistoryMessageCountRequest {
  quint64 toUserId = 0;
  QList<quint64> fromUserIds;
};

struct HistoryCountItem {
  quint64 fromUserId = 0;
  int count = 0;
};

struct Vy_HistoryMessageCountResponse {
  quint64 toUserId = 0;
  int beginTime = 0;
  int timeLength = 0;
  QList<HistoryCountItem> counts;
};

struct Vy_HistoryMessageRequest {
  quint64 fromUserId = 0;
  quint64 toUserId = 0;
  int beginTime = 0;
  int timeLength = 0;
  int messageCount = 0;
};

struct Vy_HistoryMessageResponse {
  quint64 fromUserId = 0;
  quint64 toUserId = 0;
  int currentTime = 0;
  int totalCount = 0;
  int index = 0;
  QList<Vy_RecvMsgData> messages;
};

// Codes of requests that failed without an answer of the server (the hubs' sig_requestFailed,
// and nResult of a sign-in that ended so), or whose answer left out what they asked for.
enum RequestFailureCode : int {
  kRequestTimedOut = 408,      // no answer in time
  kRequestNotSent = 503,       // the request never reached the server
  kRequestRefused = 400,       // the agent refused the request before sending it (spareCode says why)
  kRequestUserNotFound = 404,  // the server's answer left the user asked for out
};
// spareCode of a Vy_ChatResult: a failure the agent reports itself, beside the server's code.
enum SpareCode : int {
  kSpareNoPendingRequest = 1,  // the answer matched no request waiting for it
  kSpareSendFailed = 2,        // an upload or a conversion before the send failed; nothing was sent
  kSpareTextTooLong = 3,       // a text does not fit its field; nothing was cut or sent
};
// Codes of sign-ins that ended before the server could answer (nResult of LoginResponseData).
enum LoginFailureCode : int {
  kLoginInputRefused = 400,  // the account or the server's host does not fit the request
  kLoginLookupFailed = 502,  // the sign-in server's address could not be obtained
};

struct LoginResponseData {
  int nResult = 0;  // 0 = success
  quint64 nUserId = 0;
  quint64 nVyNum = 0;  // account numbers go beyond 32 bits
  QString strNickName;
  int nAvatarId = 0;
  QString strAvatar;
  QString strToken;
  QString strResultMsg;
  int nCseq = 0;  // the sequence number of the sign-in request it answers
};

struct Result_ResData {
  int nResult = 0;
  QString strResultMsg;
  int nCseq = 0;
};

struct KickUserOfflineData {
  quint16 nResult = 0;
  QString strResultMsg;
  QString strIp;
  int nPort = 0;
};

Q_DECLARE_METATYPE(Vy_ChatResult)
Q_DECLARE_METATYPE(Vy_AddBranchRequest)
Q_DECLARE_METATYPE(Vy_AddBranchResponse)
Q_DECLARE_METATYPE(Vy_DeleteBranchRequest)
Q_DECLARE_METATYPE(Vy_UpdateBranchNameRequest)
Q_DECLARE_METATYPE(Vy_ChangeBranchRequest)
Q_DECLARE_METATYPE(Vy_GetBranchListRequest)
Q_DECLARE_METATYPE(Vy_GetBranchListResponse)
Q_DECLARE_METATYPE(Vy_FriendBaseInfoData)
Q_DECLARE_METATYPE(Vy_GetFriendBaseInfoListRequest)
Q_DECLARE_METATYPE(Vy_GetFriendBaseInfoListResponse)
Q_DECLARE_METATYPE(Vy_AddFriendRequest)
Q_DECLARE_METATYPE(Vy_AddFriendResponse)
Q_DECLARE_METATYPE(Vy_AddFriendNotify)
Q_DECLARE_METATYPE(Vy_AddFriendConfirmRequest)
Q_DECLARE_METATYPE(Vy_FriendVerificationRequest)
Q_DECLARE_METATYPE(Vy_FriendVerificationResponse)
Q_DECLARE_METATYPE(Vy_FriendVerificationNotify)
Q_DECLARE_METATYPE(Vy_DeleteFrientRequest)
Q_DECLARE_METATYPE(Vy_DeleteFrientNotify)
Q_DECLARE_METATYPE(Vy_UpdateFriendRemarkRequest)
Q_DECLARE_METATYPE(Vy_SetFriendSettingRequest)
Q_DECLARE_METATYPE(Vy_GetFriendSettingRequest)
Q_DECLARE_METATYPE(Vy_GetFriendSettingResponse)
Q_DECLARE_METATYPE(Vy_UpdateOnlineStateRequest)
Q_DECLARE_METATYPE(Vy_GetUserOnlineStateRequest)
Q_DECLARE_METATYPE(Vy_UserOnlineStateInfo)
Q_DECLARE_METATYPE(Vy_GetUserOnlineStateResponse)
Q_DECLARE_METATYPE(Vy_FriendStateInfo)
Q_DECLARE_METATYPE(Vy_SendMsgRequest)
Q_DECLARE_METATYPE(Vy_RecvMsgData)
Q_DECLARE_METATYPE(Vy_HistoryMessageCountRequest)
Q_DECLARE_METATYPE(Vy_HistoryMessageCountResponse)
Q_DECLARE_METATYPE(Vy_HistoryMessageRequest)
Q_DECLARE_METATYPE(Vy_HistoryMessageResponse)
Q_DECLARE_METATYPE(LoginResponseData)
Q_DECLARE_METATYPE(Result_ResData)
Q_DECLARE_METATYPE(KickUserOfflineData)
