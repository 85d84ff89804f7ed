// The room half of the callback proxy: one row per callback of the room server, the red-packet
// service and the microphone queue. Each row logs its name, takes an answer's sequence number
// out of the request-kind registry, carries the record as a value that owns all of its data,
// and emits it on its hub; the receivers decide everything, results included.
#include "im_callback_proxy.h"

#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "dorvant/records/room_callback_records.h"
#include "gearbin/logger.h"
#include "room_record_conversions.h"
#include "room_request_registry.h"

#include <QDebug>
#include <QVariant>

namespace {

// Builds one debug line from the class name and the row's own name, for example
// "IMCallBackProxy::OnExitChannel". The name is read as Latin-1, so keep the literals plain ASCII.
void logCall(const char* name) {
  Logger::instance()->LogDebug(QStringLiteral("IMCallBackProxy::") + QLatin1String(name));
}

// The callback's text; an absent one is empty.
QString utf8(const char* text) { return text != nullptr ? QString::fromUtf8(text) : QString(); }

// Both to the debug output and to the log.
void logTwice(const QString& line) {
  // noquote() prints the line bare; without it qDebug would wrap a QString in quotes and escape
  // its line breaks.
  qDebug().noquote() << line;
  Logger::instance()->LogDebug(line);
}

// The common path of a numbered answer: log, forget the request, emit. Hub and Value are deduced
// from the signal pointer and the record, so naming a signal of another hub is enough to send the
// answer there. The record is copied into a QVariant, which copies a raw pointer as a pointer; a
// record that points into the callback's buffers has to be converted by the caller first.
template <typename Hub, typename Value>
void answer(RoomRequestRegistry* registry, const char* name, void (Hub::*signal)(QVariant, int, int, QString),
            const Value& carried, int cseq, int result, const char* status) {
  logCall(name);
  // The registry is keyed by uint, hence the cast. The entry goes before the emit because directly
  // connected slots run inside it, and so find the request already finished. What take() returns
  // is ignored: an answer whose number was never registered, or that comes a second time, is still
  // emitted.
  registry->take(static_cast<uint>(cseq));
  // The result is passed on unjudged, so a failed answer reaches the same signal as a good one,
  // with the record as it came; a null status arrives as an empty string.
  emit(Hub::instance()->*signal)(QVariant::fromValue(carried), cseq, result, utf8(status));
}

// The counterpart of answer() for messages that come unasked: there is no sequence number, so the
// registry is left alone and the signal carries three arguments rather than four.
template <typename Hub, typename Value>
void push(const char* name, void (Hub::*signal)(QVariant, int, QString), const Value& carried, int result,
          const char* text) {
  logCall(name);
  emit(Hub::instance()->*signal)(QVariant::fromValue(carried), result, utf8(text));
}

// An answer whose record is a document: the document's text travels instead.
void textAnswer(RoomRequestRegistry* registry, const char* name,
                void (RoomSigSender::*signal)(QString, int, int, QString), const QString& document, int cseq,
                int result, const char* status) {
  logCall(name);
  registry->take(static_cast<uint>(cseq));
  // The signal takes a QString where answer() sends a QVariant, so receivers read the text without
  // unpacking; parsing it, and checking the result first, is left to them.
  emit(RoomSigSender::instance()->*signal)(document, cseq, result, utf8(status));
}

// Answers nobody waits for: only logged and forgotten.
void consumed(RoomRequestRegistry* registry, const char* name, int cseq) {
  logCall(name);
  // Needed although nothing is emitted: without it the number would stay in the registry and
  // describe() would go on naming a request that has been answered.
  registry->take(static_cast<uint>(cseq));
}

// Red-packet answers carry their service's result inside the record.
template <typename Value>
void redPacket(RoomRequestRegistry* registry, const char* name, void (RoomSigSender::*signal)(QVariant),
               const Value& carried, int cseq) {
  logCall(name);
  registry->take(static_cast<uint>(cseq));
  // The callback's own result and status are not parameters of this helper, so a receiver has to
  // read success or failure from the record.
  emit(RoomSigSender::instance()->*signal)(QVariant::fromValue(carried));
}

using Room = RoomSigSender;
using Mic = RoomMicModeSigSender;
using Group = GroupChatSigSender;

// Acknowledgement occurs only in the return type and cannot be deduced, so the caller names it, as
// in ack<SetLiveNotifyMeResponse>(r). That choice is also the type receivers have to ask the
// QVariant for.
template <typename Acknowledgement>
Acknowledgement ack(const cmd_resp& r) {
  return convert::acknowledgement<Acknowledgement>(r);
}

// The setting answers whose record only says that the setting was taken.
SetChannelNoticeResponse_s settingTaken(const cmd_resp& r) { return SetChannelNoticeResponse_s(r); }

}  // namespace

// --- Transport ---------------------------------------------------------------------------

void IMCallBackProxy::GetSocketError(int, const char*, int) { logCall("GetSocketError"); }

// Reports a failed command by its command id and status. It gets no sequence number, so it has
// nothing to look up in the registry, and it emits no signal. With cmd_id 12, status 500 and a
// null text the message has four lines: the heading, "_____Cmd_ID : 12", "_____Response_Code :
// 500" and "_____Err_Msg : " with nothing after it.
void IMCallBackProxy::OnCmdResponseError(uint16_t cmd_id, uint16_t status, const char* text) {
  // The request stays registered: only its time-out forgets it.
  const QString line = QStringLiteral("_____CmdResponseError_____") + QStringLiteral("\n_____Cmd_ID : ") +
                       QString::number(cmd_id) + QStringLiteral("\n_____Response_Code : ") + QString::number(status) +
                       QStringLiteral("\n_____Err_Msg : ") + utf8(text);
  qDebug().noquote() << line;
  Logger::instance()->LogError(line);
}

// --- Room answers ------------------------------------------------------------------------

void IMCallBackProxy::OnEnterChannel(EnterChannelResponse_s const& r, int cseq, int result, const char* status) {
  // The struct travels as received, and the QVariant's copy of it is what receivers get. If a
  // field pointing into the callback's memory is added to it, this row needs a conversion as in
  // OnGetChannelInfo.
  answer(registry_, "OnEnterChannel", &Room::sig_onEnterChannel, r, cseq, result, status);
}
void IMCallBackProxy::OnExitChannel(ExitChannelResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnExitChannel", &Room::sig_onExitChannel, r, cseq, result, status);
}
void IMCallBackProxy::OnGetChannelInfo(GetChannelInfoResponse_s const& r, int cseq, int result, const char* status) {
  // convert::from() is picked by overload on the record type. Its temporary result lives until
  // answer() returns, which covers the copy into the QVariant.
  answer(registry_, "OnGetChannelInfo", &Room::sig_onGetChannelInfo, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnSetChannelInfo(cmd_resp const& r, int cseq, int result, const char* status) {
  // settingTaken() yields a SetChannelNoticeResponse_s although this row is about channel info.
  // Receivers must unpack exactly that type: QVariant::value() for an unrelated type gives a
  // default-constructed record, not an error.
  answer(registry_, "OnSetChannelInfo", &Room::sig_onSetChannelInfo, settingTaken(r), cseq, result, status);
}
void IMCallBackProxy::OnGetUserInfo(UserInfo_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnGetUserInfo", &Room::sig_onGetUserInfo, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetAnchorInfo(GetAnchorInfoResponse_s const& r, int cseq, int result, const char* status) {
  // Read from the raw record and written before answer() logs the row's name, so in the log the
  // count stands above its callback. It is written for a failed result too, whatever the record
  // then holds.
  logTwice(QStringLiteral("_____Get_Rose_Count_____ : ") + QString::number(r.anchor_rose_total));
  answer(registry_, "OnGetAnchorInfo", &Room::sig_onGetAnchorInfo, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetChannelManager(GetChannelManagerResponse_s const& r, int cseq, int result,
                                          const char* status) {
  answer(registry_, "OnGetChannelManager", &Room::sig_onGetChannelManager, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnSetChannelManageUserInfo(cmd_resp const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnSetChannelManageUserInfo", &Room::sig_onSetChannelManageUserInfo, settingTaken(r), cseq, result,
         status);
}
void IMCallBackProxy::OnGetChannelNotice(GetChannelNoticeResponse_s const& r, int cseq, int result,
                                         const char* status) {
  answer(registry_, "OnGetChannelNotice", &Room::sig_onGetChannelNotice, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnSetChannelNotice(cmd_resp const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnSetChannelNotice", &Room::sig_onSetChannelNotice, settingTaken(r), cseq, result, status);
}
void IMCallBackProxy::OnGetUserBlackList(GetUserBlackListResponse_s const& r, int cseq, int result,
                                         const char* status) {
  answer(registry_, "OnGetUserBlackList", &Room::sig_onGetUserBlackList, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnSetUserBlackList(cmd_resp const& r, int cseq, int result, const char* status) {
  // cmd_resp is the record of several setting answers, so the specific acknowledgement type has to
  // be spelled out here.
  answer(registry_, "OnSetUserBlackList", &Room::sig_onSetUserBlackList, ack<SetUserBlackListResponse>(r), cseq, result,
         status);
}
void IMCallBackProxy::OnGetChannelBlackList(GetChannelBlackListResponse_s const& r, int cseq, int result,
                                            const char* status) {
  answer(registry_, "OnGetChannelBlackList", &Room::sig_onGetChannelBlackList, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnSetChannelBlackList(cmd_resp const& r, int cseq, int result, const char* status) {
  // The channel's black list reuses the user black list's acknowledgement type, so a receiver of
  // this signal unpacks SetUserBlackListResponse as well.
  answer(registry_, "OnSetChannelBlackList", &Room::sig_onSetChannelBlackList, ack<SetUserBlackListResponse>(r), cseq,
         result, status);
}
void IMCallBackProxy::OnGetAmusementTask(GetAmusementTaskResponse_s const& r, int cseq, int result,
                                         const char* status) {
  answer(registry_, "OnGetAmusementTask", &Room::sig_onGetAmusementTask, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnSetAmusementTaskFlower(SetAmusementTaskFlowerResponse_s const& r, int cseq, int result,
                                               const char* status) {
  answer(registry_, "OnSetAmusementTaskFlower", &Room::sig_onSetAmusementTaskFlower, convert::from(r), cseq, result,
         status);
}
void IMCallBackProxy::OnSetAmusementTaskHeart(SetAmusementTaskHeartResponse_s const& r, int cseq, int result,
                                              const char* status) {
  answer(registry_, "OnSetAmusementTaskHeart", &Room::sig_onSetAmusementTaskHeart, convert::from(r), cseq, result,
         status);
}
void IMCallBackProxy::OnSetLiveNotifyMe(cmd_resp const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnSetLiveNotifyMe", &Room::sig_onSetLiveNotifyMe, ack<SetLiveNotifyMeResponse>(r), cseq, result,
         status);
}
void IMCallBackProxy::OnNotifyLiveStart(NotifyLiveStartResponse_s const& r, int cseq, int result, const char* status) {
  // An answer despite the Notify in its name: it has a sequence number to take. Its signal is
  // sig_onLiveStart; the similarly named push is OnNotifyLiveStarted, which emits
  // sig_onNotifyLiveStarted.
  answer(registry_, "OnNotifyLiveStart", &Room::sig_onLiveStart, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetMicStateInfo(GetMicStateInfoResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnGetMicStateInfo", &Room::sig_OnGetMicStateInfo, carried::copyOf(r), cseq, result, status);
}
void IMCallBackProxy::OnGetGift(GetGiftResponse_s const& r, int cseq, int result, const char* status) {
  // The record is a buffer plus its length in a second field; both go to convert::text(), and
  // receivers get a QString instead of a record. Keep the two fields together if either changes.
  textAnswer(registry_, "OnGetGift", &Room::sig_onGetGift, convert::text(r.gift_json, r.gift_json_len), cseq, result,
             status);
}
void IMCallBackProxy::OnSendGift(SendGiftResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnSendGift", &Room::sig_onReciveGift, r, cseq, result, status);
}
void IMCallBackProxy::OnGetSupportTeams(GetSupportTeamsResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnGetSupportTeams", &Room::sig_onGetSupportTeams, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetIntimate(GetIntimateResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnGetIntimate", &Room::sig_onGetIntimate, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetControlGlobal(LevelControl_s const& r, int cseq, int result, const char* status) {
  // Only the json field is handed over here, without a length; the push OnNotifySetControlGlobal
  // passes a length along with its own json field.
  textAnswer(registry_, "OnGetControlGlobal", &Room::sig_onGetControlGlobal, convert::text(r.json), cseq, result,
             status);
}
void IMCallBackProxy::OnGetExpendTopUser(GetExpendTopUserResponse_s const& r, int cseq, int result,
                                         const char* status) {
  answer(registry_, "OnGetExpendTopUser", &Room::sig_onGetExpendTopUser, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetChannelUnionList(GetChannelUnionListResponse_s const& r, int cseq, int result,
                                            const char* status) {
  answer(registry_, "OnGetChannelUnionList", &Room::sig_onGetChannelUnionList, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetOnlineUserInfo(GetOnlineUserInfoResponse_s const& r, int cseq, int result,
                                          const char* status) {
  // Shares its record type and conversion with OnGetOnlineRobotInfo. The payload has the same C++
  // type in both, so which list it is follows from the signal, and swapping the two signals would
  // still compile.
  answer(registry_, "OnGetOnlineUserInfo", &Room::sig_onGetOnlineUserInfo, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetOnlineRobotInfo(GetOnlineUserInfoResponse_s const& r, int cseq, int result,
                                           const char* status) {
  // The signal is spelled Rebot, as is the registry's name "e_GetOnlineRebotInfo"; a search for
  // Robot finds neither.
  answer(registry_, "OnGetOnlineRobotInfo", &Room::sig_onGetOnlineRebotInfo, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnQueryAccountBalance(QueryAccountBalanceResponse_s const& r, int cseq, int result,
                                            const char* status) {
  answer(registry_, "OnQueryAccountBalance", &Room::sig_onQueryAccountBalance, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetVipUsers(GetVipUsersResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnGetVipUsers", &Room::sig_onGetVipUsers, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetCarConfig(GetCarConfigResponse_s const& r, int cseq, int result, const char* status) {
  // The answer travels as text, so a receiver takes a QString. The push OnNotifyUpdateCarConfig
  // carries a converted record in a QVariant instead, so the two need different slots.
  textAnswer(registry_, "OnGetCarConfig", &Room::sig_onGetCarConfig, convert::text(r.json), cseq, result, status);
}
void IMCallBackProxy::OnKickChannelUser(KickChannelUserResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnKickChannelUser", &Room::sig_onKickChannelUser, r, cseq, result, status);
}
void IMCallBackProxy::OnGetChannelLimitUserList(GetChannelLimitUserListResponse_s const& r, int cseq, int result,
                                                const char* status) {
  answer(registry_, "OnGetChannelLimitUserList", &Room::sig_onGetChannelLimitUserList, convert::from(r), cseq, result,
         status);
}
void IMCallBackProxy::OnSetChannelLimitUser(SetChannelLimitUserResponse_s const& r, int cseq, int result,
                                            const char* status) {
  answer(registry_, "OnSetChannelLimitUser", &Room::sig_onSetChannelLimitUser, convert::from(r), cseq, result, status);
}
void IMCallBackProxy::OnGetChannelWriteLimit(GetChannelWriteLimitResponse_s const& r, int cseq, int result,
                                             const char* status) {
  answer(registry_, "OnGetChannelWriteLimit", &Room::sig_onGetChannelWriteLimit, r, cseq, result, status);
}
void IMCallBackProxy::OnSetChannelWriteLimit(SetChannelWriteLimitResponse_s const& r, int cseq, int result,
                                             const char* status) {
  answer(registry_, "OnSetChannelWriteLimit", &Room::sig_onSetChannelWriteLimit, r, cseq, result, status);
}
void IMCallBackProxy::OnShoutTrumpet(ShoutTrumpetResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnShoutTrumpet", &Room::sig_onShoutTrumpet, r, cseq, result, status);
}
void IMCallBackProxy::OnUserQuitUnion(UserQuitUnionResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnUserQuitUnion", &Room::sig_onUserQuitUnion, r, cseq, result, status);
}

// Answers that no agent waits for.
void IMCallBackProxy::OnSetUserInfo(cmd_resp const&, int cseq, int, const char*) {
  // Record, result and status stay unnamed because nothing reads them: a refused change shows up
  // neither in a signal nor in the log line, which holds the name alone.
  consumed(registry_, "OnSetUserInfo", cseq);
}
void IMCallBackProxy::OnNotifySysBroadcastMsg(SendSysBroadcastMsgRequest_s const&, int cseq, int, const char*) {
  // Carries a request record and has Notify in its name, yet arrives with a sequence number, so it
  // counts as an answer and must clear its registration.
  consumed(registry_, "OnNotifySysBroadcastMsg", cseq);
}
void IMCallBackProxy::OnGetVisitRecord(GetVisitRecordResponse_s const&, int cseq, int, const char*) {
  consumed(registry_, "OnGetVisitRecord", cseq);
}
void IMCallBackProxy::OnGetCollectionUserChannel(GetCollectionUserChannelResponse_s const&, int cseq, int,
                                                 const char*) {
  consumed(registry_, "OnGetCollectionUserChannel", cseq);
}
void IMCallBackProxy::OnSetCollectionUserChannel(cmd_resp const&, int cseq, int, const char*) {
  consumed(registry_, "OnSetCollectionUserChannel", cseq);
}
void IMCallBackProxy::OnGetGlobalGiftConf(GetGlobalGiftConfResponse_s const&, int cseq, int, const char*) {
  // If one of these answers is to get a receiver, answer() replaces consumed() rather than
  // following it; both log the name and take the number.
  consumed(registry_, "OnGetGlobalGiftConf", cseq);
}
void IMCallBackProxy::OnGetGlobalGiftInfo(GetGlobalGiftInfoResponse_s const&, int cseq, int, const char*) {
  consumed(registry_, "OnGetGlobalGiftInfo", cseq);
}
void IMCallBackProxy::OnGetLevelControlVest(GetLevelControlVestResponse_s const&, int cseq, int, const char*) {
  consumed(registry_, "OnGetLevelControlVest", cseq);
}
void IMCallBackProxy::OnGetLevelControlVip(GetLevelControlVipResponse_s const&, int cseq, int, const char*) {
  consumed(registry_, "OnGetLevelControlVip", cseq);
}
void IMCallBackProxy::OnGetLevelControlNoble(GetLevelControlNobleResponse_s const&, int cseq, int, const char*) {
  consumed(registry_, "OnGetLevelControlNoble", cseq);
}
void IMCallBackProxy::OnGetLevelControlAnchor(GetLevelControlAnchorResponse_s const&, int cseq, int, const char*) {
  consumed(registry_, "OnGetLevelControlAnchor", cseq);
}
void IMCallBackProxy::OnGetLiveAnchorList(GetLiveAnchorListResponse_s const&, int cseq, int, const char*) {
  consumed(registry_, "OnGetLiveAnchorList", cseq);
}

// --- Microphone answers ------------------------------------------------------------------

void IMCallBackProxy::OnControlMenuMic(ControlMenuMicResponse_s const& r, int cseq, int result, const char* status) {
  // From here the signals belong to Mic; answer() deduces the hub from the member pointer, so no
  // other argument changes.
  answer(registry_, "OnControlMenuMic", &Mic::sig_OnControlMenuMic, r, cseq, result, status);
}
void IMCallBackProxy::OnControlMicQueue(ControlMicQueueResponse_s const& r, int cseq, int result, const char* status) {
  answer(registry_, "OnControlMicQueue", &Mic::sig_OnControlMicQueue, r, cseq, result, status);
}
void IMCallBackProxy::OnGetMicUserList(GetMicUserListResponse_s const& r, int cseq, int result, const char* status) {
  // The copy is made here, before answer(), since a QVariant does not follow raw pointers inside a
  // record.
  answer(registry_, "OnGetMicUserList", &Mic::sig_OnGetMicUserList, carried::copyOf(r), cseq, result, status);
}
void IMCallBackProxy::OnGetFreeVoiceUserList(GetFreeVoiceUserListResponse_s const& r, int cseq, int result,
                                             const char* status) {
  answer(registry_, "OnGetFreeVoiceUserList", &Mic::sig_OnGetFreeVoiceUserList, carried::copyOf(r), cseq, result,
         status);
}
void IMCallBackProxy::OnRequestFreeVoice(RequestFreeVoiceResponse_s const& r, int cseq, int result,
                                         const char* status) {
  answer(registry_, "OnRequestFreeVoice", &Mic::sig_OnRequestFreeVoice, carried::copyOf(r), cseq, result, status);
}

// --- Broadcasts --------------------------------------------------------------------------

void IMCallBackProxy::OnSetBroadcast(SetBroadcastResponse_s const& r, int cseq, int result, const char* status) {
  // The broadcast pair goes out on Group, not on Room. The answer carries its struct unchanged,
  // the push below a converted record, so their receivers unpack different types.
  answer(registry_, "OnSetBroadcast", &Group::sig_onSetBroadcast, r, cseq, result, status);
}
void IMCallBackProxy::OnNotifySetBroadcast(SetBroadcastNotify_s const& r, int result, const char* text) {
  push("OnNotifySetBroadcast", &Group::sig_onNotifySetBroadcast, convert::from(r), result, text);
}

// --- Room pushes -------------------------------------------------------------------------

void IMCallBackProxy::OnNotifyUserOnline(UserOnlineNotify_s const& r, int result, const char* text) {
  // Same record type and same conversion as OnNotifySetUserInfo: both events arrive in the same
  // shape, and the signal alone tells them apart.
  push("OnNotifyUserOnline", &Room::sig_onNotifyUserOnline, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySetUserInfo(UserOnlineNotify_s const& r, int result, const char* text) {
  push("OnNotifySetUserInfo", &Room::sig_onNotifySetUserInfo, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyExitChannel(ExitChannelNotify_s const& r, int result, const char* text) {
  push("OnNotifyExitChannel", &Room::sig_onNotifyExitChannel, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyOnlineUserCount(OnlineUserCountNotify_s const& r, int result, const char* text) {
  // No conversion: the QVariant holds the struct itself, so receivers ask for
  // OnlineUserCountNotify_s, with the _s. A converted push carries another type, as with
  // SetChannelBlackUserNotify further down.
  push("OnNotifyOnlineUserCount", &Room::sig_onNotifyOnlineUserCount, r, result, text);
}
void IMCallBackProxy::OnNotifySupportingTeam(SupportingTeamNotify_s const& r, int result, const char* text) {
  push("OnNotifySupportingTeam", &Room::sig_onNotifySupportingTeam, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyChangeSupportingTeam(ChangeSupportingTeamNotify_s const& r, int result,
                                                   const char* text) {
  push("OnNotifyChangeSupportingTeam", &Room::sig_onNotifyChangeSupportingTeam, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySendFlower(SendFlowerNotify_s const& r, int result, const char* text) {
  push("OnNotifySendFlower", &Room::sig_onNotifySendFlower, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyClickHeart(ClickHeartNotify_s const& r, int result, const char* text) {
  push("OnNotifyClickHeart", &Room::sig_onNotifyClickHeart, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySendGift(SendGiftNotify_s const& r, int result, const char* text) {
  push("OnNotifySendGift", &Room::sig_onNotifyReciveGift, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyGiftContinueEnd(GiftContinueEndNotify_s const& r, int result, const char* text) {
  push("OnNotifyGiftContinueEnd", &Room::sig_onNotifyGiftContinueEnd, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySetGift(SetGiftNotify_s const& r, int result, const char* text) {
  // Callback and signal names part here: SetGift becomes sig_onNotifyChangeGift. The log keeps the
  // callback's name, so search the log for that one.
  push("OnNotifySetGift", &Room::sig_onNotifyChangeGift, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySetChannelInfo(SetChannelInfoNotify_s const& r, int result, const char* text) {
  push("OnNotifySetChannelInfo", &Room::sig_onNotifySetChannelInfo, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySetChannelBaseInfo(SetChannelBaseInfoNotify_s const& r, int result, const char* text) {
  push("OnNotifySetChannelBaseInfo", &Room::sig_onNotifySetChannelBaseInfo, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySetChannelManager(SetChannelManagerNotify_s const& r, int result, const char* text) {
  push("OnNotifySetChannelManager", &Room::sig_onNotifySetChannelManager, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyChannelManageUserInfo(ChannelManageUserInfoNotify_s const& r, int result,
                                                    const char* text) {
  push("OnNotifyChannelManageUserInfo", &Room::sig_onNotifyChannelManageUserInfo, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySetChannelBlackUser(SetChannelBlackUserNotify_s const& r, int result, const char* text) {
  // Converted ahead of everything else because the detailed log line and the emit both read the
  // converted record. The steps of push() are written out so that the row's name still comes first
  // in the log, with the details after it and the emit last.
  const SetChannelBlackUserNotify carried = convert::from(r);
  logCall("OnNotifySetChannelBlackUser");
  Logger::instance()->LogDebug(
      QStringLiteral(
          "服务器返回数据，黑名单通知，操作者用户id:[%1]\n,操作者用户昵称：[%2]\n,房间id：[%3]\n，被设置用户id:[%4]"
          "\n,被设置用户昵称：[%5]\n,操作类型：[%6]\n,操作原因：[%7]\n")
          .arg(carried.from_user_id)
          .arg(carried._calias)
          .arg(carried._channel_id)
          .arg(carried._hacker_u)
          .arg(carried._hacker_calias)
          .arg(carried._set_opt)
          .arg(carried._why));
  emit Room::instance()->sig_onNotifySetChannelBlackUser(QVariant::fromValue(carried), result, utf8(text));
}
void IMCallBackProxy::OnNotifySetChannelLimitUser(SetChannelLimitUserNotify_s const& r, int result, const char* text) {
  push("OnNotifySetChannelLimitUser", &Room::sig_onNotifySetChannelLimitUser, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyChannelWriteLimit(ChannelWriteLimitNotify_s const& r, int result, const char* text) {
  push("OnNotifyChannelWriteLimit", &Room::sig_onNotifySetChannelWriteLimit, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySetAnchorInfo(SetAnchorInfoNotify_s const& r, int result, const char* text) {
  // The same field as in OnGetAnchorInfo under another heading, so the log shows whether a count
  // was asked for or pushed.
  logTwice(QStringLiteral("_____Update_Rose_Count_____ : ") + QString::number(r.anchor_rose_total));
  push("OnNotifySetAnchorInfo", &Room::sig_onNotifySetAnchorInfo, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyAnchorMicStarted(AnchorMicStartedNotify_s const& r, int result, const char* text) {
  // One copy, heard by the room agent first and the microphone agent second.
  logCall("OnNotifyAnchorMicStarted");
  // push() emits on one hub, so this row does its work by hand. The QVariant is built once and
  // handed to both; its copies are independent in value, so a receiver that changes its own copy
  // does not affect the other hub's.
  const QVariant carried = QVariant::fromValue(r);
  emit Room::instance()->sig_onNotifyAnchorMicStarted(carried, result, utf8(text));
  // Runs after the room hub's directly connected slots have returned, so state they set is visible
  // to the microphone side. Swapping the two emits would reverse that; queued slots run later in
  // either case.
  emit Mic::instance()->sig_OnNotifyAnchorMicStarted(carried, result, utf8(text));
}
void IMCallBackProxy::OnNotifyExpendTopUserChange(ExpendTopUserChangeNotify_s const& r, int result, const char* text) {
  push("OnNotifyExpendTopUserChange", &Room::sig_onNotifyExpendTopUserChange, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyKickChannelUser(KickChannelUserNotify_s const& r, int result, const char* text) {
  push("OnNotifyKickChannelUser", &Room::sig_onNotifyKickChannelUser, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyShoutTrumpet(ShoutTrumpetNotify_s const& r, int result, const char* text) {
  push("OnNotifyShoutTrumpet", &Room::sig_onNotifyShoutTrumpet, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyFrozenChannel(FrozenChannelNotify_s const& r, int result, const char* text) {
  push("OnNotifyFrozenChannel", &Room::sig_onNotifyFrozenChannel, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyFrozenUser(FrozenUserNotify_s const& r, int result, const char* text) {
  push("OnNotifyFrozenUser", &Room::sig_onNotifyFrozenUser, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySetNoble(SetNobleNotify_s const& r, int result, const char* text) {
  // Setting and renewing have separate record types and signals, so a receiver that shows both has
  // to connect to both.
  push("OnNotifySetNoble", &Room::sig_onNotifySetNoble, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyRenewNoble(RenewNobleNotify_s const& r, int result, const char* text) {
  push("OnNotifyRenewNoble", &Room::sig_onNotifyRenewNoble, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyLiveStarted(LiveStartedNotify_s const& r, int result, const char* text) {
  push("OnNotifyLiveStarted", &Room::sig_onNotifyLiveStarted, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySubscribeLiveCount(SubscribeLiveCountNotify_s const& r, int result, const char* text) {
  push("OnNotifySubscribeLiveCount", &Room::sig_onNotifySubscribeLiveCount, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyQuitUnionChannel(QuitUnionChannelNotify_s const& r, int result, const char* text) {
  push("OnNotifyQuitUnionChannel", &Room::sig_onNotifyQuitUnionChannel, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifyUpdateCarConfig(UpdateCarConfigNotify_s const& r, int result, const char* text) {
  push("OnNotifyUpdateCarConfig", &Room::sig_onNotifyUpdateCarConfig, convert::from(r), result, text);
}
void IMCallBackProxy::OnNotifySetControlGlobal(SetControlGlobalNotify_s const& r, int result, const char* text) {
  logCall("OnNotifySetControlGlobal");
  // push() does not fit because it wraps its value in a QVariant, and textAnswer() needs a
  // sequence number; a pushed document is therefore emitted directly, as text with its result.
  emit Room::instance()->sig_onNotifySetControlGlobal(convert::text(r.json, r.json_len), result, utf8(text));
}

// --- Microphone pushes -------------------------------------------------------------------

void IMCallBackProxy::OnNotifyMicControlMenu(MicControlMenuNotify_s const& r, int result, const char* text) {
  // This push and the next two copy their record with carried::copyOf() and emit on Mic; the two
  // forbid pushes after them hand the struct over as it is.
  push("OnNotifyMicControlMenu", &Mic::sig_OnNotifyMicControlMenu, carried::copyOf(r), result, text);
}
void IMCallBackProxy::OnNotifyControlMic(ControlMicNotify_s const& r, int result, const char* text) {
  push("OnNotifyControlMic", &Mic::sig_OnNotifyControlMic, carried::copyOf(r), result, text);
}
void IMCallBackProxy::OnNotifyVoiceUserChanged(VoiceUserChangedNotify_s const& r, int result, const char* text) {
  push("OnNotifyVoiceUserChanged", &Mic::sig_OnNotifyVoiceUserChanged, carried::copyOf(r), result, text);
}
void IMCallBackProxy::OnNotifyForbidChannelMic(ForbidChannelMicNotify_s const& r, int result, const char* text) {
  push("OnNotifyForbidChannelMic", &Mic::sig_OnNotifyForbidChannelMic, r, result, text);
}
void IMCallBackProxy::OnNotifyForbidAnchorMic(ForbidAnchorMicNotify_s const& r, int result, const char* text) {
  push("OnNotifyForbidAnchorMic", &Mic::sig_OnNotifyForbidAnchorMic, r, result, text);
}

// --- Red packets -------------------------------------------------------------------------

void IMCallBackProxy::OnGetRulesConfig(GetRulesConfigResponse_t const& r, int cseq, int result, const char* status) {
  // Alone among the red-packet answers of this section, this one keeps the callback's result and
  // status, because textAnswer() passes them on; the buffer goes in with its length.
  textAnswer(registry_, "OnGetRulesConfig", &Room::sig_onGetSendRedPacketConfig,
             convert::text(r.red_packets, r.red_packets_len), cseq, result, status);
}
// Written out because the signal takes the bare r.code rather than a QVariant. The steps keep the
// order of redPacket(): log, take, emit. The callback's own result is dropped, so r.code is the
// single value receivers see.
void IMCallBackProxy::OnSendRedPack(Result_t const& r, int cseq, int, const char*) {
  logCall("OnSendRedPack");
  registry_->take(static_cast<uint>(cseq));
  emit Room::instance()->sig_SendRedPackResponse(r.code);
}
void IMCallBackProxy::OnGrabRedPack(GrabRedPackResponse_t const& r, int cseq, int, const char*) {
  redPacket(registry_, "OnGrabRedPack", &Room::sig_GrabRedPackResponse, convert::from(r), cseq);
}
void IMCallBackProxy::OnOpenRedPack(OpenRedPackResponse_t const& r, int cseq, int, const char*) {
  redPacket(registry_, "OnOpenRedPack", &Room::sig_OpenRedPackResponse, convert::from(r), cseq);
}
void IMCallBackProxy::OnGetRedPackLuckyList(GetLuckyListResponse_t const& r, int cseq, int, const char*) {
  redPacket(registry_, "OnGetRedPackLuckyList", &Room::sig_GetRPLuckyListResponse, convert::from(r), cseq);
}
void IMCallBackProxy::OnGetRedPackList(GetRedPackListResponse_t const& r, int cseq, int, const char*) {
  redPacket(registry_, "OnGetRedPackList", &Room::sig_GetRedPacketListResponse, convert::from(r), cseq);
}

// Announces a red packet on one signal or two. For an ordinary packet only sig_SendRedPackNotify
// goes out. For an all-channel packet sig_SendRedPackAllChannelNotify goes first, then group_id is
// rewritten and sig_SendRedPackNotify follows. With the channel text "10234567" both signals go
// out and the second carries group_id 10234567; with "123456789", nine characters, neither does.
void IMCallBackProxy::OnSendRedPackNotify(SendRedPackNotify_t const& r) {
  logCall("OnSendRedPackNotify");
  // Not const, since group_id may be replaced below; the notice for all channels is built from
  // this same value before that happens.
  SendRedPackNotify carried = convert::from(r);
  if (carried.is_notify_all_channel) {
    const ChannelNotifyInfo notice = convert::channelNotice(carried);
    // A nine-character channel id names no room of this service: the packet is not shown.
    if (notice.channelIdText.size() == 9) return;
    // Reached only when the length test passed; the early return above skips this signal and the
    // ordinary one alike, after the name was logged.
    emit Room::instance()->sig_SendRedPackAllChannelNotify(QVariant::fromValue(notice));
    bool isNumber = false;
    const qint64 channel = notice.channelIdText.toLongLong(&isNumber);
    // The second signal names the channel from the notice instead of the group the packet came
    // with. Text that is empty or holds letters, such as "12ab", fails to parse and gives group_id
    // 0, so receivers have to expect 0.
    carried.group_id = static_cast<quint64>(isNumber ? channel : 0);
  }
  // Shared by both paths: group_id is as converted for an ordinary packet and replaced for an
  // all-channel one.
  emit Room::instance()->sig_SendRedPackNotify(QVariant::fromValue(carried));
}

// No sequence number and no result come with this push, so there is nothing to take and nothing
// beyond the record to pass on. Unlike OnSendRedPackNotify it writes no log line.
void IMCallBackProxy::OnOpenRedPackNotify(OpenRedPackNotify_t const& r) {
  emit Room::instance()->sig_OpenRedPackNotify(QVariant::fromValue(convert::from(r)));
}
