// The packet router: the sink the event agent calls. Transport events go to the host's callback
// object as they are; received frames go to the room dispatcher (room, link-mic and red-packet
// answers) or to the IM dispatcher (everything else, group pushes included).
//
// Threads: SetNotify runs on the host's thread before the transport starts; every other member
// runs on the event agent's worker thread, one call at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "im_callback/im_callback.h"
#include "korvo/IKorvoCommon.h"
#include "transport/message_handler.h"

class ShowCallback;

class KORVO_MessageHandler final : public vywire::IMessageHandler {
 public:
  KORVO_MessageHandler();
  ~KORVO_MessageHandler();
  KORVO_MessageHandler(const KORVO_MessageHandler&) = delete;
  KORVO_MessageHandler& operator=(const KORVO_MessageHandler&) = delete;

  // 0 for a null notify. Otherwise keeps it, builds the dispatchers anew around it and returns 1.
  int SetNotify(IKorvoCallBackNotify* notify);

  void OnConnectionEvent(int32_t code, const char* text, const char* detail) override;
  void OnPacket(const vywire::Packet& packet) override;
  void OnPacketTimeOut(const vywire::Packet& request) override;
  void OnPacketSendFailed(const vywire::Packet& request) override;

  // Room, link-mic and red-packet answers: the commands the command table gives the room
  // dispatcher.
  static bool IsRoomCommand(uint16_t cmd_id);

 private:
  // Where room answers go until the room dispatcher takes them.
  void RouteToRoomDispatcher(const vywire::Packet& packet);

  IKorvoCallBackNotify* notify_ = nullptr;
  std::unique_ptr<ImCallback> im_;
  std::unique_ptr<ShowCallback> show_;
};
