// Records of the microphone, free-voice, gift, balance, VIP, car and live-start answers made from
// their messages. Pure functions; text pointers lead into the message, which must outlive the
// record. Makers of records with lists return false when the lists would not fit the budget of
// one callback.
#pragma once

#include "korvo/room_records.h"
#include "roomserver.pb.h"
#include "show_callback/room_answer.h"

namespace talvik {

ControlMenuMicResponse_s MakeMicMenuAnswer(const roomserver::mic_control_menu_resp& message);
ControlMicQueueResponse_s MakeMicQueueAnswer(const roomserver::control_mic_resp& message);
bool MakeMicState(const roomserver::mic_state_info& message, ListAnswer<GetMicStateInfoResponse_s>& answer);
bool MakeMicUsers(const roomserver::queue_mic_user_list& message, ListAnswer<GetMicUserListResponse_s>& answer);
// The free-voice list and the free-voice request share their message and their record's shape.
bool MakeFreeVoiceList(const roomserver::free_audio_response& message,
                       ListAnswer<GetFreeVoiceUserListResponse_s>& answer);
bool MakeFreeVoiceRequest(const roomserver::free_audio_response& message,
                          ListAnswer<RequestFreeVoiceResponse_s>& answer);
GetGiftResponse_s MakeGiftConfig(const roomserver::global_gift_conf& message);
SendGiftResponse_s MakeSendGiftAnswer(const roomserver::gift_expand_rsp& message);
bool MakeGlobalGiftConf(const roomserver::global_gift_conf_response& message,
                        ListAnswer<GetGlobalGiftConfResponse_s>& answer);
bool MakeGlobalGiftInfo(const roomserver::global_gift_info_response& message,
                        ListAnswer<GetGlobalGiftInfoResponse_s>& answer);
bool MakeAccountBalance(const roomserver::usr_account_query_resp& message,
                        ListAnswer<QueryAccountBalanceResponse_s>& answer);
bool MakeVipUsers(const roomserver::vip_top_user_list& message, ListAnswer<GetVipUsersResponse_s>& answer);
GetCarConfigResponse_s MakeCarConfig(const roomserver::global_car_config& message);
NotifyLiveStartResponse_s MakeLiveStartAnswer(const roomserver::notify_live_start_response& message);

}  // namespace talvik
