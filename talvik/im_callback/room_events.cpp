/*
 * Routes a room event carried in a group message to the handler of its message type.
 * DispatchRoomNotification starts from a raw frame, DeliverRoomEvent from a push already parsed;
 * both end in one search of a constant table. Each row pairs a fill with a host callback through
 * the RoomEvent template, which does the decoding, the push header and the error report. A type
 * without a row is reported to the host, whereas a frame whose body does not decode is dropped
 * silently.
 */
#include "im_callback/room_events.h"

#include <algorithm>
#include <iterator>

#include "im_callback/im_handler.h"
#include "im_callback/room_event.h"
#include "records/room_event_fills.h"

namespace talvik {

namespace {

using N = IKorvoCallBackNotify;
using RoomEventHandler = void (*)(const GroupPushEnvelope& envelope, const ImContext& context);

// One row of the table. Every RoomEvent instantiation has the same signature, so events with
// different message and record types fit one array. The compiler rejects a row whose callback
// takes another record than its fill makes. A fill may serve several rows: 2000 and 2017 share
// FillUserOnline and differ only in the callback.
struct RoomEventRoute {
  // The search key. Rows must stay ascending, or the binary search can miss them, and unique,
  // since it stops at the first match and a second row would never run.
  uint32_t message_type;
  RoomEventHandler handler;
};

// In ascending order of message type.
constexpr RoomEventRoute kRoomEventRoutes[] = {
    {2000, &RoomEvent<&FillUserOnline, &N::OnNotifyUserOnline>},
    {2001, &RoomEvent<&FillOnlineUserCount, &N::OnNotifyOnlineUserCount>},
    {2002, &RoomEvent<&FillSupportingTeamList, &N::OnNotifySupportingTeam>},
    {2003, &RoomEvent<&FillSendFlower, &N::OnNotifySendFlower>},
    {2004, &RoomEvent<&FillClickHeart, &N::OnNotifyClickHeart>},
    {2005, &RoomEvent<&FillSetChannelInfo, &N::OnNotifySetChannelInfo>},
    {2006, &RoomEvent<&FillControlMic, &N::OnNotifyControlMic>},
    {2007, &RoomEvent<&FillMicControlMenu, &N::OnNotifyMicControlMenu>},
    {2008, &RoomEvent<&FillSendGift, &N::OnNotifySendGift>},
    {2009, &RoomEvent<&FillExitChannel, &N::OnNotifyExitChannel>},
    {2010, &RoomEvent<&FillSubscribeLiveCount, &N::OnNotifySubscribeLiveCount>},
    {2011, &RoomEvent<&FillSetChannelBaseInfo, &N::OnNotifySetChannelBaseInfo>},
    {2012, &RoomEvent<&FillSetChannelManager, &N::OnNotifySetChannelManager>},
    {2013, &RoomEvent<&FillSetChannelBroadcast, &N::OnNotifySetChannelBroadcast>},
    {2014, &RoomEvent<&FillSetChannelBlackUser, &N::OnNotifySetChannelBlackUser>},
    {2016, &RoomEvent<&FillExpendTopUserChange, &N::OnNotifyExpendTopUserChange>},
    {2017, &RoomEvent<&FillUserOnline, &N::OnNotifySetUserInfo>},
    {2018, &RoomEvent<&FillSetAnchorInfo, &N::OnNotifySetAnchorInfo>},
    {2019, &RoomEvent<&FillKickChannelUser, &N::OnNotifyKickChannelUser>},
    {2020, &RoomEvent<&FillChangeSupportingTeam, &N::OnNotifyChangeSupportingTeam>},
    {2021, &RoomEvent<&FillBroadcastMsg, &N::OnNotifyBroadcastMsg>},
    {2022, &RoomEvent<&FillSetBroadcast, &N::OnNotifySetBroadcast>},
    {2026, &RoomEvent<&FillChannelManageUserInfo, &N::OnNotifyChannelManageUserInfo>},
    {2027, &RoomEvent<&FillVoiceUserChanged, &N::OnNotifyVoiceUserChanged>},
    {2028, &RoomEvent<&FillShoutTrumpet, &N::OnNotifyShoutTrumpet>},
    {2029, &RoomEvent<&FillFrozenChannel, &N::OnNotifyFrozenChannel>},
    {2030, &RoomEvent<&FillAnchorMicStarted, &N::OnNotifyAnchorMicStarted>},
    {2031, &RoomEvent<&FillSetNoble, &N::OnNotifySetNoble>},
    {2032, &RoomEvent<&FillRenewNoble, &N::OnNotifyRenewNoble>},
    {2033, &RoomEvent<&FillLiveStarted, &N::OnNotifyLiveStarted>},
    {2034, &RoomEvent<&FillSetChannelLimitUser, &N::OnNotifySetChannelLimitUser>},
    {2035, &RoomEvent<&FillChannelWriteLimit, &N::OnNotifyChannelWriteLimit>},
    {2036, &RoomEvent<&FillUserUpdateVyid, &N::OnNotifyUserUpdateVyid>},
    {2037, &RoomEvent<&FillUserSignVip, &N::OnNotifyUserSignVip>},
    {2038, &RoomEvent<&FillUserUpdateBaseInfo, &N::OnNotifyUserUpdateBaseInfo>},
    {2039, &RoomEvent<&FillUserUpdateCar, &N::OnNotifyUserUpdateCar>},
    {2040, &RoomEvent<&FillForbidChannelMic, &N::OnNotifyForbidChannelMic>},
    {2041, &RoomEvent<&FillForbidAnchorMic, &N::OnNotifyForbidAnchorMic>},
    {2042, &RoomEvent<&FillFrozenUser, &N::OnNotifyFrozenUser>},
    {2043, &RoomEvent<&FillQuitUnionChannel, &N::OnNotifyQuitUnionChannel>},
    {2044, &RoomEvent<&FillGiftContinueEnd, &N::OnNotifyGiftContinueEnd>},
    {2045, &RoomEvent<&FillShortId, &N::OnNotifyBindChannelShortID>},
    {2097, &RoomEvent<&FillSetGift, &N::OnNotifySetGift>},
    {2098, &RoomEvent<&FillSetControlGlobal, &N::OnNotifySetControlGlobal>},
    {2099, &RoomEvent<&FillUpdateCarConfig, &N::OnNotifyUpdateCarConfig>},
    {2100, &RoomEvent<&FillSetUpdateConfig, &N::OnNotifySetUpdateConfig>},
    {2201, &RoomEvent<&FillStartLive, &N::onStartLiveNotify>},
    {2202, &RoomEvent<&FillStopLive, &N::onStopLiveNotify>},
    {2203, &RoomEvent<&FillLinkUser, &N::onLinkUserNotify>},
    {2204, &RoomEvent<&FillLinkAnchor, &N::onLinkAnchorNotify>},
    {2206, &RoomEvent<&FillLinkResult, &N::onLinkResultNotify>},
    {2207, &RoomEvent<&FillCancelLink, &N::onCancelLinkNotify>},
};

}  // namespace

void DeliverRoomEvent(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context) {
  const GroupPushEnvelope envelope = EnvelopeOf(push);
  // Finds the first row whose type is not below the wanted one, which is not yet a match: 2015 has
  // no row and lands on 2016, and 2300 lies past the last row and yields the end.
  const auto* route = std::lower_bound(std::begin(kRoomEventRoutes), std::end(kRoomEventRoutes), envelope.message_type,
                                       [](const RoomEventRoute& r, uint32_t type) { return r.message_type < type; });
  // The end test has to come first, because the end pointer must not be dereferenced. The
  // comparison after it turns away gaps such as 2015.
  if (route == std::end(kRoomEventRoutes) || route->message_type != envelope.message_type) {
    ReportUndeliverable(envelope, context, kEventWithoutHandler);
    return;
  }
  // Nothing comes back from here: the handler itself tells the host when the event does not decode
  // or exceeds the callback's memory budget.
  route->handler(envelope, context);
}

void DispatchRoomNotification(const ImPacket& packet, const ImContext& context) {
  vy_mts::DownlinkGroupMessageRequest push;
  // Without a decoded push there is no group, sender or message type to name in a report, so the
  // host hears nothing from this function.
  if (!ParseBody(packet, push)) return;
  DeliverRoomEvent(push, context);
}

}  // namespace talvik
