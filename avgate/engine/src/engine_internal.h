// What the engine's parts share: the network data callback that Vy_init hands the network
// client, and the host's packet upload.
#pragma once

#include <cstdint>

#include "kestrap/kestrap.h"

namespace avgate {

// Wiremod's data callback: one received packet for the player registered with the stream.
int PlayerNetworkData(void* player, int type, const void* packet, int length);

// The host's packet upload: the frame header, then the payload, on the channel of its kind;
// -1 (nothing sent) when both pass the largest upload block.
int UploadEncodedPacket(const KR_Packet* packet);

// The user id the network client was last connected as; -1 before.
int ConnectedUserId();

// A camera's frames a second from frames counted over elapsed microseconds since the first.
int MeasuredFrameRate(int frames, int64_t elapsed_us);

}  // namespace avgate
