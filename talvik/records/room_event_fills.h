// How each room and link-mic event fills its record (after the push header, which the handler
// puts in front): pure functions from the decoded event. Texts are cut to their field; text
// pointers lead into the event; enumerations arrive as their number; lists are arrays within
// the budget of one callback (false beyond it).
#pragma once

#include "korvo/notify_records.h"
#include "records/callback_arrays.h"
#include "roomserver.pb.h"

namespace talvik {

// The number of a room enumeration's value, as records hold it.
template <typename Enum>
uint32_t NumberOf(Enum value) {
  // The cast does not check that the enumeration names the value, so a number unknown to this
  // build still gets through. A negative value wraps around: -1 would become 4294967295.
  return static_cast<uint32_t>(value);
}

// Elements of lists, which the room answers hold too.
void FillQueueMicUser(const roomserver::queue_mic_user& message, QueueMicUser_s& record);
// Takes the source element and then the element record, the order in which CopyList calls its
// converter, so it can be passed there by address.
void FillSupportingTeam(const roomserver::supporting_team& message, SupportingTeam_s& record);

// Channels, users and moderation.
void FillUserOnline(const roomserver::user_info& message, UserOnlineNotify_s& record);
// The return type tells whether a filler can fail. Those returning void take no CallbackArrays and
// cannot exceed the budget; those returning bool take one and must have their result checked.
void FillOnlineUserCount(const roomserver::online_user_count& message, OnlineUserCountNotify_s& record);
void FillSetChannelInfo(const roomserver::channel_master_info& message, SetChannelInfoNotify_s& record);
void FillExitChannel(const roomserver::user_close& message, ExitChannelNotify_s& record);
void FillSubscribeLiveCount(const roomserver::live_notify_me_count& message, SubscribeLiveCountNotify_s& record);
// The record keeps a pointer to the notice inside message. Destroying or changing the message
// while the record is in use leaves that pointer dangling.
void FillSetChannelBaseInfo(const roomserver::channel_base_info& message, SetChannelBaseInfoNotify_s& record);
// This and the next function read the same message type and fill the same fields, so the caller's
// choice of record type is all that separates the two events.
void FillSetChannelManager(const roomserver::channel_manage_user_info& message, SetChannelManagerNotify_s& record);
void FillChannelManageUserInfo(const roomserver::channel_manage_user_info& message,
                               ChannelManageUserInfoNotify_s& record);
// Borrows its text as FillSetChannelBaseInfo does, so the message has to outlive the record's use.
void FillSetChannelBroadcast(const roomserver::channel_sys_broadcast& message, SetChannelBroadcastNotify_s& record);
void FillSetChannelBlackUser(const roomserver::hacker_user& message, SetChannelBlackUserNotify_s& record);
void FillKickChannelUser(const roomserver::kick_user_notify& message, KickChannelUserNotify_s& record);
void FillBroadcastMsg(const roomserver::broadcast_msg& message, BroadcastMsgNotify_s& record);
// The levels live in arrays, which must be kept until the record is no longer read. After false
// only the channel id is filled.
bool FillSetBroadcast(const roomserver::channel_broadcast& message, SetBroadcastNotify_s& record,
                      CallbackArrays& arrays);
void FillShoutTrumpet(const roomserver::shout_trumpet& message, ShoutTrumpetNotify_s& record);
void FillFrozenChannel(const roomserver::frozen_channel& message, FrozenChannelNotify_s& record);
void FillSetChannelLimitUser(const roomserver::channel_limit_user& message, SetChannelLimitUserNotify_s& record);
void FillChannelWriteLimit(const roomserver::channel_typewriting& message, ChannelWriteLimitNotify_s& record);
void FillUserUpdateVyid(const roomserver::user_apply_vyid& message, UserUpdateVyidNotify_s& record);
void FillUserSignVip(const roomserver::user_sign_vip_notify& message, UserSignVipNotify_s& record);
void FillUserUpdateBaseInfo(const roomserver::set_user_base_info& message, UserUpdateBaseInfoNotify_s& record);
void FillUserUpdateCar(const roomserver::user_update_car& message, UserUpdateCarNotify_s& record);
void FillFrozenUser(const roomserver::frozen_user& message, FrozenUserNotify_s& record);
void FillQuitUnionChannel(const roomserver::quit_union_notify& message, QuitUnionChannelNotify_s& record);
void FillShortId(const roomserver::shortId_notify& message, ShortIdNotify_s& record);

// The microphone, gifts, amusement, anchors, nobility and configuration.
bool FillSupportingTeamList(const roomserver::supporting_team_list& message, SupportingTeamNotify_s& record,
                            CallbackArrays& arrays);
// Flattens a nested task and its push into one record; a push without a task gives default values
// in the task's fields, not an error.
void FillSendFlower(const roomserver::send_flower_notify& message, SendFlowerNotify_s& record);
void FillClickHeart(const roomserver::click_heart_notify& message, ClickHeartNotify_s& record);
// The queue is taken from the budget of the arrays object passed in, so whatever that object has
// already handed out, and the record size it was made with, leaves less room for it.
bool FillControlMic(const roomserver::notify_control_mic& message, ControlMicNotify_s& record, CallbackArrays& arrays);
bool FillMicControlMenu(const roomserver::notify_mic_control_menu& message, MicControlMenuNotify_s& record,
                        CallbackArrays& arrays);
// This and the next function take the same message type, so the compiler cannot catch a wrong
// pairing of event and filler; only the record type tells them apart.
void FillSendGift(const roomserver::purchase_action_broadcast& message, SendGiftNotify_s& record);
void FillGiftContinueEnd(const roomserver::purchase_action_broadcast& message, GiftContinueEndNotify_s& record);
void FillExpendTopUserChange(const roomserver::expend_top_user& message, ExpendTopUserChangeNotify_s& record);
void FillSetAnchorInfo(const roomserver::anchor_info& message, SetAnchorInfoNotify_s& record);
// Carries a single changed member, so it needs no arrays, unlike FillSupportingTeamList, which
// hands over the whole team.
void FillChangeSupportingTeam(const roomserver::change_supporting_team& message, ChangeSupportingTeamNotify_s& record);
// True means only that the ids fitted; the result reported inside the message is a separate value
// in the record.
bool FillVoiceUserChanged(const roomserver::free_audio_response& message, VoiceUserChangedNotify_s& record,
                          CallbackArrays& arrays);
void FillAnchorMicStarted(const roomserver::mic_anchor_info& message, AnchorMicStartedNotify_s& record);
void FillSetNoble(const roomserver::set_noble& message, SetNobleNotify_s& record);
void FillRenewNoble(const roomserver::renew_noble& message, RenewNobleNotify_s& record);
void FillLiveStarted(const roomserver::live_started_notify& message, LiveStartedNotify_s& record);
void FillForbidChannelMic(const roomserver::forbid_channel_mic& message, ForbidChannelMicNotify_s& record);
void FillForbidAnchorMic(const roomserver::forbid_anchor_mic_notify& message, ForbidAnchorMicNotify_s& record);
// This and the three configuration fillers after it store a pointer and a byte length instead of a
// copy. The JSON may thus be of any size without counting against the callback's budget, but the
// message has to stay alive as long as the record.
void FillSetGift(const roomserver::global_gift_conf& message, SetGiftNotify_s& record);
void FillSetControlGlobal(const roomserver::level_control& message, SetControlGlobalNotify_s& record);
void FillUpdateCarConfig(const roomserver::global_car_config& message, UpdateCarConfigNotify_s& record);
void FillSetUpdateConfig(const roomserver::global_update_conf& message, SetUpdateConfigNotify_s& record);

// Link mic.
void FillStartLive(const roomserver::mp_start_live_notify& message, StartLiveNotify& record);
void FillStopLive(const roomserver::mp_stop_live_notify& message, StopLiveNotify& record);
void FillLinkUser(const roomserver::mp_link_user_notify& message, LinkUserNotify& record);
void FillLinkAnchor(const roomserver::mp_link_anchor_notify& message, LinkAnchorNotify& record);
// The outcome is in the record's result field; the function itself has none to return.
void FillLinkResult(const roomserver::mp_link_result_notify& message, LinkResultNotify& record);
void FillCancelLink(const roomserver::mp_cancel_link_notify& message, CancelLinkNotify& record);

}  // namespace talvik
