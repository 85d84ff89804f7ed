// RecordingNotify's slots of the room, link-mic and red-packet events: the record, then every
// list or text it points to, copied and pointed to by the copy (texts with their zero byte).

#include <cstddef>

#include "korvo/notify_records.h"
#include "recording_copy.h"
#include "recording_notify.h"

// Records the typed events by taking a flat copy of the record and then replacing each followed
// pointer with the address of a copied list. The slots go through one of two AddEvent forms, the
// longer building on the shorter, and get back a Recording that still holds the lock. Slots with
// nothing to follow drop it at once; the others keep it in a local variable until FollowList is
// done. That order matters: a waiting test must not see a record whose pointers still lead to
// Talvik's memory.
template <typename Record>
RecordingNotify::Recording RecordingNotify::AddEvent(const char* slot, const Record& record) {
  // From this line the lock is held, and it goes with `call` to the caller.
  Recording call = Add(slot);
  // A flat copy of the fixed part: pointer fields still hold the addresses of the original lists
  // until FollowList changes them. The size comes from the static type, so entries placed behind
  // the struct would not be included.
  call->record = vytest::Bytes(&record, sizeof record);
  // Whether the compiler elides the move or not, the lock stays held throughout; only its owner
  // changes.
  return call;
}

template <typename Record>
RecordingNotify::Recording RecordingNotify::AddEvent(const char* slot, const Record& record, int cseq,
                                                     const char* text) {
  // Reuses the shorter form, so the record is already in place, and the lock is not released
  // before number and text are added.
  Recording call = AddEvent(slot, record);
  // Stored as the first value, while RecordedCall::cseq keeps the 0 that Add was given by default.
  call->values = {cseq};
  // The check is required, since building a std::string from null is undefined. A test sees null
  // as an empty `texts` and "" as one empty entry.
  if (text != nullptr) call->texts = {text};
  return call;
}

void RecordingNotify::OnNotifyUserOnline(const UserOnlineNotify_s& record, int cseq, const char* text) {
  // The returned Recording is a temporary and ends with this statement, which completes the call.
  // This suffices for a slot that follows no pointer.
  AddEvent("OnNotifyUserOnline", record, cseq, text);
}

void RecordingNotify::OnNotifyOnlineUserCount(const OnlineUserCountNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyOnlineUserCount", record, cseq, text);
}

void RecordingNotify::OnNotifySupportingTeam(const SupportingTeamNotify_s& record, int cseq, const char* text) {
  // Naming the Recording keeps the lock until the end of the function. If it were dropped here, a
  // waiting test could read the record before its list was copied.
  Recording call = AddEvent("OnNotifySupportingTeam", record, cseq, text);
  // offsetof tells FollowList where in the copied bytes the pointer lies, so that it can be
  // redirected; the pointer and the count say what to copy. The count is in elements, not bytes.
  vytest::FollowList(*call, offsetof(SupportingTeamNotify_s, supporting_team_list), record.supporting_team_list,
                     record.supporting_team_list_count);
}

void RecordingNotify::OnNotifySendFlower(const SendFlowerNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifySendFlower", record, cseq, text);
}

void RecordingNotify::OnNotifyClickHeart(const ClickHeartNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyClickHeart", record, cseq, text);
}

void RecordingNotify::OnNotifySetChannelInfo(const SetChannelInfoNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifySetChannelInfo", record, cseq, text);
  // The length leaves out the zero byte, so one is added to copy it too: a text of length 5 takes
  // 6 characters, an empty one takes 1. Without it the copy could not be read as a C string.
  vytest::FollowList(*call, offsetof(SetChannelInfoNotify_s, channel_set_msg), record.channel_set_msg,
                     record.channel_set_msg_len + 1);
}

void RecordingNotify::OnNotifyControlMic(const ControlMicNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifyControlMic", record, cseq, text);
  // A list of entries has no terminator, so the count is passed as it is: 3 users mean 3 elements.
  vytest::FollowList(*call, offsetof(ControlMicNotify_s, mic_users), record.mic_users, record.mic_users_count);
}

void RecordingNotify::OnNotifyMicControlMenu(const MicControlMenuNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifyMicControlMenu", record, cseq, text);
  // The field has the same name as in ControlMicNotify_s, but the offset must come from this
  // record's own struct, as the two layouts need not agree.
  vytest::FollowList(*call, offsetof(MicControlMenuNotify_s, mic_users), record.mic_users, record.mic_users_count);
}

void RecordingNotify::OnNotifySendGift(const SendGiftNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifySendGift", record, cseq, text);
}

void RecordingNotify::OnNotifyExitChannel(const ExitChannelNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyExitChannel", record, cseq, text);
}

void RecordingNotify::OnNotifySubscribeLiveCount(const SubscribeLiveCountNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifySubscribeLiveCount", record, cseq, text);
}

void RecordingNotify::OnNotifySetChannelBaseInfo(const SetChannelBaseInfoNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifySetChannelBaseInfo", record, cseq, text);
  // The field is spelled "noitce" in the record type. The offset, the pointer and the length must
  // all name the same field, or the copy would replace the wrong pointer.
  vytest::FollowList(*call, offsetof(SetChannelBaseInfoNotify_s, channel_noitce), record.channel_noitce,
                     record.channel_noitce_len + 1);
}

void RecordingNotify::OnNotifySetChannelManager(const SetChannelManagerNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifySetChannelManager", record, cseq, text);
}

void RecordingNotify::OnNotifySetChannelBroadcast(const SetChannelBroadcastNotify_s& record, int cseq,
                                                  const char* text) {
  Recording call = AddEvent("OnNotifySetChannelBroadcast", record, cseq, text);
  // Two texts are recorded here: the event's own goes to `texts`, while the one inside the record
  // becomes a list reached through the copied pointer.
  vytest::FollowList(*call, offsetof(SetChannelBroadcastNotify_s, broadcast_msg), record.broadcast_msg,
                     record.broadcast_msg_len + 1);
}

void RecordingNotify::OnNotifySetChannelBlackUser(const SetChannelBlackUserNotify_s& record, int cseq,
                                                  const char* text) {
  AddEvent("OnNotifySetChannelBlackUser", record, cseq, text);
}

void RecordingNotify::OnNotifySetUserInfo(const UserOnlineNotify_s& record, int cseq, const char* text) {
  // Same record type as OnNotifyUserOnline and so the same AddEvent instantiation; the name passed
  // here is the difference a test can see.
  AddEvent("OnNotifySetUserInfo", record, cseq, text);
}

void RecordingNotify::OnNotifySetAnchorInfo(const SetAnchorInfoNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifySetAnchorInfo", record, cseq, text);
}

void RecordingNotify::OnNotifyExpendTopUserChange(const ExpendTopUserChangeNotify_s& record, int cseq,
                                                  const char* text) {
  AddEvent("OnNotifyExpendTopUserChange", record, cseq, text);
}

void RecordingNotify::OnNotifyKickChannelUser(const KickChannelUserNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyKickChannelUser", record, cseq, text);
}

void RecordingNotify::OnNotifyChangeSupportingTeam(const ChangeSupportingTeamNotify_s& record, int cseq,
                                                   const char* text) {
  AddEvent("OnNotifyChangeSupportingTeam", record, cseq, text);
}

void RecordingNotify::OnNotifyBroadcastMsg(const BroadcastMsgNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyBroadcastMsg", record, cseq, text);
}

void RecordingNotify::OnNotifySetBroadcast(const SetBroadcastNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifySetBroadcast", record, cseq, text);
  // Counted entries again, so no extra element is added, in contrast to the texts.
  vytest::FollowList(*call, offsetof(SetBroadcastNotify_s, channel_manage_level), record.channel_manage_level,
                     record.channel_manage_level_count);
}

void RecordingNotify::OnNotifySetGift(const SetGiftNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifySetGift", record, cseq, text);
  // The JSON is kept as plain characters with its zero byte and is not parsed, so a test compares
  // the text exactly as it was delivered.
  vytest::FollowList(*call, offsetof(SetGiftNotify_s, gift_json), record.gift_json, record.gift_json_len + 1);
}

void RecordingNotify::OnNotifySetControlGlobal(const SetControlGlobalNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifySetControlGlobal", record, cseq, text);
  vytest::FollowList(*call, offsetof(SetControlGlobalNotify_s, json), record.json, record.json_len + 1);
}

void RecordingNotify::OnNotifyUpdateCarConfig(const UpdateCarConfigNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifyUpdateCarConfig", record, cseq, text);
  vytest::FollowList(*call, offsetof(UpdateCarConfigNotify_s, json), record.json, record.json_len + 1);
}

void RecordingNotify::OnNotifyChannelManageUserInfo(const ChannelManageUserInfoNotify_s& record, int cseq,
                                                    const char* text) {
  AddEvent("OnNotifyChannelManageUserInfo", record, cseq, text);
}

void RecordingNotify::OnNotifyVoiceUserChanged(const VoiceUserChangedNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifyVoiceUserChanged", record, cseq, text);
  // Copies the ids themselves, so a test can walk them through the record with user_ids_count, as
  // a host would.
  vytest::FollowList(*call, offsetof(VoiceUserChangedNotify_s, user_ids), record.user_ids, record.user_ids_count);
}

void RecordingNotify::OnNotifyShoutTrumpet(const ShoutTrumpetNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyShoutTrumpet", record, cseq, text);
}

void RecordingNotify::OnNotifyFrozenChannel(const FrozenChannelNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyFrozenChannel", record, cseq, text);
}

void RecordingNotify::OnNotifyAnchorMicStarted(const AnchorMicStartedNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyAnchorMicStarted", record, cseq, text);
}

void RecordingNotify::OnNotifySetNoble(const SetNobleNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifySetNoble", record, cseq, text);
}

void RecordingNotify::OnNotifyRenewNoble(const RenewNobleNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyRenewNoble", record, cseq, text);
}

void RecordingNotify::OnNotifyLiveStarted(const LiveStartedNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyLiveStarted", record, cseq, text);
}

void RecordingNotify::OnNotifySetChannelLimitUser(const SetChannelLimitUserNotify_s& record, int cseq,
                                                  const char* text) {
  AddEvent("OnNotifySetChannelLimitUser", record, cseq, text);
}

void RecordingNotify::OnNotifyChannelWriteLimit(const ChannelWriteLimitNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyChannelWriteLimit", record, cseq, text);
}

void RecordingNotify::OnNotifyUserUpdateVyid(const UserUpdateVyidNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyUserUpdateVyid", record, cseq, text);
}

void RecordingNotify::OnNotifyUserSignVip(const UserSignVipNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyUserSignVip", record, cseq, text);
}

void RecordingNotify::OnNotifyUserUpdateBaseInfo(const UserUpdateBaseInfoNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyUserUpdateBaseInfo", record, cseq, text);
}

void RecordingNotify::OnNotifyUserUpdateCar(const UserUpdateCarNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyUserUpdateCar", record, cseq, text);
}

void RecordingNotify::OnNotifyForbidChannelMic(const ForbidChannelMicNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyForbidChannelMic", record, cseq, text);
}

void RecordingNotify::OnNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyForbidAnchorMic", record, cseq, text);
}

void RecordingNotify::OnNotifySetUpdateConfig(const SetUpdateConfigNotify_s& record, int cseq, const char* text) {
  Recording call = AddEvent("OnNotifySetUpdateConfig", record, cseq, text);
  // To follow another pointer in a record, add one such call per pointer field while `call` is
  // still alive.
  vytest::FollowList(*call, offsetof(SetUpdateConfigNotify_s, update_json), record.update_json,
                     record.update_json_len + 1);
}

void RecordingNotify::OnNotifyFrozenUser(const FrozenUserNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyFrozenUser", record, cseq, text);
}

void RecordingNotify::OnNotifyQuitUnionChannel(const QuitUnionChannelNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyQuitUnionChannel", record, cseq, text);
}

void RecordingNotify::OnNotifyGiftContinueEnd(const GiftContinueEndNotify_s& record, int cseq, const char* text) {
  AddEvent("OnNotifyGiftContinueEnd", record, cseq, text);
}

void RecordingNotify::OnNotifyBindChannelShortID(const ShortIdNotify_s& record, int cseq, const char* text) {
  // When adding a slot, repeat the method's name exactly in the string: the compiler does not
  // compare the two, and a wrong one makes a wait run to its limit.
  AddEvent("OnNotifyBindChannelShortID", record, cseq, text);
}

// Uses the short AddEvent, so cseq stays 0 and `values` and `texts` remain empty for the link-mic
// events.
void RecordingNotify::onStartLiveNotify(const StartLiveNotify& record) { AddEvent("onStartLiveNotify", record); }

void RecordingNotify::onStopLiveNotify(const StopLiveNotify& record) { AddEvent("onStopLiveNotify", record); }

void RecordingNotify::onLinkUserNotify(const LinkUserNotify& record) { AddEvent("onLinkUserNotify", record); }

void RecordingNotify::onLinkAnchorNotify(const LinkAnchorNotify& record) { AddEvent("onLinkAnchorNotify", record); }

void RecordingNotify::onLinkResultNotify(const LinkResultNotify& record) { AddEvent("onLinkResultNotify", record); }

void RecordingNotify::onCancelLinkNotify(const CancelLinkNotify& record) { AddEvent("onCancelLinkNotify", record); }

void RecordingNotify::OnSendRedPackNotify(const SendRedPackNotify_t& record) {
  // The short form returns a held Recording as well, so a pointer can be followed in an event that
  // has no number or text.
  Recording call = AddEvent("OnSendRedPackNotify", record);
  // Handled as a text: a receivers_info_len of 10 copies 11 characters, the last being the zero
  // byte.
  vytest::FollowList(*call, offsetof(SendRedPackNotify_t, receivers_info), record.receivers_info,
                     record.receivers_info_len + 1);
}

void RecordingNotify::OnOpenRedPackNotify(const OpenRedPackNotify_t& record) {
  Recording call = AddEvent("OnOpenRedPackNotify", record);
  // Handled as counted entries: best_fortunes_count of them are copied, with nothing added for a
  // terminator.
  vytest::FollowList(*call, offsetof(OpenRedPackNotify_t, best_fortunes), record.best_fortunes,
                     record.best_fortunes_count);
}
