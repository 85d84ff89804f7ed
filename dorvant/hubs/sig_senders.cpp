/*
 * Supplies the single instance of each signal hub, so that the code that emits and the code that
 * connects meet at the same object without passing it around.
 */
#include "dorvant/hubs/buddy_sig_sender.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/hubs/login_sig_sender.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "dorvant/hubs/util_sig_sender.h"

// Each hub is created without parent on first use and kept until the process ends.

LoginSigSender* LoginSigSender::instance() {
  // Initialization of a local static runs once even when two threads arrive together, so both get
  // the same hub.
  static LoginSigSender* const hub = new LoginSigSender;
  return hub;
}

BuddySigSender* BuddySigSender::instance() {
  static BuddySigSender* const hub = new BuddySigSender;
  return hub;
}

ChatSigSender* ChatSigSender::instance() {
  static ChatSigSender* const hub = new ChatSigSender;
  return hub;
}

GroupChatSigSender* GroupChatSigSender::instance() {
  static GroupChatSigSender* const hub = new GroupChatSigSender;
  return hub;
}

GroupChatSigSenderForUI* GroupChatSigSenderForUI::instance() {
  // A separate object from the GroupChatSigSender hub: a receiver connected to one hears nothing
  // emitted on the other.
  static GroupChatSigSenderForUI* const hub = new GroupChatSigSenderForUI;
  return hub;
}

UtilSigSender* UtilSigSender::instance() {
  static UtilSigSender* const hub = new UtilSigSender;
  return hub;
}

RoomSigSender* RoomSigSender::instance() {
  static RoomSigSender* const hub = new RoomSigSender;
  return hub;
}

RoomMicModeSigSender* RoomMicModeSigSender::instance() {
  static RoomMicModeSigSender* const hub = new RoomMicModeSigSender;
  return hub;
}
