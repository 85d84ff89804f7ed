// The room half of the callback proxy: one row per callback, each on its hub and signal with
// its carried record, its sequence number taken out of the registry or not; the red-packet
// push's all-channel rule; records that outlive the signalling client's memory.
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "im_callback_proxy.h"
#include "packed_value.h"
#include "qt_test_support.h"
#include "room_request_registry.h"
#include "shared_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Call = std::function<void(IMCallBackProxy&, int cseq)>;

// One answer callback under test. Hub is a template parameter because a pointer to member is tied
// to its class, so rows for different hubs cannot share one vector.
template <typename Hub>
struct AnswerRow {
  const char* callback;
  void (Hub::*signal)(QVariant, int, int, QString);
  // Calls the callback with the sequence number chosen by checkAnswers. The rows pass an empty
  // record, status -1 and text "404", which are the values checkAnswers expects back.
  Call call;
  // The type name the emitted QVariant must report; it tells which record was wrapped even though
  // the record itself is empty.
  const char* carried;
};

// The push counterpart of AnswerRow: a push answers no request, so neither its signal nor its call
// has a sequence number.
template <typename Hub>
struct PushRow {
  const char* callback;
  void (Hub::*signal)(QVariant, int, QString);
  std::function<void(IMCallBackProxy&)> call;
  const char* carried;
};

// GoogleTest builds a new fixture for each test, so the proxy and the counter start afresh, while
// the hubs and the registry are reached through instance() and carry their state from one test to
// the next. A test should therefore take out what it registers.
class RoomProxy : public testing::Test {
 protected:
  // Runs before each test, so both calls are repeated within one process. The member initialisers,
  // including the proxy's construction, have already run when this body starts.
  RoomProxy() {
    testApp();
    registerSharedTypes();
  }

  // Every answer row: emitted once on its signal with the status as given, carrying its record,
  // and its sequence number gone from the registry.
  template <typename Hub>
  void checkAnswers(const std::vector<AnswerRow<Hub>>& rows) {
    for (const auto& row : rows) {
      // The recorder has to exist before the callback runs, or the emission would be missed. It
      // lives for one row only, so its count starts from nothing for the next callback.
      SignalRecorder heard(Hub::instance(), row.signal);
      const int cseq = ++nextCseq;
      // Puts an entry in the registry for the callback to remove; without it the final take would
      // give 0 whether or not the proxy had done its part.
      registry->registerRequest(2, static_cast<uint>(cseq));
      row.call(proxy, cseq);
      // A failed ASSERT returns from this helper, not from the test: the remaining rows of this
      // table are skipped, but a later checkAnswers call in the same test still runs. It also
      // keeps last() from being read when nothing was recorded.
      ASSERT_TRUE(heard.waitFor()) << row.callback;
      EXPECT_EQ(heard.count(), 1u) << row.callback;
      const auto& [res, seq, errNo, errMsg] = heard.last();
      EXPECT_STREQ(res.typeName(), row.carried) << row.callback;
      EXPECT_EQ(seq, cseq) << row.callback;
      // A failure status is used on purpose in the rows: the signal must be emitted and the entry
      // removed for a refused request as well, and a status of -1 cannot be mistaken for a default
      // 0.
      EXPECT_EQ(errNo, -1) << row.callback;
      EXPECT_EQ(errMsg, QStringLiteral("404")) << row.callback;
      // take gives 0 for a number that has no entry, so this shows that the callback already
      // removed it. If it had not, this call would remove it and the next row would still start
      // clean.
      EXPECT_EQ(registry->take(static_cast<uint>(cseq)), 0) << row.callback;
    }
  }

  // The same loop as checkAnswers without the registry steps. It expects status 0 and an empty
  // text, which is what the proxy must make of the null text pointer that the push rows pass.
  template <typename Hub>
  void checkPushes(const std::vector<PushRow<Hub>>& rows) {
    for (const auto& row : rows) {
      SignalRecorder heard(Hub::instance(), row.signal);
      row.call(proxy);
      ASSERT_TRUE(heard.waitFor()) << row.callback;
      const auto& [res, errNo, errMsg] = heard.last();
      EXPECT_STREQ(res.typeName(), row.carried) << row.callback;
      EXPECT_EQ(errNo, 0) << row.callback;
      EXPECT_TRUE(errMsg.isEmpty()) << row.callback;
    }
  }

  IMCallBackProxy proxy;
  RoomRequestRegistry* registry = RoomRequestRegistry::instance();
  // Incremented before use, so the first row of a test gets 1001. The count runs on across several
  // checkAnswers calls in one test, which keeps the numbers distinct between hubs.
  int nextCseq = 1000;
};

using Room = RoomSigSender;
using Mic = RoomMicModeSigSender;

TEST_F(RoomProxy, EachRoomAnswerReachesItsSignalWithItsRecordAndLeavesTheRegistry) {
  // Hub is named explicitly because it cannot be deduced from a braced list. Callback, signal and
  // record names do not always correspond: OnSendGift goes to sig_onReciveGift, OnNotifyLiveStart
  // to sig_onLiveStart, and three different setters carry SetChannelNoticeResponse_s. Copy the
  // names from the declarations when adding a row, rather than deriving one from another.
  checkAnswers<Room>({
      {"OnEnterChannel", &Room::sig_onEnterChannel, [](auto& p, int c) { p.OnEnterChannel({}, c, -1, "404"); },
       "EnterChannelResponse_s"},
      {"OnExitChannel", &Room::sig_onExitChannel, [](auto& p, int c) { p.OnExitChannel({}, c, -1, "404"); },
       "ExitChannelResponse_s"},
      {"OnGetChannelInfo", &Room::sig_onGetChannelInfo, [](auto& p, int c) { p.OnGetChannelInfo({}, c, -1, "404"); },
       "GetChannelInfoResponse"},
      {"OnSetChannelInfo", &Room::sig_onSetChannelInfo, [](auto& p, int c) { p.OnSetChannelInfo({}, c, -1, "404"); },
       "SetChannelNoticeResponse_s"},
      {"OnGetUserInfo", &Room::sig_onGetUserInfo, [](auto& p, int c) { p.OnGetUserInfo({}, c, -1, "404"); },
       "UserInfo"},
      {"OnGetAnchorInfo", &Room::sig_onGetAnchorInfo, [](auto& p, int c) { p.OnGetAnchorInfo({}, c, -1, "404"); },
       "GetAnchorInfoResponse"},
      {"OnGetChannelManager", &Room::sig_onGetChannelManager,
       [](auto& p, int c) { p.OnGetChannelManager({}, c, -1, "404"); }, "GetChannelManagerResponse"},
      {"OnSetChannelManageUserInfo", &Room::sig_onSetChannelManageUserInfo,
       [](auto& p, int c) { p.OnSetChannelManageUserInfo({}, c, -1, "404"); }, "SetChannelNoticeResponse_s"},
      {"OnGetChannelNotice", &Room::sig_onGetChannelNotice,
       [](auto& p, int c) { p.OnGetChannelNotice({}, c, -1, "404"); }, "GetChannelNoticeResponse"},
      {"OnSetChannelNotice", &Room::sig_onSetChannelNotice,
       [](auto& p, int c) { p.OnSetChannelNotice({}, c, -1, "404"); }, "SetChannelNoticeResponse_s"},
      {"OnGetUserBlackList", &Room::sig_onGetUserBlackList,
       [](auto& p, int c) { p.OnGetUserBlackList({}, c, -1, "404"); }, "GetUserBlackListResponse"},
      {"OnSetUserBlackList", &Room::sig_onSetUserBlackList,
       [](auto& p, int c) { p.OnSetUserBlackList({}, c, -1, "404"); }, "SetUserBlackListResponse"},
      {"OnGetChannelBlackList", &Room::sig_onGetChannelBlackList,
       [](auto& p, int c) { p.OnGetChannelBlackList({}, c, -1, "404"); }, "GetChannelBlackListResponse"},
      {"OnSetChannelBlackList", &Room::sig_onSetChannelBlackList,
       [](auto& p, int c) { p.OnSetChannelBlackList({}, c, -1, "404"); }, "SetUserBlackListResponse"},
      {"OnGetAmusementTask", &Room::sig_onGetAmusementTask,
       [](auto& p, int c) { p.OnGetAmusementTask({}, c, -1, "404"); }, "GetAmusementTaskResponse"},
      {"OnSetAmusementTaskFlower", &Room::sig_onSetAmusementTaskFlower,
       [](auto& p, int c) { p.OnSetAmusementTaskFlower({}, c, -1, "404"); }, "SetAmusementTaskFlowerResponse"},
      {"OnSetAmusementTaskHeart", &Room::sig_onSetAmusementTaskHeart,
       [](auto& p, int c) { p.OnSetAmusementTaskHeart({}, c, -1, "404"); }, "SetAmusementTaskHeartResponse"},
      {"OnSetLiveNotifyMe", &Room::sig_onSetLiveNotifyMe, [](auto& p, int c) { p.OnSetLiveNotifyMe({}, c, -1, "404"); },
       "SetLiveNotifyMeResponse"},
      {"OnNotifyLiveStart", &Room::sig_onLiveStart, [](auto& p, int c) { p.OnNotifyLiveStart({}, c, -1, "404"); },
       "NotifyLiveStartResponse"},
      {"OnGetMicStateInfo", &Room::sig_OnGetMicStateInfo, [](auto& p, int c) { p.OnGetMicStateInfo({}, c, -1, "404"); },
       "GetMicStateInfoResponse_s"},
      {"OnSendGift", &Room::sig_onReciveGift, [](auto& p, int c) { p.OnSendGift({}, c, -1, "404"); },
       "SendGiftResponse_s"},
      {"OnGetSupportTeams", &Room::sig_onGetSupportTeams, [](auto& p, int c) { p.OnGetSupportTeams({}, c, -1, "404"); },
       "GetSupportTeamsResponse"},
      {"OnGetIntimate", &Room::sig_onGetIntimate, [](auto& p, int c) { p.OnGetIntimate({}, c, -1, "404"); },
       "GetIntimateResponse"},
      {"OnGetExpendTopUser", &Room::sig_onGetExpendTopUser,
       [](auto& p, int c) { p.OnGetExpendTopUser({}, c, -1, "404"); }, "GetExpendTopUserResponse"},
      {"OnGetChannelUnionList", &Room::sig_onGetChannelUnionList,
       [](auto& p, int c) { p.OnGetChannelUnionList({}, c, -1, "404"); }, "GetChannelUnionListResponse"},
      {"OnGetOnlineUserInfo", &Room::sig_onGetOnlineUserInfo,
       [](auto& p, int c) { p.OnGetOnlineUserInfo({}, c, -1, "404"); }, "GetOnlineUserInfoResponse"},
      {"OnGetOnlineRobotInfo", &Room::sig_onGetOnlineRebotInfo,
       [](auto& p, int c) { p.OnGetOnlineRobotInfo({}, c, -1, "404"); }, "GetOnlineUserInfoResponse"},
      {"OnQueryAccountBalance", &Room::sig_onQueryAccountBalance,
       [](auto& p, int c) { p.OnQueryAccountBalance({}, c, -1, "404"); }, "QueryAccountBalanceResponse"},
      {"OnGetVipUsers", &Room::sig_onGetVipUsers, [](auto& p, int c) { p.OnGetVipUsers({}, c, -1, "404"); },
       "GetVipUsersResponse"},
      {"OnKickChannelUser", &Room::sig_onKickChannelUser, [](auto& p, int c) { p.OnKickChannelUser({}, c, -1, "404"); },
       "KickChannelUserResponse_s"},
      {"OnGetChannelLimitUserList", &Room::sig_onGetChannelLimitUserList,
       [](auto& p, int c) { p.OnGetChannelLimitUserList({}, c, -1, "404"); }, "GetChannelLimitUserListResponse"},
      {"OnSetChannelLimitUser", &Room::sig_onSetChannelLimitUser,
       [](auto& p, int c) { p.OnSetChannelLimitUser({}, c, -1, "404"); }, "SetChannelLimitUserResponse"},
      {"OnGetChannelWriteLimit", &Room::sig_onGetChannelWriteLimit,
       [](auto& p, int c) { p.OnGetChannelWriteLimit({}, c, -1, "404"); }, "GetChannelWriteLimitResponse_s"},
      {"OnSetChannelWriteLimit", &Room::sig_onSetChannelWriteLimit,
       [](auto& p, int c) { p.OnSetChannelWriteLimit({}, c, -1, "404"); }, "SetChannelWriteLimitResponse_s"},
      {"OnShoutTrumpet", &Room::sig_onShoutTrumpet, [](auto& p, int c) { p.OnShoutTrumpet({}, c, -1, "404"); },
       "ShoutTrumpetResponse_s"},
      {"OnUserQuitUnion", &Room::sig_onUserQuitUnion, [](auto& p, int c) { p.OnUserQuitUnion({}, c, -1, "404"); },
       "UserQuitUnionResponse_s"},
  });
}

TEST_F(RoomProxy, MicrophoneAndBroadcastAnswersReachTheirOwnHubs) {
  checkAnswers<Mic>({
      {"OnControlMenuMic", &Mic::sig_OnControlMenuMic, [](auto& p, int c) { p.OnControlMenuMic({}, c, -1, "404"); },
       "ControlMenuMicResponse_s"},
      {"OnControlMicQueue", &Mic::sig_OnControlMicQueue, [](auto& p, int c) { p.OnControlMicQueue({}, c, -1, "404"); },
       "ControlMicQueueResponse_s"},
      {"OnGetMicUserList", &Mic::sig_OnGetMicUserList, [](auto& p, int c) { p.OnGetMicUserList({}, c, -1, "404"); },
       "GetMicUserListResponse_s"},
      {"OnGetFreeVoiceUserList", &Mic::sig_OnGetFreeVoiceUserList,
       [](auto& p, int c) { p.OnGetFreeVoiceUserList({}, c, -1, "404"); }, "GetFreeVoiceUserListResponse_s"},
      {"OnRequestFreeVoice", &Mic::sig_OnRequestFreeVoice,
       [](auto& p, int c) { p.OnRequestFreeVoice({}, c, -1, "404"); }, "RequestFreeVoiceResponse_s"},
  });
  // A separate call, since the signal belongs to another class. After the five microphone rows
  // used 1001 to 1005, this row runs with 1006.
  checkAnswers<GroupChatSigSender>({
      {"OnSetBroadcast", &GroupChatSigSender::sig_onSetBroadcast,
       [](auto& p, int c) { p.OnSetBroadcast({}, c, -1, "404"); }, "SetBroadcastResponse_s"},
  });
}

TEST_F(RoomProxy, EachPushReachesItsSignalWithItsRecordAndAnEmptyText) {
  // Here too a record type may serve two signals: OnNotifyUserOnline and OnNotifySetUserInfo both
  // carry UserOnlineNotify, so the type name alone does not tell them apart and the recorder's
  // signal does.
  checkPushes<Room>({
      {"OnNotifyUserOnline", &Room::sig_onNotifyUserOnline, [](auto& p) { p.OnNotifyUserOnline({}, 0, nullptr); },
       "UserOnlineNotify"},
      {"OnNotifySetUserInfo", &Room::sig_onNotifySetUserInfo, [](auto& p) { p.OnNotifySetUserInfo({}, 0, nullptr); },
       "UserOnlineNotify"},
      {"OnNotifyExitChannel", &Room::sig_onNotifyExitChannel, [](auto& p) { p.OnNotifyExitChannel({}, 0, nullptr); },
       "ExitChannelNotify"},
      {"OnNotifyOnlineUserCount", &Room::sig_onNotifyOnlineUserCount,
       [](auto& p) { p.OnNotifyOnlineUserCount({}, 0, nullptr); }, "OnlineUserCountNotify_s"},
      {"OnNotifySupportingTeam", &Room::sig_onNotifySupportingTeam,
       [](auto& p) { p.OnNotifySupportingTeam({}, 0, nullptr); }, "SupportingTeamNotify"},
      {"OnNotifyChangeSupportingTeam", &Room::sig_onNotifyChangeSupportingTeam,
       [](auto& p) { p.OnNotifyChangeSupportingTeam({}, 0, nullptr); }, "ChangeSupportingTeamNotify"},
      {"OnNotifySendFlower", &Room::sig_onNotifySendFlower, [](auto& p) { p.OnNotifySendFlower({}, 0, nullptr); },
       "SendFlowerNotify"},
      {"OnNotifyClickHeart", &Room::sig_onNotifyClickHeart, [](auto& p) { p.OnNotifyClickHeart({}, 0, nullptr); },
       "ClickHeartNotify"},
      {"OnNotifySendGift", &Room::sig_onNotifyReciveGift, [](auto& p) { p.OnNotifySendGift({}, 0, nullptr); },
       "SendGiftNotify"},
      {"OnNotifyGiftContinueEnd", &Room::sig_onNotifyGiftContinueEnd,
       [](auto& p) { p.OnNotifyGiftContinueEnd({}, 0, nullptr); }, "GiftContinueEndNotify"},
      {"OnNotifySetGift", &Room::sig_onNotifyChangeGift, [](auto& p) { p.OnNotifySetGift({}, 0, nullptr); },
       "SetGiftNotify"},
      {"OnNotifySetChannelInfo", &Room::sig_onNotifySetChannelInfo,
       [](auto& p) { p.OnNotifySetChannelInfo({}, 0, nullptr); }, "SetChannelInfoNotify"},
      {"OnNotifySetChannelBaseInfo", &Room::sig_onNotifySetChannelBaseInfo,
       [](auto& p) { p.OnNotifySetChannelBaseInfo({}, 0, nullptr); }, "SetChannelBaseInfoNotify"},
      {"OnNotifySetChannelManager", &Room::sig_onNotifySetChannelManager,
       [](auto& p) { p.OnNotifySetChannelManager({}, 0, nullptr); }, "SetChannelManagerNotify"},
      {"OnNotifyChannelManageUserInfo", &Room::sig_onNotifyChannelManageUserInfo,
       [](auto& p) { p.OnNotifyChannelManageUserInfo({}, 0, nullptr); }, "ChannelManageUserInfoNotify"},
      {"OnNotifySetChannelBlackUser", &Room::sig_onNotifySetChannelBlackUser,
       [](auto& p) { p.OnNotifySetChannelBlackUser({}, 0, nullptr); }, "SetChannelBlackUserNotify"},
      {"OnNotifySetChannelLimitUser", &Room::sig_onNotifySetChannelLimitUser,
       [](auto& p) { p.OnNotifySetChannelLimitUser({}, 0, nullptr); }, "SetChannelLimitUserNotify"},
      {"OnNotifyChannelWriteLimit", &Room::sig_onNotifySetChannelWriteLimit,
       [](auto& p) { p.OnNotifyChannelWriteLimit({}, 0, nullptr); }, "ChannelWriteLimitNotify"},
      {"OnNotifySetAnchorInfo", &Room::sig_onNotifySetAnchorInfo,
       [](auto& p) { p.OnNotifySetAnchorInfo({}, 0, nullptr); }, "SetAnchorInfoNotify"},
      {"OnNotifyExpendTopUserChange", &Room::sig_onNotifyExpendTopUserChange,
       [](auto& p) { p.OnNotifyExpendTopUserChange({}, 0, nullptr); }, "ExpendTopUserChangeNotify"},
      {"OnNotifyKickChannelUser", &Room::sig_onNotifyKickChannelUser,
       [](auto& p) { p.OnNotifyKickChannelUser({}, 0, nullptr); }, "KickChannelUserNotify"},
      {"OnNotifyShoutTrumpet", &Room::sig_onNotifyShoutTrumpet, [](auto& p) { p.OnNotifyShoutTrumpet({}, 0, nullptr); },
       "ShoutTrumpetNotify"},
      {"OnNotifyFrozenChannel", &Room::sig_onNotifyFrozenChannel,
       [](auto& p) { p.OnNotifyFrozenChannel({}, 0, nullptr); }, "FrozenChannelNotify"},
      {"OnNotifyFrozenUser", &Room::sig_onNotifyFrozenUser, [](auto& p) { p.OnNotifyFrozenUser({}, 0, nullptr); },
       "FrozenUserNotify"},
      {"OnNotifySetNoble", &Room::sig_onNotifySetNoble, [](auto& p) { p.OnNotifySetNoble({}, 0, nullptr); },
       "SetNobleNotify"},
      {"OnNotifyRenewNoble", &Room::sig_onNotifyRenewNoble, [](auto& p) { p.OnNotifyRenewNoble({}, 0, nullptr); },
       "RenewNobleNotify"},
      {"OnNotifyLiveStarted", &Room::sig_onNotifyLiveStarted, [](auto& p) { p.OnNotifyLiveStarted({}, 0, nullptr); },
       "LiveStartedNotify"},
      {"OnNotifySubscribeLiveCount", &Room::sig_onNotifySubscribeLiveCount,
       [](auto& p) { p.OnNotifySubscribeLiveCount({}, 0, nullptr); }, "SubscribeLiveCountNotify"},
      {"OnNotifyQuitUnionChannel", &Room::sig_onNotifyQuitUnionChannel,
       [](auto& p) { p.OnNotifyQuitUnionChannel({}, 0, nullptr); }, "QuitUnionChannelNotify"},
      {"OnNotifyUpdateCarConfig", &Room::sig_onNotifyUpdateCarConfig,
       [](auto& p) { p.OnNotifyUpdateCarConfig({}, 0, nullptr); }, "UpdateCarConfigNotify"},
  });
  checkPushes<Mic>({
      {"OnNotifyMicControlMenu", &Mic::sig_OnNotifyMicControlMenu,
       [](auto& p) { p.OnNotifyMicControlMenu({}, 0, nullptr); }, "MicControlMenuNotify_s"},
      {"OnNotifyControlMic", &Mic::sig_OnNotifyControlMic, [](auto& p) { p.OnNotifyControlMic({}, 0, nullptr); },
       "ControlMicNotify_s"},
      {"OnNotifyVoiceUserChanged", &Mic::sig_OnNotifyVoiceUserChanged,
       [](auto& p) { p.OnNotifyVoiceUserChanged({}, 0, nullptr); }, "VoiceUserChangedNotify_s"},
      {"OnNotifyForbidChannelMic", &Mic::sig_OnNotifyForbidChannelMic,
       [](auto& p) { p.OnNotifyForbidChannelMic({}, 0, nullptr); }, "ForbidChannelMicNotify_s"},
      {"OnNotifyForbidAnchorMic", &Mic::sig_OnNotifyForbidAnchorMic,
       [](auto& p) { p.OnNotifyForbidAnchorMic({}, 0, nullptr); }, "ForbidAnchorMicNotify_s"},
  });
  checkPushes<GroupChatSigSender>({
      {"OnNotifySetBroadcast", &GroupChatSigSender::sig_onNotifySetBroadcast,
       [](auto& p) { p.OnNotifySetBroadcast({}, 0, nullptr); }, "SetBroadcastNotify"},
  });
}

// These signals carry a QString in first place instead of a QVariant, so the rows of the tables
// above do not fit them. The second half covers callbacks for which only the removal from the
// registry is checked.
TEST_F(RoomProxy, DocumentsTravelAsTextAndConsumedAnswersOnlyLeaveTheRegistry) {
  SignalRecorder gifts(Room::instance(), &Room::sig_onGetGift);
  SignalRecorder permissions(Room::instance(), &Room::sig_onGetControlGlobal);
  SignalRecorder pushedPermissions(Room::instance(), &Room::sig_onNotifySetControlGlobal);
  SignalRecorder rules(Room::instance(), &Room::sig_onGetSendRedPacketConfig);
  SignalRecorder cars(Room::instance(), &Room::sig_onGetCarConfig);
  const std::string giftText = R"({"gifts":[1,2]})";
  // The record only points into giftText and gives its length, 15 bytes here, so the string must
  // stay alive and unchanged during the callback.
  GetGiftResponse_s gift{giftText.c_str(), static_cast<uint32_t>(giftText.size())};
  // Only 51 is registered. The answers 52 to 54 have no entry, and their signals are expected all
  // the same: emission does not depend on the registry knowing the number.
  registry->registerRequest(33, 51);
  proxy.OnGetGift(gift, 51, 0, "200");
  // This record is given the text alone, with no length beside it, unlike the gift, permission
  // push and rules records.
  proxy.OnGetControlGlobal(LevelControl_s{R"({"AllVip":{}})"}, 52, 0, "200");
  SetControlGlobalNotify_s pushed{};
  pushed.json = "{}";
  pushed.json_len = 2;
  proxy.OnNotifySetControlGlobal(pushed, 0, nullptr);
  GetRulesConfigResponse_t rulesAnswer{};
  rulesAnswer.red_packets = "[]";
  rulesAnswer.red_packets_len = 2;
  proxy.OnGetRulesConfig(rulesAnswer, 53, 0, "200");
  // A failed answer with a null document must still be emitted, with its status and an empty text.
  proxy.OnGetCarConfig(GetCarConfigResponse_s{nullptr}, 54, -1, "500");
  ASSERT_TRUE(gifts.waitFor() && permissions.waitFor() && pushedPermissions.waitFor() && rules.waitFor() &&
              cars.waitFor());
  EXPECT_EQ(gifts.last(), std::make_tuple(QString::fromStdString(giftText), 51, 0, QStringLiteral("200")));
  EXPECT_EQ(std::get<0>(permissions.last()), QStringLiteral(R"({"AllVip":{}})"));
  EXPECT_EQ(std::get<0>(pushedPermissions.last()), QStringLiteral("{}"));
  EXPECT_EQ(std::get<0>(rules.last()), QStringLiteral("[]"));
  // QString compares a null and an empty string as equal, so this accepts either form; the number,
  // status and message must match exactly.
  EXPECT_EQ(cars.last(), std::make_tuple(QString(), 54, -1, QStringLiteral("500")));
  EXPECT_EQ(registry->take(51), 0);

  const std::vector<Call> consumed = {
      [](auto& p, int c) { p.OnSetUserInfo({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnNotifySysBroadcastMsg({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnGetVisitRecord({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnGetCollectionUserChannel({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnSetCollectionUserChannel({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnGetGlobalGiftConf({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnGetGlobalGiftInfo({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnGetLevelControlVest({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnGetLevelControlVip({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnGetLevelControlNoble({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnGetLevelControlAnchor({}, c, 0, "200"); },
      [](auto& p, int c) { p.OnGetLiveAnchorList({}, c, 0, "200"); },
  };
  // Every round reuses number 60. That works because take removes the entry even if the callback
  // left it, so one failing callback does not disturb the next.
  for (const Call& call : consumed) {
    registry->registerRequest(5, 60);
    call(proxy, 60);
    EXPECT_EQ(registry->take(60), 0);
  }
  // An answer that could not be parsed keeps its entry until its time-out.
  registry->registerRequest(0, 61);
  // Neither of the numbers passed is 61, so the proxy has nothing here by which it could pick out
  // the waiting request.
  proxy.OnCmdResponseError(0x3008, 200, "can not parse response");
  // The entry was registered with first argument 0 and take still gives 1, so a 0 from take can be
  // read as absence. The call also clears 61 from the shared registry.
  EXPECT_EQ(registry->take(61), 1);
}

// One callback has to emit on two hubs. Both recorders are connected before the call, and each
// receives its own QVariant, which is unpacked and compared separately.
TEST_F(RoomProxy, TheAnchorOnTheMicrophoneReachesTheRoomAndTheMicrophoneHubWithOneRecord) {
  SignalRecorder room(Room::instance(), &Room::sig_onNotifyAnchorMicStarted);
  SignalRecorder mic(Mic::instance(), &Mic::sig_OnNotifyAnchorMicStarted);
  // Zeroing the whole record first gives the bytes after the short name a defined value, which the
  // bytewise comparison below relies on.
  AnchorMicStartedNotify_s started{};
  started.user_id = 10001;
  std::strcpy(started.anchor_calias, "alice");
  proxy.OnNotifyAnchorMicStarted(started, 0, nullptr);
  ASSERT_TRUE(room.waitFor() && mic.waitFor());
  const auto a = std::get<0>(room.last()).value<AnchorMicStartedNotify_s>();
  const auto b = std::get<0>(mic.last()).value<AnchorMicStartedNotify_s>();
  // The value is checked on one copy and equality on both. Equality alone would also hold for two
  // default records, which is what value() returns when the variant holds another type.
  EXPECT_EQ(vytest::Value(a.user_id), 10001u);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_F(RoomProxy, AQueueOfThreeOutlivesTheClientsArray) {
  SignalRecorder lists(Mic::instance(), &Mic::sig_OnGetMicUserList);
  // The array is on the heap so that it can be released before the signal's content is read, as
  // happens with memory the client owns.
  auto queue = std::make_unique<QueueMicUser_s[]>(3);
  for (int i = 0; i < 3; ++i) {
    queue[i] = QueueMicUser_s{};
    queue[i].uid = 200 + i;
  }
  GetMicUserListResponse_s answer{};
  // The count is the only statement of the array's length, so it must match the three elements
  // allocated above.
  answer.count = 3;
  answer.queue_mic = queue.get();
  proxy.OnGetMicUserList(answer, 70, 0, "200");
  queue.reset();  // freed as the callback returns
  // Waiting comes after the release on purpose: a proxy that passed on the pointer instead of
  // copying the elements would now be handing out freed memory.
  ASSERT_TRUE(lists.waitFor());
  const auto carried = std::get<0>(lists.last()).value<carried::GetMicUserListResponse_s>();
  // Fatal, because the next line indexes entry 2. A variant of the wrong type would yield a
  // default object and stop here too.
  ASSERT_EQ(carried.entries.size(), 3);
  // The last element is checked since a copy cut short would miss it first: 200 + 2 gives 202.
  EXPECT_EQ(carried.entries[2].uid, 202u);
  // The carried record's own pointer must be cleared, as it would otherwise still name the freed
  // array; receivers read entries instead.
  EXPECT_EQ(vytest::Value(carried.record.queue_mic), nullptr);
}

// Without the all-channel flag the push keeps its own group id. With the flag, the id comes from
// the receivers' JSON, and a nine-character id silences both signals.
TEST_F(RoomProxy, ARedPacketForAllChannelsIsAnnouncedUnlessItsChannelIdHasNineCharacters) {
  struct Case {
    bool allChannels;
    const char* receivers;
    // 1 expects a notice and an announcement, 0 a notice alone, and -1 neither.
    int announced;  // -1: neither signal
    // The id expected in the notice; it is not looked at in the -1 row, where no notice exists.
    quint64 groupId;
  };
  // With group id 7 in every push, the first row keeps 7 and ignores 12345 in the JSON.
  // "123456789" has nine characters and is dropped. The number 12345 has five, so it replaces the
  // 7. "x" is announced as well, but is no number and yields 0.
  const Case cases[] = {
      {false, R"({"channelId":12345})", 0, 7},
      {true, R"({"channelId":"123456789"})", -1, 0},
      {true, R"({"channelId":12345,"channelName":"厅"})", 1, 12345},
      {true, R"({"channelId":"x"})", 1, 0},
  };
  for (const Case& c : cases) {
    // New recorders for each row, so the counts below belong to this push alone.
    SignalRecorder notices(Room::instance(), &Room::sig_SendRedPackNotify);
    SignalRecorder announcements(Room::instance(), &Room::sig_SendRedPackAllChannelNotify);
    SignalRecorder sent(Room::instance(), &Room::sig_SendRedPackResponse);
    SendRedPackNotify_t push{};
    push.group_id = 7;
    push.is_notify_all_channel = c.allChannels ? 1 : 0;
    push.receivers_info = c.receivers;
    // strlen counts bytes, not characters, which matters for the row whose channel name is not
    // ASCII.
    push.receivers_info_len = static_cast<uint32_t>(std::strlen(c.receivers));
    proxy.OnSendRedPackNotify(push);
    Result_t result{};
    result.code = 3;
    // That a signal was not emitted cannot be waited for, so the test waits for this later one
    // instead and then reads the other counts.
    proxy.OnSendRedPack(result, 80, 0, "200");  // a marker: everything before it has arrived
    ASSERT_TRUE(sent.waitFor());
    // Code 3 was set on the marker's result, so this confirms that the signal waited for is the
    // marker.
    EXPECT_EQ(std::get<0>(sent.last()), 3);
    EXPECT_EQ(announcements.count(), c.announced == 1 ? 1u : 0u) << c.receivers;
    // Fatal, because last() below needs a recorded notice; the announcement count above is a plain
    // check so that both counts are reported.
    ASSERT_EQ(notices.count(), c.announced == -1 ? 0u : 1u) << c.receivers;
    if (c.announced == -1) continue;
    EXPECT_EQ(std::get<0>(notices.last()).value<SendRedPackNotify>().group_id, c.groupId) << c.receivers;
    if (c.announced == 1) {
      // The announcement carries a different record from the notice, and its command text must be
      // exactly "RedPacket".
      EXPECT_EQ(std::get<0>(announcements.last()).value<ChannelNotifyInfo>().cmd, QStringLiteral("RedPacket"));
    }
  }
}

}  // namespace
