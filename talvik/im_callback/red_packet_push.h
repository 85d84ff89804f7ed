// Red-packet events carried in group messages: a red packet put into a room (type 4001) and a
// red packet opened, with its luckiest receivers (type 4002). An event that does not decode, or
// would take more memory than one callback may, is dropped without a report.
#pragma once

#include "MessageTransferServer.pb.h"
#include "im_callback/im_packet.h"

namespace talvik {

void OnSendRedPackPush(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnOpenRedPackPush(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);

}  // namespace talvik
