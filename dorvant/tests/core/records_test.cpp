/*
 * Checks the plain data records that the rest of the program passes around: their default values,
 * what init() clears and what it leaves, how they copy, and the names Qt knows them by. The tests
 * build records locally and read their fields back. What they share is Qt's process-wide type
 * registry, which registerSharedTypes() has to fill before a type is looked up by name. Where a
 * card with a picture is involved, testApp() runs before the record is built.
 */
#include "shared_types.h"

#include "qt_test_support.h"

#include <gtest/gtest.h>
#include <QMetaType>

namespace {

TEST(SharedRecords, DefaultUserCardIsBlankWithAnchorTypeOne) {
  // QPixmap needs the GUI application object to exist first, so this call has to stay ahead of the
  // card's construction.
  testApp();  // the card holds a picture
  const SHOW_USER_INFO info;
  // The one number here that does not start at zero: a card filled with zeros is therefore not the
  // same as a blank card.
  EXPECT_EQ(info.anchorType, 1);
  EXPECT_EQ(info.userId, 0u);
  EXPECT_EQ(info.vyNum, 0u);
  EXPECT_EQ(info.exp, 0);
  EXPECT_EQ(info.heartCount, 0);
  EXPECT_EQ(info.goodVyNum, 0);
  EXPECT_EQ(info.carTypeId, 0u);
  EXPECT_FALSE(info.extFlag);
  EXPECT_TRUE(info.nickName.isEmpty() && info.token.isEmpty() && info.sign.isEmpty() && info.carId.isEmpty());
  EXPECT_TRUE(info.headPixmap.isNull());
  EXPECT_TRUE(info.extList.isEmpty());
}

// init() is a partial reset, and which fields survive differs from record to record. Each field is
// first given a value unlike its blank one, so a cleared field and a kept one can be told apart
// afterwards. A new field in one of these records needs a decision about which side it belongs to.
TEST(SharedRecords, ResetsKeepWhatTheyMustAndClearTheRest) {
  testApp();
  SHOW_USER_INFO card;
  card.userId = 9;
  card.token = "t";
  card.sign = "s";
  card.anchorType = 3;
  card.anchorExp = 7;
  // Code that reuses a card for another user still finds the previous token, sign and anchorExp in
  // it after this call, and has to overwrite them itself.
  card.init();
  EXPECT_EQ(card.userId, 0u);
  EXPECT_EQ(card.anchorType, 1);
  EXPECT_EQ(card.token, "t");  // the session stays
  EXPECT_EQ(card.sign, "s");   // and so does the profile
  EXPECT_EQ(card.anchorExp, 7);

  CHANNEL_INFO channel;
  channel.channelId = 5;
  channel.ownerNumber = 6;
  channel.channelName = "room";
  channel.headerPicId = "pic";
  channel.interval = 10;
  channel.userInitiator = 7;
  // The settings carry a channelName of their own. Different texts in the two fields show that the
  // reset reaches both, the outer one and the nested one.
  channel.settings.channelName = "settings";
  channel.settings.micTime = 60;
  channel.settings.spareInt = 4;
  channel.init();
  EXPECT_EQ(channel.channelId, 0u);
  EXPECT_EQ(channel.ownerNumber, 6u);
  EXPECT_TRUE(channel.channelName.isEmpty());
  EXPECT_EQ(channel.headerPicId, "pic");
  // The blank interval is 300, not 0: the 10 set above has to be replaced by that default rather
  // than simply zeroed.
  EXPECT_EQ(channel.interval, 300);
  EXPECT_EQ(channel.userInitiator, 0u);
  EXPECT_TRUE(channel.settings.channelName.isEmpty());
  EXPECT_EQ(channel.settings.micTime, 0);
  // The nested settings are reset field by field. Assigning a freshly built settings object
  // instead would lose this 4.
  EXPECT_EQ(channel.settings.spareInt, 4);

  ANCHOR_INFO anchor;
  anchor.anchorId = 1;
  anchor.anchorAlias = "a";
  anchor.anchorExt3 = 8;
  anchor.nobleLevel = 2;
  // Starts at 2 so that the 1 expected below can only come from init(), which puts back the same
  // anchorType as a blank user card has.
  anchor.anchorType = 2;
  anchor.nickName = "kept";
  anchor.init();
  EXPECT_EQ(anchor.anchorId, 0u);
  EXPECT_TRUE(anchor.anchorAlias.isEmpty());
  EXPECT_EQ(anchor.anchorExt3, 8);
  EXPECT_EQ(anchor.nobleLevel, 0);
  EXPECT_EQ(anchor.anchorType, 1);
  EXPECT_EQ(anchor.nickName, "kept");

  MicUserList queue;
  queue.init();  // empty stays empty
  EXPECT_TRUE(queue.users.isEmpty());
  // count is a field of its own, not derived from the list, so the reset has to clear both. Here
  // they agree at 2 before the call, and both must be at zero after it.
  queue.count = 2;
  queue.channelId = 20001;
  queue.users << MicUserInfo() << MicUserInfo();
  queue.init();
  EXPECT_EQ(queue.count, 0);
  EXPECT_EQ(queue.channelId, 0u);
  EXPECT_TRUE(queue.users.isEmpty());

  MicStateInfo state;
  state.currentMicMode = 2;
  state.currentLinkMicId = 9;
  state.init();
  EXPECT_EQ(state.currentMicMode, 0);
  EXPECT_EQ(state.currentLinkMicId, 0u);

  CHANLLISTCELLINFO row;
  row.channelId = 3;
  row.channelName = "n";
  row.onlineCount = 4;
  row.init();
  EXPECT_EQ(row.channelId, 0u);
  EXPECT_TRUE(row.channelName.isEmpty());
  // A reset row loses its identity, the id and the name, but goes on showing the old number until
  // a new one is assigned.
  EXPECT_EQ(row.onlineCount, 4);

  // No init() here: these are the values of a newly built record. The hint is on from the start
  // although no update is needed, so bShowHint alone does not mean that there is one.
  const UpdateInfoDef update;
  EXPECT_FALSE(update.bNeedUpdate);
  EXPECT_TRUE(update.bShowHint);
  EXPECT_TRUE(update.strDownloadUrl.isEmpty());
}

// The id list keeps order and repeats, while the details are keyed by id. With id 4 listed twice
// and described once, the sizes are 2 and 1, so neither container can stand in for the other's
// count.
TEST(SharedRecords, BranchListKeepsIdsAndDetailsApart) {
  Vy_GetBranchListResponse response;
  response.branchIds << 4 << 4;
  response.branches.insert(4, BranchDetailInfo{4, "friends", {}});
  // The checks read the copy, which shows that both containers travel with the response.
  const Vy_GetBranchListResponse copy = response;
  EXPECT_EQ(copy.branchIds.size(), 2);
  EXPECT_EQ(copy.branches.size(), 1);
  // value() gives a blank detail for an id that has none, so a lost entry would show up here as an
  // empty name.
  EXPECT_EQ(copy.branches.value(4).branchName, "friends");
}

// Qt finds a type by the exact text of its name when it is given only that text, so a renamed type
// or a differently spelled entry breaks the lookup at run time, not at compile time.
TEST(SharedRecords, EveryTravellingTypeIsRegisteredUnderItsName) {
  registerSharedTypes();
  // Each row pairs the text to look up with the id of the C++ type it must lead to. The two need
  // not be spelled alike: "UnRegisterInterestedGroups" leads to RegisterInterestedGroups,
  // "QList<uint64>" to QList<quint64>, and the types in carried are listed without their
  // namespace.
  const struct {
    const char* name;
    int id;
  } cases[] = {
      {"SHOW_USER_INFO", qMetaTypeId<SHOW_USER_INFO>()},
      {"CHANNEL_INFO", qMetaTypeId<CHANNEL_INFO>()},
      {"ANCHOR_INFO", qMetaTypeId<ANCHOR_INFO>()},
      {"CHANLLISTCELLINFO", qMetaTypeId<CHANLLISTCELLINFO>()},
      {"QList<CHANLLISTCELLINFO>", qMetaTypeId<QList<CHANLLISTCELLINFO>>()},
      {"MicUserList", qMetaTypeId<MicUserList>()},
      {"UpdateInfoDef", qMetaTypeId<UpdateInfoDef>()},
      {"QMap<int, QString>", qMetaTypeId<QMap<int, QString>>()},
      {"Vy_RecvMsgData", qMetaTypeId<Vy_RecvMsgData>()},
      {"Vy_SendMsgRequest", qMetaTypeId<Vy_SendMsgRequest>()},
      {"Vy_ChatResult", qMetaTypeId<Vy_ChatResult>()},
      {"Vy_DeleteFrientRequest", qMetaTypeId<Vy_DeleteFrientRequest>()},
      {"Vy_DeleteFrientNotify", qMetaTypeId<Vy_DeleteFrientNotify>()},
      {"Vy_GetBranchListResponse", qMetaTypeId<Vy_GetBranchListResponse>()},
      {"Vy_UserOnlineStateInfo", qMetaTypeId<Vy_UserOnlineStateInfo>()},
      {"Vy_HistoryMessageCountRequest", qMetaTypeId<Vy_HistoryMessageCountRequest>()},
      {"Vy_HistoryMessageRequest", qMetaTypeId<Vy_HistoryMessageRequest>()},
      {"LoginResponseData", qMetaTypeId<LoginResponseData>()},
      {"Result_ResData", qMetaTypeId<Result_ResData>()},
      {"KickUserOfflineData", qMetaTypeId<KickUserOfflineData>()},
      {"GroupTextMessageNotify", qMetaTypeId<GroupTextMessageNotify>()},
      {"GroupPictureMessageNotify", qMetaTypeId<GroupPictureMessageNotify>()},
      {"GroupVoiceMessageNotify", qMetaTypeId<GroupVoiceMessageNotify>()},
      {"GroupTextMessageResponse", qMetaTypeId<GroupTextMessageResponse>()},
      {"GroupPictureMessageResponse", qMetaTypeId<GroupPictureMessageResponse>()},
      {"GroupVoiceMessageResponse", qMetaTypeId<GroupVoiceMessageResponse>()},
      {"CreateGroupResponse", qMetaTypeId<CreateGroupResponse>()},
      {"RegisterInterestedGroups", qMetaTypeId<RegisterInterestedGroups>()},
      {"UnRegisterInterestedGroups", qMetaTypeId<RegisterInterestedGroups>()},
      {"RecvGroupMessage_UI", qMetaTypeId<RecvGroupMessage_UI>()},
      {"Result_t", qMetaTypeId<Result_t>()},
      {"InviteJoinGroupInfo", qMetaTypeId<InviteJoinGroupInfo>()},
      {"InviteJoinGroupReplyInfo", qMetaTypeId<InviteJoinGroupReplyInfo>()},
      {"GetGroupListResponse_t", qMetaTypeId<GetGroupListResponse_t>()},
      {"GroupBaseInfo_t", qMetaTypeId<GroupBaseInfo_t>()},
      {"QList<GroupBaseInfo_t>", qMetaTypeId<QList<GroupBaseInfo_t>>()},
      {"JoinGroupResponse_t", qMetaTypeId<JoinGroupResponse_t>()},
      {"QuitGroupResponse_t", qMetaTypeId<QuitGroupResponse_t>()},
      {"JoinGroupVerifyResponse_t", qMetaTypeId<JoinGroupVerifyResponse_t>()},
      {"GetGroupManagerListResponse_t", qMetaTypeId<GetGroupManagerListResponse_t>()},
      {"GetGroupMemberIDListResponse_t", qMetaTypeId<GetGroupMemberIDListResponse_t>()},
      {"QList<uint64>", qMetaTypeId<QList<quint64>>()},
      {"GetGroupUserBaseInfoResponse_t", qMetaTypeId<GetGroupUserBaseInfoResponse_t>()},
      {"GroupMemberInfo_t", qMetaTypeId<GroupMemberInfo_t>()},
      {"QList<GroupMemberInfo_t>", qMetaTypeId<QList<GroupMemberInfo_t>>()},
      {"GetGroupOptionResponse_t", qMetaTypeId<GetGroupOptionResponse_t>()},
      {"CreateGroupReqsponse_t", qMetaTypeId<CreateGroupReqsponse_t>()},
      {"DropGroupReqsponse_t", qMetaTypeId<DropGroupReqsponse_t>()},
      {"GetGroupInfoResponse_t", qMetaTypeId<GetGroupInfoResponse_t>()},
      {"GetGroupCardResponse_t", qMetaTypeId<GetGroupCardResponse_t>()},
      {"RecvGroupMsgRequest_t", qMetaTypeId<RecvGroupMsgRequest_t>()},
      {"UpdateGroupInfo_t", qMetaTypeId<UpdateGroupInfo_t>()},
      {"UpdateGroupSettingRequest_t", qMetaTypeId<UpdateGroupSettingRequest_t>()},
      {"UpdateGroupNoticeNotify_t", qMetaTypeId<UpdateGroupNoticeNotify_t>()},
      {"UpdateGroupCardNotify_t", qMetaTypeId<UpdateGroupCardNotify_t>()},
      {"JoinGroupNotify_t", qMetaTypeId<JoinGroupNotify_t>()},
      {"QuitGroupNotify_t", qMetaTypeId<QuitGroupNotify_t>()},
      {"DropGroupRequest_t", qMetaTypeId<DropGroupRequest_t>()},
      {"JoinGroupAuditNotify_t", qMetaTypeId<JoinGroupAuditNotify_t>()},
      {"JoinGroupVerifyRequest_t", qMetaTypeId<JoinGroupVerifyRequest_t>()},
      {"KickoutGroupMemberInfo_t", qMetaTypeId<KickoutGroupMemberInfo_t>()},
      {"SetGroupManagerInfo_t", qMetaTypeId<SetGroupManagerInfo_t>()},
      {"EnterChannelResponse_s", qMetaTypeId<EnterChannelResponse_s>()},
      {"ExitChannelResponse_s", qMetaTypeId<ExitChannelResponse_s>()},
      {"ControlMenuMicResponse_s", qMetaTypeId<ControlMenuMicResponse_s>()},
      {"ControlMicQueueResponse_s", qMetaTypeId<ControlMicQueueResponse_s>()},
      {"KickChannelUserResponse_s", qMetaTypeId<KickChannelUserResponse_s>()},
      {"SendGiftResponse_s", qMetaTypeId<SendGiftResponse_s>()},
      {"ShoutTrumpetResponse_s", qMetaTypeId<ShoutTrumpetResponse_s>()},
      {"UserQuitUnionResponse_s", qMetaTypeId<UserQuitUnionResponse_s>()},
      {"GetChannelWriteLimitResponse_s", qMetaTypeId<GetChannelWriteLimitResponse_s>()},
      {"SetChannelWriteLimitResponse_s", qMetaTypeId<SetChannelWriteLimitResponse_s>()},
      {"SetChannelNoticeResponse_s", qMetaTypeId<SetChannelNoticeResponse_s>()},
      {"SetBroadcastResponse_s", qMetaTypeId<SetBroadcastResponse_s>()},
      {"OnlineUserCountNotify_s", qMetaTypeId<OnlineUserCountNotify_s>()},
      {"AnchorMicStartedNotify_s", qMetaTypeId<AnchorMicStartedNotify_s>()},
      {"ForbidChannelMicNotify_s", qMetaTypeId<ForbidChannelMicNotify_s>()},
      {"ForbidAnchorMicNotify_s", qMetaTypeId<ForbidAnchorMicNotify_s>()},
      {"GetMicStateInfoResponse_s", qMetaTypeId<carried::GetMicStateInfoResponse_s>()},
      {"GetMicUserListResponse_s", qMetaTypeId<carried::GetMicUserListResponse_s>()},
      {"ControlMicNotify_s", qMetaTypeId<carried::ControlMicNotify_s>()},
      {"MicControlMenuNotify_s", qMetaTypeId<carried::MicControlMenuNotify_s>()},
      {"GetFreeVoiceUserListResponse_s", qMetaTypeId<carried::GetFreeVoiceUserListResponse_s>()},
      {"RequestFreeVoiceResponse_s", qMetaTypeId<carried::RequestFreeVoiceResponse_s>()},
      {"VoiceUserChangedNotify_s", qMetaTypeId<carried::VoiceUserChangedNotify_s>()},
      {"QueueMicModeAction", qMetaTypeId<QueueMicModeAction>()},
      {"ControlMicModeAction", qMetaTypeId<ControlMicModeAction>()},
      {"ForbidMicModeAction", qMetaTypeId<ForbidMicModeAction>()},
      {"ChooseMicModeAction", qMetaTypeId<ChooseMicModeAction>()},
      {"PlayStack", qMetaTypeId<PlayStack>()},
      {"UserRole", qMetaTypeId<UserRole>()},
  };
  // An unregistered name gives id 0, which no registered type has, so it fails here. The name is
  // printed because two differing ids would not tell which row is wrong, and the loop goes on to
  // report the remaining rows too.
  for (const auto& c : cases) EXPECT_EQ(QMetaType::type(c.name), c.id) << c.name;
}

TEST(SharedRecords, CopiesInAVariantAreIndependent) {
  testApp();
  registerSharedTypes();
  Vy_RecvMsgData message;
  // The largest 64-bit unsigned value, 2^64 - 1: a detour through a signed or floating-point
  // number on the way would change it or its type.
  message.fromUserId = 18446744073709551615ull;
  message.content = "hello";
  const QVariant stored = QVariant::fromValue(message);
  // Changed only after the variant was made, so "hello" below proves that the variant holds its
  // own copy.
  message.content = "changed";
  // Stops the test on failure, because value() would otherwise return a blank message and the
  // checks below would fail for a misleading reason.
  ASSERT_TRUE(stored.canConvert<Vy_RecvMsgData>());
  EXPECT_EQ(stored.value<Vy_RecvMsgData>().content, "hello");
  EXPECT_EQ(stored.value<Vy_RecvMsgData>().fromUserId, 18446744073709551615ull);
  EXPECT_EQ(stored.value<Vy_RecvMsgData>().duration, 0);
  // Being registered does not make two record types interchangeable: a receiver has to ask for the
  // very type that was stored.
  EXPECT_FALSE(stored.canConvert<Vy_SendMsgRequest>());
}

}  // namespace
