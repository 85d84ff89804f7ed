#include "im_callback/group_push.h"

#include <algorithm>
#include <iterator>

#include "im_callback/group_events.h"
#include "im_callback/im_handler.h"
#include "im_callback/message_records.h"
#include "im_callback/red_packet_push.h"
#include "im_callback/room_events.h"

namespace talvik {

namespace {

using Push = vy_mts::DownlinkGroupMessageRequest;

// Type 17 carries nothing for the host.
void Ignore(const Push&, const ImContext&) {}

void OnGroupChat(const Push& push, const ImContext& context) {
  GroupChatMessage_s record{};
  FillGroupChatMessage(push, record);
  context.notify.RecvMsg_RecvGroupMsg(RecordAddress(record));
}

// Message types first to last go to the handler; the rows are in ascending order.
struct PushRoute {
  uint32_t first;
  uint32_t last;
  GroupPushHandler handler;
};

constexpr PushRoute kPushRoutes[] = {
    {17, 17, &Ignore},
    {1001, 1001, &OnMemberJoined},
    {1002, 1002, &OnMemberLeft},
    {1003, 1003, &OnMemberKickedOut},
    {1004, 1004, &OnManagerSet},
    {1005, 1005, &OnGroupDropped},
    {1006, 1006, &OnMemberRemarkChanged},
    {1007, 1007, &OnGroupInfoChanged},
    {1008, 1008, &OnGroupOptionChanged},
    {1009, 1009, &OnGroupNoticeChanged},
    {1010, 1010, &OnMemberCardChanged},
    // Room events; the switch reports the types in these ranges that it has no handler for.
    {2000, 2022, &DeliverRoomEvent},
    {2026, 2045, &DeliverRoomEvent},
    {2097, 2100, &DeliverRoomEvent},
    {2201, 2204, &DeliverRoomEvent},
    {2206, 2207, &DeliverRoomEvent},
    {3001, 3001, &OnMemberState},
    {3002, 3002, &OnGroupPushText},
    {4001, 4001, &OnSendRedPackPush},
    {4002, 4002, &OnOpenRedPackPush},
};

GroupPushHandler HandlerOf(uint32_t message_type) {
  const auto* route = std::lower_bound(std::begin(kPushRoutes), std::end(kPushRoutes), message_type,
                                       [](const PushRoute& r, uint32_t type) { return r.last < type; });
  if (route != std::end(kPushRoutes) && route->first <= message_type) return route->handler;
  return &OnGroupChat;
}

}  // namespace

GroupPushEnvelope EnvelopeOf(const Push& push) {
  GroupPushEnvelope envelope;
  envelope.group_id = push.group_id().number();
  envelope.from_user_id = push.from_user_id();
  envelope.group_type = static_cast<uint32_t>(push.group_id().type());
  envelope.message_pts = push.message_pts();
  envelope.message_type = push.message_type();
  envelope.message = push.message();
  return envelope;
}

void OnGroupMessagePush(const ImPacket& packet, const ImContext& context) {
  context.notify.OnNotifyMessageRecv(packet.cmd_id, "group notify message received");
  Push push;
  if (!ParseBody(packet, push)) return;
  HandlerOf(push.message_type())(push, context);
}

}  // namespace talvik
