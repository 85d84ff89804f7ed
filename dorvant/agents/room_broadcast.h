// A managers' broadcast to a room, as the room agent and the room chat agent send it.
// Any thread.
#pragma once

#include "dorvant/records/room_requests.h"

class IKorvoCommon;

// Sends the broadcast to the room: at most 12 management levels, the message cut to its
// field. Returns the request's sequence number (0 when it could not be sent).
int sendRoomBroadcast(IKorvoCommon& client, quint64 channelId, const SetBroadcastRequest& broadcast);
