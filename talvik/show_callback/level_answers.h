// Records of the limit, level, ranking, visit-record and anchor answers made from their
// messages. Pure functions; text pointers lead into the message, which must outlive the record.
// Makers of records with lists return false when the lists would not fit the budget of one
// callback.
#pragma once

#include "korvo/room_records.h"
#include "roomserver.pb.h"
#include "show_callback/room_answer.h"

namespace talvik {

bool MakeChannelLimits(const roomserver::channel_limit_user_list& message,
                       ListAnswer<GetChannelLimitUserListResponse_s>& answer);
GetChannelWriteLimitResponse_s MakeWriteLimit(const roomserver::channel_typewriting_info& message);
bool MakeVestLevel(const roomserver::level_control_vest_responce& message,
                   ListAnswer<GetLevelControlVestResponse_s>& answer);
bool MakeVipLevel(const roomserver::level_control_vip_responce& message,
                  ListAnswer<GetLevelControlVipResponse_s>& answer);
bool MakeNobleLevel(const roomserver::level_control_noble_responce& message,
                    ListAnswer<GetLevelControlNobleResponse_s>& answer);
bool MakeAnchorLevel(const roomserver::level_control_anchor_responce& message,
                     ListAnswer<GetLevelControlAnchorResponse_s>& answer);
LevelControl_s MakeControlGlobal(const roomserver::level_control_list& message);
bool MakeTopSpenders(const roomserver::expend_top_user_list& message, ListAnswer<GetExpendTopUserResponse_s>& answer);
bool MakeVisitRecords(const roomserver::user_visit_record_list& message, ListAnswer<GetVisitRecordResponse_s>& answer);
bool MakeLiveAnchors(const roomserver::live_anchor_resp& message, ListAnswer<GetLiveAnchorListResponse_s>& answer);
bool MakeSupportTeams(const roomserver::supporting_team_list& message, ListAnswer<GetSupportTeamsResponse_s>& answer);
GetIntimateResponse_s MakeIntimacy(const roomserver::anchor_intimate& message);
GetAnchorInfoResponse_s MakeAnchorInfo(const roomserver::anchor_info& message);

}  // namespace talvik
