/*
 * Passes transport events straight to the host's callback object and sorts received packets
 * between two dispatchers by looking up the command id. SetNotify has to come first: until then
 * the three members are null, so events are dropped, and packets too once their line is logged.
 */
#include "lifecycle/message_router.h"

#include <glog/logging.h>

#include <cstdio>

#include "commands/command_table.h"
#include "show_callback/show_callback.h"
#include "transport/packet.h"

KORVO_MessageHandler::KORVO_MessageHandler() = default;

// Defined here because the header only forward-declares ShowCallback, and unique_ptr needs the
// complete type to delete it.
KORVO_MessageHandler::~KORVO_MessageHandler() = default;

int KORVO_MessageHandler::SetNotify(IKorvoCallBackNotify* notify) {
  if (notify == nullptr) return 0;
  notify_ = notify;
  im_ = std::make_unique<ImCallback>(*notify_);
  show_ = std::make_unique<ShowCallback>(*notify_);
  return 1;
}

void KORVO_MessageHandler::OnConnectionEvent(int32_t code, const char* text, const char* detail) {
  if (notify_) notify_->OnConnectHandler(code, text, detail);
}

void KORVO_MessageHandler::OnPacketTimeOut(const vywire::Packet& request) {
  if (notify_) notify_->OnTimeOut(request.header.cmd_id, request.header.cseq);
}

void KORVO_MessageHandler::OnPacketSendFailed(const vywire::Packet& request) {
  if (notify_) notify_->OnSendMessageError(request.header.cmd_id, request.header.cseq);
}

bool KORVO_MessageHandler::IsRoomCommand(uint16_t cmd_id) {
  // An id missing from the table counts as not a room command, so OnPacket hands it to the IM
  // dispatcher.
  const vycmd::Command* command = vycmd::Find(cmd_id);
  return command != nullptr && command->dispatcher == vycmd::Dispatcher::kRoom;
}

void KORVO_MessageHandler::OnPacket(const vywire::Packet& packet) {
  const vywire::PacketHeader& h = packet.header;
  char line[100];
  std::snprintf(line, sizeof line, "[cmd_id: 0x%04x mod:%d error:%d len:%d] %s", h.cmd_id, h.mode, h.error,
                static_cast<int>(h.len), vycmd::NameOf(h.cmd_id));
  LOG(INFO) << line;
  if (IsRoomCommand(h.cmd_id)) {
    RouteToRoomDispatcher(packet);
  } else if (im_) {
    im_->Dispatch(packet);
  }
}

void KORVO_MessageHandler::RouteToRoomDispatcher(const vywire::Packet& packet) {
  if (show_) show_->OnPacket(packet);
}
