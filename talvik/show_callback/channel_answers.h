// Records of the channel and user answers made from their messages: entering and leaving, the
// channel's information and notice, black lists, managers, room profiles, online users and
// robots, amusement tasks, collections, unions and the system broadcast. Pure functions; text
// pointers lead into the message, which must outlive the record. Makers of records with lists
// return false when the lists would not fit the budget of one callback.
#pragma once

#include "korvo/room_records.h"
#include "roomserver.pb.h"
#include "show_callback/room_answer.h"

namespace talvik {

EnterChannelResponse_s MakeEnterChannel(const roomserver::enter_info_resp& message);
ExitChannelResponse_s MakeExitChannel(const roomserver::user_close_resp& message);
GetChannelInfoResponse_s MakeChannelInfo(const roomserver::channel_master_info& message);
GetChannelNoticeResponse_s MakeChannelNotice(const roomserver::channel_base_info& message);
SendSysBroadcastMsgRequest_s MakeSysBroadcast(const roomserver::channel_sys_broadcast& message);
UserInfo_s MakeUserInfo(const roomserver::user_info& message);
bool MakeOnlineUsers(const roomserver::online_user_info& message, ListAnswer<GetOnlineUserInfoResponse_s>& answer);
bool MakeChannelBlackList(const roomserver::hacker_user_list& message,
                          ListAnswer<GetChannelBlackListResponse_s>& answer);
bool MakeUserBlackList(const roomserver::user_hacker_user_list& message,
                       ListAnswer<GetUserBlackListResponse_s>& answer);
bool MakeChannelManagers(const roomserver::channel_manage_list& message,
                         ListAnswer<GetChannelManagerResponse_s>& answer);
GetAmusementTaskResponse_s MakeAmusementTask(const roomserver::amusement_task& message);
SetAmusementTaskFlowerResponse_s MakeFlowerAnswer(const roomserver::send_flower_response& message);
SetAmusementTaskHeartResponse_s MakeHeartAnswer(const roomserver::click_heart_response& message);
bool MakeCollectedChannels(const roomserver::user_collection_channel& message,
                           ListAnswer<GetCollectionUserChannelResponse_s>& answer);
bool MakeChannelUnions(const roomserver::union_channel_list& message,
                       ListAnswer<GetChannelUnionListResponse_s>& answer);

}  // namespace talvik
