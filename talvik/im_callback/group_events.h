// Group events and texts carried in group messages: members joining, leaving and removed,
// managers set, groups dissolved, remarks, information, options, notices and cards changed
// (types 1001 to 1010), a member's state (3001) and a pushed text (3002). An event whose payload
// does not decode is dropped without a report.
#pragma once

#include "MessageTransferServer.pb.h"
#include "im_callback/im_packet.h"

namespace talvik {

void OnMemberJoined(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnMemberLeft(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnMemberKickedOut(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnManagerSet(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnGroupDropped(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnMemberRemarkChanged(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnGroupInfoChanged(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnGroupOptionChanged(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnGroupNoticeChanged(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnMemberCardChanged(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnMemberState(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);
void OnGroupPushText(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context);

}  // namespace talvik
