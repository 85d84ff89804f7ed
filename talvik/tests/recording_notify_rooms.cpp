// RecordingNotify's slots of the room, link-mic and red-packet answers: the record as it came, with
// the result and the status of the answers that carry them.

#include "korvo/room_records.h"
#include "recording_copy.h"
#include "recording_notify.h"

// Turns the callbacks a host would receive into log entries that a test can read afterwards. The
// slots that carry a result and a status go through AddAnswer, which opens one entry with Add and
// fills in its record, values and texts; the live and link slots call Add themselves and set only
// the record. Nothing here looks inside a record or branches on the result, so failed answers are
// logged just like successful ones. RecordingSender stamps each frame with the size of calls(), so
// a slot should leave exactly one entry per callback, or the order a test sees between callbacks
// and frames would shift.
template <typename Record>
void RecordingNotify::AddAnswer(const char* slot, const Record& record, int cseq, int result, const char* status) {
  // The handle is kept in a local so that the three assignments below land in the one entry opened
  // here. A separate Add for each field would scatter a single callback over several entries.
  Recording call = Add(slot, cseq);
  // The length is that of the type deduced from the slot's argument, padding included. Two records
  // with equal fields can therefore still differ in their bytes unless both were zeroed before
  // being filled. A pointer member would count as its address, and entries laid out behind the
  // fixed part of a record would not be counted at all.
  call->record = vytest::Bytes(&record, sizeof record);
  // The braced list replaces the whole content, so the result stands alone: a result of -3 leaves
  // {-3}. It is stored for zero and non-zero results alike.
  call->values = {result};
  // A null status has to be replaced before it becomes a string, because building a std::string
  // from a null pointer is undefined. The entry then holds one empty text, so a test cannot tell a
  // null status from an empty one, while "denied" is kept as {"denied"}.
  call->texts = {status != nullptr ? status : ""};
}

// Record is deduced as EnterChannelResponse_s here, which fixes the number of bytes taken. A call
// with cseq 7, result 0 and a null status gives an entry named OnEnterChannel with cseq 7, the
// record's bytes, values {0} and texts {""}.
void RecordingNotify::OnEnterChannel(const EnterChannelResponse_s& record, int cseq, int result, const char* status) {
  // The name is a plain literal that the compiler does not check against the method. A slot copied
  // from another and left with the old literal would still build, and its callbacks would be
  // logged under the wrong name.
  AddAnswer("OnEnterChannel", record, cseq, result, status);
}

// cmd_resp is shared by several of the slots that answer a set command, so the record's bytes do
// not show which command was answered. The slot name in the entry is what separates them.
void RecordingNotify::OnSetChannelInfo(const cmd_resp& record, int cseq, int result, const char* status) {
  AddAnswer("OnSetChannelInfo", record, cseq, result, status);
}

void RecordingNotify::OnSetUserInfo(const cmd_resp& record, int cseq, int result, const char* status) {
  AddAnswer("OnSetUserInfo", record, cseq, result, status);
}

void RecordingNotify::OnSetChannelBlackList(const cmd_resp& record, int cseq, int result, const char* status) {
  // The order of the arguments matters: cseq and result are both int, so swapping them compiles
  // without complaint. With cseq 7 and result 0 swapped, the entry would carry cseq 0 and values
  // {7}.
  AddAnswer("OnSetChannelBlackList", record, cseq, result, status);
}

// Not every set command is answered with cmd_resp. This one has a record type of its own, and the
// template picks up its size without any change to AddAnswer.
void RecordingNotify::OnSetAmusementTaskFlower(const SetAmusementTaskFlowerResponse_s& record, int cseq, int result,
                                               const char* status) {
  AddAnswer("OnSetAmusementTaskFlower", record, cseq, result, status);
}

void RecordingNotify::OnGetChannelManager(const GetChannelManagerResponse_s& record, int cseq, int result,
                                          const char* status) {
  AddAnswer("OnGetChannelManager", record, cseq, result, status);
}

// The sequence number is signed here, while RecordingSender numbers its frames with uint32_t. A
// frame numbered 0x80000001 corresponds to a cseq of -2147483647, so compare the two after a cast
// to the same type.
void RecordingNotify::OnSetChannelNotice(const cmd_resp& record, int cseq, int result, const char* status) {
  AddAnswer("OnSetChannelNotice", record, cseq, result, status);
}

void RecordingNotify::OnGetUserBlackList(const GetUserBlackListResponse_s& record, int cseq, int result,
                                         const char* status) {
  AddAnswer("OnGetUserBlackList", record, cseq, result, status);
}

// The record delivered here is of a request type, although it arrives through a slot with a result
// and a status. It takes the same path as the answers, and the entry's bytes have the layout of
// SendSysBroadcastMsgRequest_s.
void RecordingNotify::OnNotifySysBroadcastMsg(const SendSysBroadcastMsgRequest_s& record, int cseq, int result,
                                              const char* status) {
  AddAnswer("OnNotifySysBroadcastMsg", record, cseq, result, status);
}

void RecordingNotify::OnSetLiveNotifyMe(const cmd_resp& record, int cseq, int result, const char* status) {
  AddAnswer("OnSetLiveNotifyMe", record, cseq, result, status);
}

void RecordingNotify::OnExitChannel(const ExitChannelResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnExitChannel", record, cseq, result, status);
}

void RecordingNotify::OnGetChannelInfo(const GetChannelInfoResponse_s& record, int cseq, int result,
                                       const char* status) {
  AddAnswer("OnGetChannelInfo", record, cseq, result, status);
}

void RecordingNotify::OnGetChannelBlackList(const GetChannelBlackListResponse_s& record, int cseq, int result,
                                            const char* status) {
  AddAnswer("OnGetChannelBlackList", record, cseq, result, status);
}

void RecordingNotify::OnGetAmusementTask(const GetAmusementTaskResponse_s& record, int cseq, int result,
                                         const char* status) {
  AddAnswer("OnGetAmusementTask", record, cseq, result, status);
}

void RecordingNotify::OnGetChannelNotice(const GetChannelNoticeResponse_s& record, int cseq, int result,
                                         const char* status) {
  AddAnswer("OnGetChannelNotice", record, cseq, result, status);
}

void RecordingNotify::OnGetMicStateInfo(const GetMicStateInfoResponse_s& record, int cseq, int result,
                                        const char* status) {
  AddAnswer("OnGetMicStateInfo", record, cseq, result, status);
}

void RecordingNotify::OnGetGift(const GetGiftResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnGetGift", record, cseq, result, status);
}

void RecordingNotify::OnGetSupportTeams(const GetSupportTeamsResponse_s& record, int cseq, int result,
                                        const char* status) {
  AddAnswer("OnGetSupportTeams", record, cseq, result, status);
}

void RecordingNotify::OnGetIntimate(const GetIntimateResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnGetIntimate", record, cseq, result, status);
}

void RecordingNotify::OnGetAnchorInfo(const GetAnchorInfoResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnGetAnchorInfo", record, cseq, result, status);
}

// The record is the bare UserInfo_s, not a response type named after the slot. A test that
// rebuilds the record from the entry's bytes must use the type in this signature.
void RecordingNotify::OnGetUserInfo(const UserInfo_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnGetUserInfo", record, cseq, result, status);
}

void RecordingNotify::OnSetChannelManageUserInfo(const cmd_resp& record, int cseq, int result, const char* status) {
  AddAnswer("OnSetChannelManageUserInfo", record, cseq, result, status);
}

// As with OnGetUserInfo, the slot's name does not give the record type: the bytes are those of one
// LevelControl_s.
void RecordingNotify::OnGetControlGlobal(const LevelControl_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnGetControlGlobal", record, cseq, result, status);
}

void RecordingNotify::OnGetExpendTopUser(const GetExpendTopUserResponse_s& record, int cseq, int result,
                                         const char* status) {
  AddAnswer("OnGetExpendTopUser", record, cseq, result, status);
}

void RecordingNotify::OnGetVisitRecord(const GetVisitRecordResponse_s& record, int cseq, int result,
                                       const char* status) {
  AddAnswer("OnGetVisitRecord", record, cseq, result, status);
}

void RecordingNotify::OnSetCollectionUserChannel(const cmd_resp& record, int cseq, int result, const char* status) {
  AddAnswer("OnSetCollectionUserChannel", record, cseq, result, status);
}

void RecordingNotify::OnSetAmusementTaskHeart(const SetAmusementTaskHeartResponse_s& record, int cseq, int result,
                                              const char* status) {
  AddAnswer("OnSetAmusementTaskHeart", record, cseq, result, status);
}

void RecordingNotify::OnGetChannelUnionList(const GetChannelUnionListResponse_s& record, int cseq, int result,
                                            const char* status) {
  AddAnswer("OnGetChannelUnionList", record, cseq, result, status);
}

void RecordingNotify::OnSetUserBlackList(const cmd_resp& record, int cseq, int result, const char* status) {
  AddAnswer("OnSetUserBlackList", record, cseq, result, status);
}

void RecordingNotify::OnGetCollectionUserChannel(const GetCollectionUserChannelResponse_s& record, int cseq, int result,
                                                 const char* status) {
  AddAnswer("OnGetCollectionUserChannel", record, cseq, result, status);
}

void RecordingNotify::OnGetOnlineUserInfo(const GetOnlineUserInfoResponse_s& record, int cseq, int result,
                                          const char* status) {
  AddAnswer("OnGetOnlineUserInfo", record, cseq, result, status);
}

// Takes the same record type as OnGetOnlineUserInfo, so equal contents give equal bytes in both
// entries. Only the literal passed below keeps robot answers apart from user answers, which makes
// it the part to watch when either slot is copied.
void RecordingNotify::OnGetOnlineRobotInfo(const GetOnlineUserInfoResponse_s& record, int cseq, int result,
                                           const char* status) {
  AddAnswer("OnGetOnlineRobotInfo", record, cseq, result, status);
}

void RecordingNotify::OnSendGift(const SendGiftResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnSendGift", record, cseq, result, status);
}

void RecordingNotify::OnControlMenuMic(const ControlMenuMicResponse_s& record, int cseq, int result,
                                       const char* status) {
  AddAnswer("OnControlMenuMic", record, cseq, result, status);
}

void RecordingNotify::OnGetMicUserList(const GetMicUserListResponse_s& record, int cseq, int result,
                                       const char* status) {
  AddAnswer("OnGetMicUserList", record, cseq, result, status);
}

void RecordingNotify::OnControlMicQueue(const ControlMicQueueResponse_s& record, int cseq, int result,
                                        const char* status) {
  AddAnswer("OnControlMicQueue", record, cseq, result, status);
}

void RecordingNotify::OnQueryAccountBalance(const QueryAccountBalanceResponse_s& record, int cseq, int result,
                                            const char* status) {
  AddAnswer("OnQueryAccountBalance", record, cseq, result, status);
}

void RecordingNotify::OnGetVipUsers(const GetVipUsersResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnGetVipUsers", record, cseq, result, status);
}

void RecordingNotify::OnGetCarConfig(const GetCarConfigResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnGetCarConfig", record, cseq, result, status);
}

void RecordingNotify::OnKickChannelUser(const KickChannelUserResponse_s& record, int cseq, int result,
                                        const char* status) {
  AddAnswer("OnKickChannelUser", record, cseq, result, status);
}

void RecordingNotify::OnSetBroadcast(const SetBroadcastResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnSetBroadcast", record, cseq, result, status);
}

void RecordingNotify::OnGetFreeVoiceUserList(const GetFreeVoiceUserListResponse_s& record, int cseq, int result,
                                             const char* status) {
  AddAnswer("OnGetFreeVoiceUserList", record, cseq, result, status);
}

void RecordingNotify::OnRequestFreeVoice(const RequestFreeVoiceResponse_s& record, int cseq, int result,
                                         const char* status) {
  AddAnswer("OnRequestFreeVoice", record, cseq, result, status);
}

void RecordingNotify::OnShoutTrumpet(const ShoutTrumpetResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnShoutTrumpet", record, cseq, result, status);
}

void RecordingNotify::OnNotifyLiveStart(const NotifyLiveStartResponse_s& record, int cseq, int result,
                                        const char* status) {
  AddAnswer("OnNotifyLiveStart", record, cseq, result, status);
}

void RecordingNotify::OnGetChannelLimitUserList(const GetChannelLimitUserListResponse_s& record, int cseq, int result,
                                                const char* status) {
  AddAnswer("OnGetChannelLimitUserList", record, cseq, result, status);
}

void RecordingNotify::OnSetChannelLimitUser(const SetChannelLimitUserResponse_s& record, int cseq, int result,
                                            const char* status) {
  AddAnswer("OnSetChannelLimitUser", record, cseq, result, status);
}

void RecordingNotify::OnGetChannelWriteLimit(const GetChannelWriteLimitResponse_s& record, int cseq, int result,
                                             const char* status) {
  AddAnswer("OnGetChannelWriteLimit", record, cseq, result, status);
}

void RecordingNotify::OnSetChannelWriteLimit(const SetChannelWriteLimitResponse_s& record, int cseq, int result,
                                             const char* status) {
  AddAnswer("OnSetChannelWriteLimit", record, cseq, result, status);
}

void RecordingNotify::OnGetGlobalGiftConf(const GetGlobalGiftConfResponse_s& record, int cseq, int result,
                                          const char* status) {
  AddAnswer("OnGetGlobalGiftConf", record, cseq, result, status);
}

void RecordingNotify::OnGetGlobalGiftInfo(const GetGlobalGiftInfoResponse_s& record, int cseq, int result,
                                          const char* status) {
  AddAnswer("OnGetGlobalGiftInfo", record, cseq, result, status);
}

void RecordingNotify::OnGetLevelControlVest(const GetLevelControlVestResponse_s& record, int cseq, int result,
                                            const char* status) {
  AddAnswer("OnGetLevelControlVest", record, cseq, result, status);
}

void RecordingNotify::OnGetLevelControlVip(const GetLevelControlVipResponse_s& record, int cseq, int result,
                                           const char* status) {
  AddAnswer("OnGetLevelControlVip", record, cseq, result, status);
}

void RecordingNotify::OnGetLevelControlNoble(const GetLevelControlNobleResponse_s& record, int cseq, int result,
                                             const char* status) {
  AddAnswer("OnGetLevelControlNoble", record, cseq, result, status);
}

void RecordingNotify::OnGetLevelControlAnchor(const GetLevelControlAnchorResponse_s& record, int cseq, int result,
                                              const char* status) {
  AddAnswer("OnGetLevelControlAnchor", record, cseq, result, status);
}

void RecordingNotify::OnGetLiveAnchorList(const GetLiveAnchorListResponse_s& record, int cseq, int result,
                                          const char* status) {
  AddAnswer("OnGetLiveAnchorList", record, cseq, result, status);
}

void RecordingNotify::OnUserQuitUnion(const UserQuitUnionResponse_s& record, int cseq, int result, const char* status) {
  AddAnswer("OnUserQuitUnion", record, cseq, result, status);
}

void RecordingNotify::OnGetRulesConfig(const GetRulesConfigResponse_t& record, int cseq, int result,
                                       const char* status) {
  AddAnswer("OnGetRulesConfig", record, cseq, result, status);
}

// Result_t is the record and is stored as bytes, while the separate result argument goes into
// values. The two are not compared or merged, so a test can check each by itself.
void RecordingNotify::OnSendRedPack(const Result_t& record, int cseq, int result, const char* status) {
  AddAnswer("OnSendRedPack", record, cseq, result, status);
}

void RecordingNotify::OnGrabRedPack(const GrabRedPackResponse_t& record, int cseq, int result, const char* status) {
  AddAnswer("OnGrabRedPack", record, cseq, result, status);
}

void RecordingNotify::OnOpenRedPack(const OpenRedPackResponse_t& record, int cseq, int result, const char* status) {
  AddAnswer("OnOpenRedPack", record, cseq, result, status);
}

// The logged name follows the slot, not the record type, which lacks the RedPack part. Tests have
// to look for OnGetRedPackLuckyList.
void RecordingNotify::OnGetRedPackLuckyList(const GetLuckyListResponse_t& record, int cseq, int result,
                                            const char* status) {
  AddAnswer("OnGetRedPackLuckyList", record, cseq, result, status);
}

void RecordingNotify::OnGetRedPackList(const GetRedPackListResponse_t& record, int cseq, int result,
                                       const char* status) {
  AddAnswer("OnGetRedPackList", record, cseq, result, status);
}

// From here on the slots take cseq first and carry neither result nor status, so AddAnswer does
// not fit them. Their names begin with a lower-case "on", and the literals keep that spelling, so
// an exact search for "OnStartLive" finds nothing.
void RecordingNotify::onStartLive(int cseq, const StartLiveResp& record) {
  // Only the record is assigned, so values and texts stay as Add left them. A test must not expect
  // a result at the front of values, as it can for the slots that use AddAnswer.
  Add("onStartLive", cseq)->record = vytest::Bytes(&record, sizeof record);
}

void RecordingNotify::onStopLive(int cseq, const StopLiveResp& record) {
  Add("onStopLive", cseq)->record = vytest::Bytes(&record, sizeof record);
}

// Each link slot has its own record type, and sizeof is applied to the parameter itself, so
// changing the type in the signature also changes the number of bytes taken.
void RecordingNotify::onLinkUser(int cseq, const LinkUserResp& record) {
  Add("onLinkUser", cseq)->record = vytest::Bytes(&record, sizeof record);
}

void RecordingNotify::onLinkAnchor(int cseq, const LinkAnchorResp& record) {
  Add("onLinkAnchor", cseq)->record = vytest::Bytes(&record, sizeof record);
}

void RecordingNotify::onRejectLink(int cseq, const RejectLinkResp& record) {
  Add("onRejectLink", cseq)->record = vytest::Bytes(&record, sizeof record);
}

// Accepting and rejecting are logged as separate entries under separate names. Nothing here pairs
// them with an earlier onLinkUser or onLinkAnchor; a test has to match them by cseq or by position
// in the log.
void RecordingNotify::onAcceptLink(int cseq, const AcceptLinkResp& record) {
  Add("onAcceptLink", cseq)->record = vytest::Bytes(&record, sizeof record);
}

void RecordingNotify::onCancelLink(int cseq, const CancelLinkResp& record) {
  Add("onCancelLink", cseq)->record = vytest::Bytes(&record, sizeof record);
}

void RecordingNotify::onLiveStateInfo(int cseq, const LiveStateInfoResp& record) {
  Add("onLiveStateInfo", cseq)->record = vytest::Bytes(&record, sizeof record);
}

// Repeated callbacks are not merged or filtered here: each one calls Add again, even when the
// record and cseq equal those of the call before.
void RecordingNotify::onLiveStatisticsInfo(int cseq, const LiveStatisticsInfoResp& record) {
  Add("onLiveStatisticsInfo", cseq)->record = vytest::Bytes(&record, sizeof record);
}
