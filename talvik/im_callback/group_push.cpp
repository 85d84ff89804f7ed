#include "im_callback/group_push.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "im_callback/group_events.h"
#include "im_callback/im_handler.h"
#include "im_callback/message_records.h"
#include "im_callback/red_packet_push.h"
#include "im_callback/reused_message.h"
#include "im_callback/room_events.h"

namespace talvik {

namespace {

using Push = vy_mts::DownlinkGroupMessageRequest;

// Type 17 carries nothing for the host.
void Ignore(const Push&, const ImContext&) {}

// The chat record is 8 KiB, nearly all text. Each thread keeps one and clears only what the
// previous text left behind the new one, so the host still sees a zero-filled record without
// 8 KiB cleared per message. A chat delivered from within the host's callback gets its own.
class KeptChatRecord {
 public:
  KeptChatRecord() {
    if (slot_.in_use) {
      record_ = &own_.emplace();
    } else {
      slot_.in_use = true;
      record_ = &slot_.record;
    }
  }
  ~KeptChatRecord() {
    if (record_ == &slot_.record) slot_.in_use = false;
  }
  KeptChatRecord(const KeptChatRecord&) = delete;
  KeptChatRecord& operator=(const KeptChatRecord&) = delete;

  const GroupChatMessage_s& Fill(const Push& push) {
    FillGroupChatMessage(push, *record_);
    if (record_ == &slot_.record) {
      const size_t used = std::strlen(record_->message) + 1;
      if (slot_.dirty > used) std::memset(record_->message + used, 0, slot_.dirty - used);
      slot_.dirty = used;
    }
    return *record_;
  }

 private:
  struct Slot {
    GroupChatMessage_s record{};
    size_t dirty = 0;  // bytes of the text array that may be other than zero
    bool in_use = false;
  };
  static thread_local Slot slot_;
  GroupChatMessage_s* record_;
  // Made (zero-filled) only for a nested chat: clearing 8 KiB for every chat is what the kept
  // record saves.
  std::optional<GroupChatMessage_s> own_;
};
thread_local KeptChatRecord::Slot KeptChatRecord::slot_;

void OnGroupChat(const Push& push, const ImContext& context) {
  KeptChatRecord record;
  context.notify.RecvMsg_RecvGroupMsg(RecordAddress(record.Fill(push)));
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
  ReusedMessage<Push> push;
  if (!push.Parse(packet.body)) return;
  HandlerOf(push->message_type())(*push, context);
}

}  // namespace talvik
