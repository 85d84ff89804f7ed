// The live room. Lives on the agent thread: its request functions are signals queued to its
// own slots there; answers and pushes of the room server arrive as queued signals of the room
// hubs; results leave as its own signals, queued to the views.
//
// It enters a room (black-list pages, the enter request, the user's own record, the room's
// message groups and ten follow-up requests), keeps the current room's data (channel, anchor,
// permissions, write limit, hearts, pending settings), hands the microphone-queue state to a
// microphone agent, follows the room's pushes, sends the user's actions and red packets, and
// leaves. The getters and a few requests (red packets, hasAuthority) run on their caller's
// thread under the room-data lock.
//
// The microphone agent of a room in microphone-queue mode lives on the media thread (the
// process's agent; an agent of a test keeps it on its own thread or the one given), where every
// media request, retry and device list is made, so that none holds this agent's thread: what
// this agent hands it (commands, the room's close, the device lists the views ask for) is
// queued there. Each new microphone state replaces it (the old one is retired before anything
// reaches the new one, and deleted later). The media connection flag is what the microphone
// agents report: the next agent connects only when it is clear, judged on the media thread, and
// leaving a room clears it there once the room's media is closed.
#pragma once

#include "dorvant/export.h"
#include "dorvant/records/mic_mode_types.h"
#include "dorvant/records/room_requests.h"
#include "service_records/room_datas_def.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class AudienceBridge;
class AudienceHost;
class HttpResSender;
class KorvoCommonHolder;
class MicAgentInbox;
class MicModeAgent;
class MicModelStatus;
class MicRoomPort;
struct MicAgentParts;
struct MediaDeviceLists;
class QThread;
class RoomMicModeSigSender;
class RoomHttp;
class RoomRequestRegistry;
class RoomSigSender;
class UserInfoAgent;

// Where the room agent reaches the service and the current user; null ones are today's.
struct RoomAgentCollaborators {
  KorvoCommonHolder* korvo = nullptr;
  RoomHttp* http = nullptr;  // the requests to the service's HTTP API
  HttpResSender* httpReplies = nullptr;
  RoomSigSender* hub = nullptr;
  RoomMicModeSigSender* micHub = nullptr;
  RoomRequestRegistry* registry = nullptr;
  UserInfoAgent* users = nullptr;             // null: the facade's
  const MediaDeviceLists* devices = nullptr;  // null: the media engine's
  MicModelStatus* micState = nullptr;         // the microphone state; null: the process's
  // What its microphone agents are made of (the hub, state and room are this agent's); null:
  // the process's media.
  const MicAgentParts* micParts = nullptr;
  // Where its microphone agents live and its device lists are read; null: the media thread for
  // the process's agent, the agent's own thread for one given a home.
  QThread* micHome = nullptr;
};

class DORVANT_EXPORT RoomAgent : public QObject {
  Q_OBJECT
 public:
  // How many black-list entries one page asks for.
  static constexpr int kBlackListPageSize = 200;

  // home: the thread the agent lives on; null for the agent thread. The collaborators must
  // outlive the agent.
  explicit RoomAgent(RoomAgentCollaborators collaborators = RoomAgentCollaborators(), QThread* home = nullptr);
  ~RoomAgent() override;

  // --- Any thread, under the room-data lock ---------------------------------------------
  void getCurrentChannelInfo(CHANNEL_INFO& out) const;
  void getCurrentAnchorInfo(ANCHOR_INFO& out) const;
  void setCurrentAnchorInfo(const ANCHOR_INFO& info);
  void getNoticeAnchorList(QList<qint64>& out) const;
  void setNoticeAnchorList(const QList<qint64>& anchors);
  void getGlobalGiftConfigMap(QMap<int, QString>& out) const;
  int getCurrentChnlLimit() const;
  int getSentHeart() const;
  // Hearts given in the room; the amusement and heart answers set it.
  void setSentHeart(int hearts);
  bool hasRecvHeartRes() const;
  bool isInRoom() const;
  bool hasAuthority(AuthorityGradeClass gradeClass, int level, int function) const;
  bool getAudienceInfo(SHOW_USER_INFO& out, quint64 userId) const;
  void getAudiences(QMap<quint64, SHOW_USER_INFO>& out) const;
  // The microphone queue, kept by the microphone state (which emits what is stored).
  void getMicUserList(MicUserList& out) const;
  void setMicUserList(const MicUserList& list);
  void getGUID(QString& out) const;
  void setOnLineUserRearLightIcon(SHOW_USER_INFO& user) const;

  // --- Any thread -------------------------------------------------------------------------
  // Runs step on the microphone agents' thread once what was queued to this agent so far, and
  // then there, has run: a window taken back (saveHostWnd(nullptr) and the like) is out of the
  // media side's hands by then, and a room left has had its media closed, so that whoever
  // handed the window in may let it go.
  void afterMediaSide(std::function<void()> step);

  // Interest in a message group (1 a room, 3 an anchor's live notices). The removal is
  // registered as a request, the registration is not.
  void SendMsg_RegisterInterestGroupIdRequest(quint64 userId, uint count, GroupType groupType, quint64 groupId);
  void SendMsg_UnRegisterInterestGroupIdRequest(qint64 userId, int count, GroupType groupType, qint64 groupId);

  // Red packets, sent on the caller's thread; each returns the request's sequence number.
  int sendRedPacket(SendRedPackInfo info);
  int openRedPacket(OpenRedPackInfo info);
  int grabRedPacket(GrabRedPackInfo info);
  int getRPLuckyList(GetRPLuckyListInfo info);
  int getRedPackListInfo(GetRedPackListInfo info);

  // The media connection as the microphone agent reports it: true after a successful server
  // connect, false after a failed one and when the room is left.
  void setConnectFlag(bool connected);
  void getConnectFlag(bool& out) const;

  // The microphone agent of the current room, or null (for tests, read on this agent's thread;
  // the microphone agent is used on its own).
  MicModeAgent* micModeAgent() const { return micAgent_; }
  // The audience feeder, on the transcoding thread (for tests that tick it by hand).
  AudienceBridge* audienceFeeder() const { return audience_; }

 signals:
  // --- Requests (any thread; the return value carries nothing) ------------------------
  // The user heads into a room (she asked to open one): the media engine starts loading, so
  // that the room's window and signalling overlap the load. Entering does it too.
  void headForRoom();
  bool enterChannel(quint64 nChannelId);
  // Reads the channel's black list as entering would, without touching the current room, and
  // answers with sig_channelChecked: a room the user is in is kept until another is known to
  // take her.
  bool checkChannel(quint64 nChannelId);
  bool getChannelInfo(quint64 nChanlID, quint64 UserID);  // reaches no slot
  bool sendFlower(int nFlowerCount);
  bool sendHeart();
  bool getGiftConfig();
  bool sendGift(QString gift_id, int count, int payType);
  bool getQueryAccountBalance();
  bool getChannelNotice(quint64 nUserId, quint64 nChannelId);
  bool setChannelNotice(quint64 nUserId, quint64 nChannelId, QString strChannelNotice);
  bool getVipList(quint64 nChannelId);
  bool getSupportTeams();
  bool getExpendTopUser();
  bool setKickChannelUser(qint64 user_id, int duration, QString reason);
  bool getChannelManager();
  bool setChannelManageUserInfo(quint64 nUserId, int level, int gender, int eVip, int action);
  bool setExitChannel(quint64 operator_uid, quint64 channel_id, quint64 by_operator_uid, uint close_type);
  bool goBackToHall();
  bool getShowChannelInfo(int channel_id);
  bool setShowChannelInfo(int channel_id, QString strJson);
  bool getUserInfo();
  bool getAnchorInfo();
  bool getChannelUnionList(qint64 user_id);
  bool setUserQuitUnion(quint64 ChannelID);
  bool getChannelLimitUserList();
  bool setChannelLimitUser(qint64 uid, qint64 operator_type, qint64 operator_opt);
  bool getChannelWriteLimit(quint64 user_id, quint64 channel_id);
  bool setChannelWriteLimit(quint64 user_id, quint64 channel_id, qint64 limitType);
  bool shoutTrumpet(QString content);
  bool getOnlineUserInfo(int nIndex);
  bool getOnlineRebotInfo(int nIndex);
  bool getCarConfig();
  bool sig_getSendRedPacketConfig();
  bool sig_sendRedPacketInfo(SendRedPackInfo info);      // reaches no slot: use sendRedPacket
  bool sig_grabRedPacketInfo(GrabRedPackInfo info);      // reaches no slot: use grabRedPacket
  bool sig_openRedPacketInfo(OpenRedPackInfo info);      // reaches no slot: use openRedPacket
  bool sig_getRPLuckyListInfo(GetRPLuckyListInfo info);  // reaches no slot: use getRPLuckyList
  bool sig_getRedPackListInfo(GetRedPackListInfo info);  // reaches no slot: use getRedPackListInfo
  bool setBroadcast(SetBroadcastRequest broadcast_info);
  bool sendSetLiveNotifyMe(quint64 channelid, quint64 nchorid, int nState);
  bool sendNotifyLiveStartRequest(quint64 channel_id, quint64 anchor_id);
  bool getControlGlobal(GetControlGlobalRequest request);
  bool setChannelBlackList(SetChannelBlackListRequest request);
  bool sig_getVideoDeviceStringList();
  bool sig_getAudioDeviceStringList();
  bool sig_getAudioSpeakerDevicStringList();
  bool sig_getMicStateInfo(quint64 userId, quint64 channelId);
  bool sendControlMicQueueRequest(MicControlType_e type, int action);
  bool sendControlMicMenuRequest(ControlMicMenuAction action, quint64 nUserID);
  bool sendFreeVoiceRequest(FreeVoiceAction type);
  bool sendGetMicUserListRequest();
  bool sendGetFreeVoiceUserListRequest();
  bool sendSetAnchorHeartBeat(quint64 nStart, quint64 nTimeLen);
  bool clickPreview(bool preview);
  bool openAudio();
  bool closeAudio();
  bool clickAcceptLinkMic(bool accept);
  bool showReportDlg();
  bool reportHost(quint64 nUserID, QString strFilePath, int nType, int nFlag);
  bool recordMP4(bool bStartRecord, QString strFilePath);
  bool networkBreaks();
  bool mediaNetbroken(bool broken);
  bool manualReOpenMedia();
  bool setVolume(int nValue);
  bool setMicVolume(int nValue);
  bool saveAduioInfo(AUDIO_INFO audionInfo);
  bool saveMediaInfo(MEDIA_INFO mediaInfo);
  bool saveHostWnd(void* window);
  bool saveLinkerWnd(void* window);
  bool saveGroupChatWnd(void* window);
  bool saveMicVolumeWnd(void* window);

  // --- Results and notices --------------------------------------------------------------
  void sig_updateVest(CHANNEL_INFO channelInfo, int vest);
  void sig_enterChannle(quint64 nchannelId);
  void sig_enterChannelSucced(qint64 nChannelId);
  void sig_gotAnchorInfo();
  void sig_onGetAudiences(int nChannelId);
  void sig_onSetAmusementTaskHeart(QVariant v_res, int cseq, int err_no, QString err_msg);
  void sig_onReciveGift(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetGift(QString strJson, int cseq, int err_no, QString err_msg);
  void sig_onQueryAccountBalance(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifyReciveGift(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyGiftContinueEnd(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyClickHeart(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySendFlower(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetChannelBaseInfo(QVariant res, int err_no, QString err_msg);
  void sig_onGetChannelNotice(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetChannelNotice(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetVipUsers(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifySetNoble(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyRenewNoble(QVariant res, int err_no, QString err_msg);
  void sig_onGetSupportTeams(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifySupportingTeam(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyChangeSupportingTeam(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyExpendTopUserChange(QVariant res, int err_no, QString err_msg);
  void sig_onGetExpendTopUser(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifySetChannelWriteLimit(quint64 admin_id, quint64 limitType);
  void sig_onNotifyChannelWriteLimitTip(QString strAdminName, quint64 limitType);
  void sig_channelWriteLimit(int nLimit);
  void sig_onKickChannelUser(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifyKickChannelUser(QVariant res, int err_no, QString err_msg);
  void sig_onGetChannelManager(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifyChannelManageUserInfo(QVariant res, int err_no, QString err_msg);
  void sig_onGetChannelLimitUserList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onExitChannel(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetChannelInfo(ChannelInfoAndSet channelInfoAndSet);
  void sig_onGetAnchorInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifySetAnchorInfo(QVariant res, int err_no, QString err_msg);
  void sig_onSetChannelLimitUser(quint64 userId, int operatorType, int operatorOper);
  void sig_onNotifySetChannelLimitUser(quint64 userId, quint64 operatorId, int operatorType, int operatorOper);
  void sig_onRejectWordMsg(quint64 nUserId);
  void sig_onRejectVoiceMsg(quint64 nUserId);
  void sig_onAllowWordMsg(quint64 nUserId);
  void sig_onAllowVoiceMsg(quint64 nUserId);
  void sig_onShoutTrumpet(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifyShoutTrumpet(QVariant res, int err_no, QString err_msg);
  void sig_onGetOnlineUserInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetOnlineRebotInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifyOnlineUserCount(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyExitChannel(QVariant res, int err_no, QString err_msg);
  void sig_onNotifySetUserInfo(QVariant res, int err_no, QString err_msg);
  void sig_onGetCarConfig(QString res, int cseq, int err_no, QString err_msg);
  void sig_onNotifyUpdateCarConfig(QVariant res, int err_no, QString err_msg);
  void sig_onGetSendRedPacketConfig(QString res, int cseq, int err_no, QString err_msg);
  void sig_SendRedPackResponse(int nErrCode);
  void sig_SendRedPackNotify(QVariant res);
  void sig_SendRedPackAllChannelNotify(QVariant res);
  void sig_GrabRedPackResponse(QVariant res);
  void sig_OpenRedPackResponse(QVariant res);
  void sig_GetRPLuckyListResponse(QVariant res);
  void sig_GetRedPacketListResponse(QVariant res);
  void sig_OpenRedPackNotify(QVariant res);
  void sig_onSetChannelBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifySetChannelBlackUser(QVariant res, int err_no, QString err_msg);
  void sig_onGetUserBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetUserBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onSetLiveNotifyMe(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifySubscribeLiveCount(QVariant res, int err_no, QString err_msg);
  void sig_onLiveStart(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifyLiveStarted(QVariant res, int err_no, QString err_msg);
  void sig_OnGetAmusementTask(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onGetIntimate(QVariant res, int cseq, int err_no, QString err_msg);
  void sig_onNotifyFrozenChannel(QVariant res, int err_no, QString err_msg);
  void sig_onNotifyFrozenUser(QVariant res, int err_no, QString err_msg);
  void sig_onSetAmusementTaskFlower(QVariant v_res, int cseq, int err_no, QString err_msg);
  void sig_getShareLive(QString url);
  void sig_forbidEnterRoom(ForbidReason reason);
  void sig_enterRoomResponse(quint64 channel_id, quint64 user_id, quint64 current_time, ushort result);
  void sig_updateCarNum(int nCount);
  void sig_resetMicListHostLevelPic(quint64 nUserID, int nchorLevel);
  void sig_nobleCome(int nobelPic, QString strNick);
  void sig_StopNobelAnimation();
  void sig_audienceEnter(quint64 nUserId);
  void sig_audienceModify(quint64 nUserId);
  void sig_updateCar();
  void sig_updateVipAudiences();
  void sig_updateShowActUserInfo(QVariant res);
  void sig_updateShowActAnchorInfo(QVariant res);
  void sig_updateAnchorFlowerTotalNum(qint64 nFlowerNum);
  void sig_updateHostRearLight();
  void sig_updateAdmins();
  void sig_AdminsModify(qint64 nUserId);
  void sig_carEntered(quint64 nKey);
  void sig_unNobleCome(QVariant res);
  void sig_nobleIncome(quint64 nUserId);
  void sig_ownNobleIncome(QVariant res);
  void sig_audienceLeave(quint64 nUserId);
  void sig_carLeave(quint64 nCarId);
  void sig_audienceEnterPub(QString strUserNickName, qint64 nNumber);
  void sig_audienceLeavePub(QString struserName, qint64 nVynumber);
  void sig_removeAdmin(quint64 nUserId);
  void sig_supportLeave(quint64 nUserId);
  void sig_updateVipBox(QVariant res);
  void sig_updateHaveCarAudiences(QVariant res);
  void sig_updateAdmins(QVariant res);
  void sig_hideAnchor();
  void sig_showPublicWeskitTip(QString strUserName, QString strAdminName, int oldIdent, int newIdent);
  void sig_showPublicKickUserTip(QString strUserName, QString strAdminName, QString strChannelName, QString strReason);
  void sig_showPublicBlackUserTip(QString strUserName, QString strAdminName, QString strChannelName, QString strReason);
  void sig_closeShowOpenHall();
  void sig_tipContent(QString strContent);
  // The answer to checkChannel: an empty refusal lets the user in, any other is the text that
  // tells her why not.
  void sig_channelChecked(quint64 channelId, QString refusal);
  void sig_updateHeartCount(int heartNum);
  // The user's own flower request went out with this number and this many flowers; its answer
  // (sig_onSetAmusementTaskFlower) comes after.
  void sig_flowerSent(int cseq, int count);
  void sig_exitChannel();
  void sig_updateVideoBackPics(QVariant v_res);
  void sig_goBackToHall();
  void sig_onConnectHandler(int error, QString errorDesc, QString addr);

  // --- Microphone and devices -------------------------------------------------------------
  void sig_setMiclistDataForUI(MicUserList micuserlist);
  void sig_setUIRobMicBtn(QueueMicModeAction action, QString text, bool enabled, bool visible);
  void sig_setUIRobMicBtnBefor(bool enabled);
  void sig_setUIControlMicBtn(ControlMicModeAction action, QString text, bool enabled, bool visible);
  void sig_setUIControlMicBtnBefor(bool enabled);
  void sig_setUIForbidMicBtn(ForbidMicModeAction action, QString text, bool enabled, bool visible);
  void sig_setUIForbidMicBtnBefor(bool enabled);
  void sig_changeMode(ChooseMicModeAction mode);
  void sig_setUIHideMicTimeLabel(bool hide, bool anchor, quint64 seconds);
  void sig_setUIShowLinderWnd(bool show);
  void sig_setUIChangePlayStack(PlayStack stack, bool dispPanel);
  void sig_setUIRecord(bool recording);
  void sig_setUIShowReport();
  void sig_setUIPlayerControl(bool a, bool b, QString first, bool c, QString second);
  void sig_setUIPlayerTools(UserRole role, bool show);
  void sig_setUIVoiceBtn(bool enabled, QString text);
  void sig_setUIAddMicTime();
  void sig_MediaNetBroken(bool broken);
  void sig_setUIAskAgreeLinkMic(QString text);
  void sig_setCurUserRole(UserRole role);
  void sig_showPromptBox(QString text);
  void sig_setVideoDeviceStringList(QStringList names);
  void sig_setAudioDeviceStringList(QStringList names);
  void sig_setAudioSpeakerDeviceStringList(QStringList names);

 private slots:
  // Entering and leaving.
  void slot_headForRoom();
  void slot_enterChannel(quint64 channelId);
  void slot_checkChannel(quint64 channelId);
  void slot_onGetChannelBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onEnterChannel(QVariant res, int cseq, int err_no, QString err_msg);
  int slot_getUserInfo();
  void slot_onGetUserInfo(QVariant res, int cseq, int err_no, QString err_msg);
  int slot_getMicStateInfo(quint64 userId, quint64 channelId);
  void slot_onGetMicStateInfo(QVariant res, int cseq, int err_no, QString err_msg);
  int slot_setExitChannel(quint64 operator_uid, quint64 channel_id, quint64 by_operator_uid, uint close_type);
  void slot_onExitChannel(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_goBackToHall();
  void slot_requestFailed(int cmd, int cseq, int code);

  // Room information and permissions.
  int slot_getShowChannelInfo(int channel_id);
  void slot_onGetChannelInfo(QVariant res, int cseq, int err_no, QString err_msg);
  int slot_GetControlGlobal(const GetControlGlobalRequest& request);
  void slot_onGetControlGlobal(QString strJson, int cseq, int err_no, QString err_msg);

  // Queries and their answers.
  int slot_getAmusementTask(quint64 userId);
  int slot_getAnchorInfo();
  int slot_getCarConfig();
  int slot_getChannelLimitUserList();
  int slot_getChannelManager();
  int slot_getChannelNotice(quint64 nUserId, quint64 nChannelId);
  int slot_getChannelUnionList(qint64 user_id);
  int slot_getChannelWriteLimit(quint64 user_id, quint64 channel_id);
  int slot_getExpendTopUser();
  int slot_getGiftConfig();
  int slot_getOnlineUserInfo(int nIndex);
  int slot_getOnlineRebotInfo(int nIndex);
  int slot_getQueryAccountBalance();
  int slot_getSupportTeams();
  int slot_getUserBlackList(const GetUserBlackListRequest& request);
  int slot_getVipList(quint64 nChannelId);
  int slot_GetIntimate(const GetIntimateRequest& request);
  int slot_NotifyLiveStart(quint64 channel_id, quint64 anchor_id);
  int slot_getSendRedPacketConfig();
  void slot_onGetAmusementTask(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onGetAnchorInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onGetChannelUnionList(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onGetChannelWriteLimit(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onGetIntimate(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onGetUserBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onLiveStart(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onKickChannelUser(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onGetLiveNoticeList(QList<qint64> anchorList);
  void slot_onGetglobalGiftConfig(QMap<int, QString> giftMap);

  // Pushes.
  void slot_onNotifyAnchorMicStarted(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySetAnchorInfo(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyChangeGift(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyFrozenChannel(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyFrozenUser(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySubscribeLiveCount(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyKickChannelUser(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySetChannelBlackUser(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyLiveStarted(QVariant res, int err_no, QString err_msg);
  void slot_onNotifyQuitUnionChannel(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySetChannelInfo(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySetChannelLimitUser(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySetChannelManager(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySetChannelWriteLimit(QVariant res, int err_no, QString err_msg);
  void slot_onNotifySetControlGlobal(QString strJson, int err_no, QString err_msg);
  void slot_onNotifySetUserInfo(QVariant res, int err_no, QString err_msg);

  // Settings answers.
  void slot_onSetAmusementTaskHeart(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onSetChannelBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onSetChannelInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onSetChannelLimitUser(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onSetChannelManageUserInfo(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onSetChannelWriteLimit(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onSetLiveNotifyMe(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onSetUserBlackList(QVariant res, int cseq, int err_no, QString err_msg);
  void slot_onUserQuitUnion(QVariant res, int cseq, int err_no, QString err_msg);

  // User actions.
  int slot_sendGift(QString gift_id, int count, int payType);
  int slot_sendFlower(int nFlowerCount);
  int slot_sendHeart();
  // The microphone requests of the views, after what the microphone agent still does.
  void slot_sendControlMicMenuRequest(ControlMicMenuAction action, qulonglong nUserID);
  void slot_sendControlMicQueueRequest(MicControlType_e type, int action);
  void slot_sendFreeVoiceRequest(FreeVoiceAction type);
  void slot_sendGetFreeVoiceUserListRequest();
  void slot_sendGetMicUserListRequest();
  void slot_sendSetAnchorHeartBeat(qulonglong nStart, qulonglong nTimeLen);
  int slot_setBroadcast(SetBroadcastRequest broadcast_info);
  int slot_setChannelBlackList(SetChannelBlackListRequest request);
  int slot_setUserBlackList(SetUserBlackListRequest request);
  int slot_setKickChannelUser(qlonglong user_id, int duration, QString reason);
  int slot_setChannelLimitUser(qlonglong uid, qlonglong operator_type, qlonglong operator_opt);
  int slot_setChannelManageUserInfo(qulonglong nUserId, int level, int gender, int eVip, int action);
  int slot_setChannelNotice(qulonglong nUserId, qulonglong nChannelId, QString strChannelNotice);
  int slot_setChannelWriteLimit(qulonglong user_id, qulonglong channel_id, qlonglong limitType);
  int slot_setShowChannelInfo(int channel_id, QString strJson);
  int slot_setLiveNotifyMe(qulonglong chanelid, qulonglong nanchorid, int nState);
  int slot_setUserQuitUnion(qulonglong ChannelID);
  int slot_shoutTrumpet(QString content);

  // Forwarding to the microphone agent, media and devices.
  void slot_clickPreview(bool preview);
  void slot_openAudio();
  void slot_closeAudio();
  void slot_clickAcceptLinkMic(bool accept);
  void slot_showReportDlg();
  void slot_reportHost(qulonglong nUserID, QString strFilePath, int nType, int nFlag);
  void slot_recordMP4(bool bStartRecord, QString strFilePath);
  void slot_networkBreaks();
  void slot_mediaNetbrokenTest(bool broken);
  void slot_mediaNetbroken(bool broken);
  void slot_manualReOpenMedia();
  void slot_setVolume(int nValue);
  void slot_setMicVolume(int nValue);
  void slot_saveAduioInfo(AUDIO_INFO audionInfo);
  void slot_saveMediaInfo(MEDIA_INFO mediaInfo);
  void slot_resetRole();
  void slot_getVideoDeviceStringList();
  void slot_getAudioDeviceStringList();
  void slot_getAudioSpeakerDevicStringList();
  void slot_setUIChangePlayStack(PlayStack statck, bool bDispPanel);
  void slot_onConnectHandler(int error, QString errorDesc, QString addr);
  void slot_getAVServerInfoFail();
  // Reached by name only.
  void slot_changeMicMode(ChooseMicModeAction micMode);

  // Window handles, handed to each new microphone agent.
  void slot_saveHostWnd(void* window);
  void slot_saveLinkerWnd(void* window);
  void slot_saveGroupChatWnd(void* window);
  void slot_saveMicVolumeWnd(void* window);

 public slots:
  // The media server address of the login road's look-up.
  void slot_mediaServerInfo(QString host, int port);

 private:
  struct RoomData;
  friend class RoomAudienceHost;
  friend class RoomAgentMicPort;

  void connectRequests();
  void connectCallbacks();
  void connectMicrophoneHub();
  void connectAudience();

  // The current user and the current room, read under their locks.
  SHOW_USER_INFO currentUser() const;
  void storeCurrentUser(const SHOW_USER_INFO& user);
  quint64 currentChannelId() const;
  QString currentChannelName() const;
  quint64 currentAnchorId() const;
  // The device lists the views ask for.
  const MediaDeviceLists& deviceLists() const;
  // Registers cseq under kind and returns it.
  int registered(int kind, int cseq);

  void createGUID();
  // Closes the room's media on the microphone agent's thread (queued there), then clears the
  // media connection flag.
  void closeRoom(quint64 channelId);
  // Retires the microphone agent and makes a new one when mode is microphone-queue mode;
  // deleted at once when asked and on this thread, else later.
  void replaceMicAgent(int mode, bool deleteAtOnce);
  // Runs step on the microphone agents' thread: at once when it is this one, else queued.
  void onMicHome(std::function<void()> step);
  // Runs send on this thread after what is queued to the microphone agent now; at once when it
  // lives here or there is none (the inbox's way out for the views' requests).
  void afterMicAgent(std::function<void()> send);
  // The microphone requests, sent now (on this thread; the microphone agents' port calls them).
  void sendControlMicMenu(ControlMicMenuAction action, quint64 userId);
  void sendControlMicQueue(MicControlType_e type, int action);
  void sendFreeVoice(FreeVoiceAction type);
  void sendGetFreeVoiceUserList();
  void sendGetMicUserList();
  void sendAnchorHeartBeat(quint64 start, quint64 length);
  // The end of the process's media, on the media thread (agent_thread_mgr.h).
  void endRoomMedia(const std::function<void(const QString&)>& stage);
  int getChannelBlackList(qint64 userId, qint64 channelId, int pageIndex, int pageSize);
  int sendEnterChannelRequest(qint64 channelId, qint64 userId);
  void sendEnterChnlRequests();
  void failEntering();
  void onCheckedPage(const QVariant& res, int err_no);
  void endCheck(const QString& refusal);
  void resetRoomData();
  void applyChannelSettings(const ChannelInfoAndSet& info, quint64 channelId, bool fromAnswer, qint64 shortId);
  template <typename Anchor>
  void applyAnchorPush(const Anchor& anchor);
  bool analysisAudienceEnterAndModifyInfo(const QVariant& res, SHOW_USER_INFO& out) const;
  // The red-packet request bodies, on their caller's thread.
  int slot_sendRetPacketInfo(const SendRedPackInfo& info);
  int slot_openRedPacketInfo(const OpenRedPackInfo& info);
  int slot_grabRedPacketInfo(const GrabRedPackInfo& info);
  int slot_getRPLuckyListInfo(const GetRPLuckyListInfo& info);
  int slot_getRedPackListInfo(const GetRedPackListInfo& info);

  KorvoCommonHolder& korvo_;
  RoomHttp& http_;
  HttpResSender& httpReplies_;
  RoomSigSender& hub_;
  RoomMicModeSigSender& micHub_;
  // The microphone hub as the microphone agents hear it, and the holder of the views' requests
  // while the room's microphone state is asked.
  MicAgentInbox* const micInbox_;
  const MediaDeviceLists* const devices_;  // null: the media engine's, as the wrappers call it
  MicModelStatus& micState_;
  RoomRequestRegistry& registry_;
  UserInfoAgent* const users_;

  mutable QMutex dataMutex_;
  RoomData* const data_;
  AudienceHost* const audienceHost_;  // what the audience feeder reads of this agent
  AudienceBridge* const audience_;
  const MicAgentParts* const micParts_;
  MicRoomPort* const micPort_;  // the microphone agents' way back to this agent
  QThread* const micHome_;      // where the microphone agents live
  QObject* const micSide_;      // an object living there, for the steps handed to it
  MicModeAgent* micAgent_ = nullptr;
  bool mediaStarted_ = false;      // a microphone agent was made, so the engine runs
  bool loadsEngineAhead_ = false;  // the process's agent: its room enter loads the engine ahead
  bool networkBreaks_ = false;
  mutable QMutex guidMutex_;
  QString guid_;
  mutable QMutex mediaServerMutex_;
  QString mediaHost_;
  int mediaPort_ = 0;
  void* hostWnd_ = nullptr;
  void* linkerWnd_ = nullptr;
  void* groupChatWnd_ = nullptr;
  void* micVolumeWnd_ = nullptr;
  mutable QMutex connectMutex_;
  bool connected_ = false;
  // The sequence number of the entering road's outstanding black-list page, enter request or
  // user-in-room request.
  int enteringCseq_ = 0;
  // The black-list pages of a channel being checked (checkChannel), apart from the room's own.
  struct ChannelCheck {
    quint64 channelId = 0;
    int page = 0;
    int cseq = 0;
  } check_;
};
