// The group chat agent and its answers on a recording signalling client and hubs of its own:
// what each request sends and keeps, and what each answer, push and failure puts on the UI hub.
#include "dorvant/records/im_records.h"
#include "group_agent_on_fakes.h"
#include "packed_value.h"
#include "pending_request_cache.h"

#include <gtest/gtest.h>

#include <QThread>

#include <functional>
#include <map>

namespace {

// Each test gets its own client, hubs and agent from the base, built in declaration order with the
// agent last, so the agent is destroyed before the hubs and holder it points to. Requests go in as
// signals on the agent and come out as calls recorded by korvo_; answers go in on answers_ and
// come out on results_. The agent lives on the test's own thread, so a queued request runs only
// while the test waits.
class GroupChatAgentTest : public ::testing::Test, protected GroupAgentOnFakes {
 protected:
  // Sends one request through the agent's queued signal and waits for the call it makes.
  void sendAndWait(const std::function<void()>& emitRequest, const std::string& method) {
    // The count is taken before the emit, so an earlier call of the same method cannot satisfy the
    // wait. With two UpdateGroupNotice calls already recorded, the wait ends at the third.
    const size_t before = korvo_.Count(method);
    emitRequest();
    // A failed ASSERT leaves only this helper, not the test that called it, so the lines after
    // sendAndWait still run. The method name in the message tells which request went missing.
    ASSERT_TRUE(waitUntil([&] { return korvo_.Count(method) > before; })) << method;
  }

  // Searches from the newest call backwards, so calls of other methods made later do not hide the
  // wanted one. The record is returned by value and stays usable after Read has ended.
  template <typename Record>
  Record lastRecord(const std::string& method) {
    return korvo_.Read([&](const std::vector<RecordedRequest>& calls) {
      for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->method == method) return call->As<Record>();
      // Finding no call fails the test without ending it, and the zeroed record gives the caller
      // something to compare.
      ADD_FAILURE() << "no call of " << method;
      return Record{};
    });
  }

  // Looks into the cache the agent keeps its unanswered requests in, keyed by the sequence number
  // of the call. If nothing is stored under cseq the variant stays invalid. The cache is reached
  // through instance() and is not a member of the fixture.
  QVariant keptUnder(int cseq) {
    QVariant kept;
    GroupPendingRequestCache::instance()->value(cseq, &kept);
    return kept;
  }
};

// --- Requests ---------------------------------------------------------------------------------

TEST_F(GroupChatAgentTest, EveryRequestSendsItsFieldsAndKeepsTheRecordsThatNeedAnAnswer) {
  // One request: the call it must end in, how to emit it, what its record must hold, and the type
  // of the request kept for the answer. The call's name can differ from the signal's, as with
  // quitGroup and ExitGroup.
  struct Row {
    const char* method;
    std::function<void(GroupChatAgent*)> emitRequest;
    std::function<void(const RecordedRequest&)> check;
    // Holds the Qt meta type id of the kept request, so a request stored as the wrong type fails
    // just as one not stored at all.
    int keptType;  // 0: nothing kept
  };
  // User and group differ, so a record with the two swapped fails its check. The rows below follow
  // the same rule with 33, 44, 55, 66 and 77 for further people.
  const GroupBase base{11, 22};
  const Row rows[] = {
      {"GetGroupList", [&](GroupChatAgent* a) { emit a->getGroupList(base); },
       [](const RecordedRequest& c) { EXPECT_EQ(c.As<GetGroupListRequest_s>().user_id, 11u); }, 0},
      {"GetGroupInfo", [&](GroupChatAgent* a) { emit a->getGroupInfo(base); },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<GetGroupInfoRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<GetGroupInfoRequest_s>().group_id, 22u);
       },
       0},
      {"GetGroupOption", [&](GroupChatAgent* a) { emit a->getGroupOptionInfo(base); },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<GetGroupOptionRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<GetGroupOptionRequest_s>().group_id, 22u);
       },
       0},
      {"GetGroupUserList", [&](GroupChatAgent* a) { emit a->getGroupUsersInfo(base); },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<GetGroupUserListRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<GetGroupUserListRequest_s>().group_id, 22u);
       },
       qMetaTypeId<GroupBase>()},
      {"JoinGroup", [&](GroupChatAgent* a) { emit a->joinGroup(base); },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<JoinGroupRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<JoinGroupRequest_s>().group_id, 22u);
       },
       0},
      {"JoinGroupVerify",
       [](GroupChatAgent* a) {
         // The values are user, group, manager, verification type and text. The text is not ASCII,
         // so the check also covers its conversion to UTF-8: three characters become nine bytes.
         emit a->joinGroupVerify(JoinGroupVerify{11, 22, 33, 2, QString::fromUtf8("请通过")});
       },
       [](const RecordedRequest& c) {
         const auto& r = c.As<JoinGroupVerifyRequest_s>();
         EXPECT_EQ(r.user_id, 11u);
         EXPECT_EQ(r.group_id, 22u);
         EXPECT_EQ(vytest::Value(r.group_manager_id), 33u);
         EXPECT_EQ(r.verify_type, 2u);
         EXPECT_STREQ(r.verify_msg, "请通过");
       },
       qMetaTypeId<JoinGroupVerify>()},
      {"JoinGroupConfirm",
       [](GroupChatAgent* a) {
         // Here the group comes last: 11 is the user, 44 the group user and 22 the group. Filling
         // the record in the order used by the other requests would put 44 where the group
         // belongs.
         emit a->joinGroupConfirm(JoinGroupConfirm{1, "ok", 11, 44, 22});
       },
       [](const RecordedRequest& c) {
         const auto& r = c.As<JoinGroupConfirmRequest_s>();
         EXPECT_EQ(r.result_code, 1u);
         EXPECT_STREQ(r.result_msg, "ok");
         EXPECT_EQ(vytest::Value(r.user_id), 11u);
         EXPECT_EQ(vytest::Value(r.group_user_id), 44u);
         EXPECT_EQ(vytest::Value(r.group_id), 22u);
       },
       qMetaTypeId<JoinGroupConfirm>()},
      {"ExitGroup", [&](GroupChatAgent* a) { emit a->quitGroup(base); },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<ExitGroupRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<ExitGroupRequest_s>().group_id, 22u);
       },
       0},
      {"DeleteGroup", [&](GroupChatAgent* a) { emit a->dropGroup(base); },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<DeleteGroupRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<DeleteGroupRequest_s>().group_id, 22u);
       },
       qMetaTypeId<GroupBase>()},
      {"CreateGroup",
       [](GroupChatAgent* a) {
         // The numbers land apart from their order on the wire: 1 is the verification type, 300
         // the avatar, 2 the group type and 3 the subtype. 300 does not fit in one byte, so a
         // narrowed avatar id would show.
         emit a->createGroup(CreateGroup{11, "fans", "intro", 1, 300, "icon", 2, 3});
       },
       [](const RecordedRequest& c) {
         const auto& r = c.As<CreateGroupRequest_s>();
         EXPECT_EQ(r.user_id, 11u);
         EXPECT_STREQ(r.group_name, "fans");
         EXPECT_STREQ(r.group_intro, "intro");
         EXPECT_STREQ(r.group_icon, "icon");
         EXPECT_EQ(r.verify_type, 1);
         EXPECT_EQ(vytest::Value(r.avatar_id), 300u);
         EXPECT_EQ(r.group_type, 2u);
         EXPECT_EQ(vytest::Value(r.sub_type), 3u);
       },
       qMetaTypeId<CreateGroup>()},
      {"InviteJoinGroupReply",
       [](GroupChatAgent* a) {
         // The third value, 33, becomes admin_id and the first, 11, becomes user_id, although the
         // wire record is checked with the admin first.
         emit a->inviteJoinGroupReply(InviteJoinGroupReply{11, 22, 33, 1, "busy"});
       },
       [](const RecordedRequest& c) {
         const auto& r = c.As<InviteJoinGroupReply_s>();
         EXPECT_EQ(r.admin_id, 33u);
         EXPECT_EQ(r.group_id, 22u);
         EXPECT_EQ(r.user_id, 11u);
         EXPECT_EQ(r.reply_code, 1u);
         EXPECT_STREQ(r.reason, "busy");
       },
       qMetaTypeId<InviteJoinGroupReply>()},
      {"UpdateGroupInfo",
       [](GroupChatAgent* a) {
         // Four numbers and five short texts, no two alike, so a text or number copied into a
         // neighbouring field is noticed.
         emit a->updateGroupInfo(UpdateGroupInfo{11, 22, "n", "r", 4, "i", "no", "av", 5, 6});
       },
       [](const RecordedRequest& c) {
         const auto& r = c.As<UpdateGroupInfoRequest_s>();
         EXPECT_EQ(r.user_id, 11u);
         EXPECT_EQ(r.group_id, 22u);
         EXPECT_STREQ(r.group_name, "n");
         EXPECT_STREQ(r.remark, "r");
         EXPECT_EQ(r.type, 4u);
         EXPECT_STREQ(r.group_intro, "i");
         EXPECT_STREQ(r.group_notice, "no");
         EXPECT_STREQ(r.avatar, "av");
         EXPECT_EQ(r.sub_type, 5u);
         EXPECT_EQ(r.avatar_id, 6u);
       },
       qMetaTypeId<UpdateGroupInfo>()},
      {"UpdateGroupNotice",
       [](GroupChatAgent* a) {
         emit a->updateGroupNotice(UpdateGroupNotice{11, 22, "hello"});
       },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<UpdateGroupNoticeRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<UpdateGroupNoticeRequest_s>().group_id, 22u);
         EXPECT_STREQ(c.As<UpdateGroupNoticeRequest_s>().notice, "hello");
       },
       qMetaTypeId<UpdateGroupNotice>()},
      {"UpdateGroupOption",
       [](GroupChatAgent* a) {
         // The signal speaks of a setting, but the call it makes is UpdateGroupOption, and it is
         // under that call's number that the UpdateGroupSetting is kept.
         emit a->updateGroupSetting(UpdateGroupSetting{11, 22, 2, 99});
       },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<UpdateGroupOptionRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<UpdateGroupOptionRequest_s>().group_id, 22u);
         EXPECT_EQ(c.As<UpdateGroupOptionRequest_s>().verify_type, 2);
       },
       qMetaTypeId<UpdateGroupSetting>()},
      {"SetGroupTalkMode",
       [](GroupChatAgent* a) {
         emit a->updateGroupTalkMode(UpdateGroupTalkMode{11, 22, 1});
       },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<SetGroupTalkModeRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<SetGroupTalkModeRequest_s>().group_id, 22u);
         EXPECT_EQ(c.As<SetGroupTalkModeRequest_s>().talk_mode, 1u);
       },
       qMetaTypeId<UpdateGroupTalkMode>()},
      {"SetGroupMsgMode",
       [](GroupChatAgent* a) {
         emit a->updateGroupMsgMode(UpdateGroupMsgMode{11, 22, 3});
       },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<SetGroupMsgModeRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<SetGroupMsgModeRequest_s>().group_id, 22u);
         EXPECT_EQ(c.As<SetGroupMsgModeRequest_s>().msg_mode, 3u);
       },
       qMetaTypeId<UpdateGroupMsgMode>()},
      // The card is asked for by its second identifier, the member.
      {"GetGroupUserCard",
       [](GroupChatAgent* a) {
         emit a->getGroupCard(GetGroupCard{22, 55});
       },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<GetGroupUserCardRequest_s>().user_id, 55u);
         EXPECT_EQ(c.As<GetGroupUserCardRequest_s>().group_id, 22u);
       },
       0},
      {"UpdateGroupUserCard",
       [](GroupChatAgent* a) {
         // As in the card query, the group (22) comes before the member (55). The call is named
         // UpdateGroupUserCard, while the record it carries is a GroupCard_s.
         emit a->updateGroupCard(UpdateGroupCard{22, 55, "nick", "123", "a@b", "rm"});
       },
       [](const RecordedRequest& c) {
         const auto& r = c.As<GroupCard_s>();
         EXPECT_EQ(r.user_id, 55u);
         EXPECT_EQ(r.group_id, 22u);
         EXPECT_STREQ(r.nickname, "nick");
         EXPECT_STREQ(r.tel, "123");
         EXPECT_STREQ(r.email, "a@b");
         EXPECT_STREQ(r.remark, "rm");
       },
       qMetaTypeId<UpdateGroupCard>()},
      {"GetGroupManagerList", [&](GroupChatAgent* a) { emit a->getGroupManagers(base); },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<GetGroupManagerListRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<GetGroupManagerListRequest_s>().group_id, 22u);
       },
       qMetaTypeId<GroupBase>()},
      {"SetGroupManager",
       [](GroupChatAgent* a) {
         emit a->setGroupManager(SetGroupManager{11, 22, 66, 1});
       },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<SetGroupManagerRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<SetGroupManagerRequest_s>().group_id, 22u);
         EXPECT_EQ(c.As<SetGroupManagerRequest_s>().group_user_id, 66u);
         EXPECT_EQ(c.As<SetGroupManagerRequest_s>().control_value, 1);
       },
       qMetaTypeId<SetGroupManager>()},
      {"KickoutGroupUser",
       [](GroupChatAgent* a) {
         emit a->kickoutGroupUser(KickoutGroupUser{11, 22, 77});
       },
       [](const RecordedRequest& c) {
         EXPECT_EQ(c.As<KickoutGroupUserRequest_s>().user_id, 11u);
         EXPECT_EQ(c.As<KickoutGroupUserRequest_s>().group_id, 22u);
         EXPECT_EQ(c.As<KickoutGroupUserRequest_s>().group_user_id, 77u);
       },
       qMetaTypeId<KickoutGroupUser>()},
  };
  // The rows share one agent and one client, so calls pile up from row to row. Each row therefore
  // waits for its own call before the next is sent, which keeps the newest call the one to check.
  for (const Row& row : rows) {
    // Names the row in any failure below, including those raised inside the check functions, which
    // do not know which row they serve.
    SCOPED_TRACE(row.method);
    sendAndWait([&] { row.emitRequest(agent_.get()); }, row.method);
    // The last call is taken whatever its method. That is the row's own call as long as the
    // request makes no further call after it.
    korvo_.Read([&](const std::vector<RecordedRequest>& calls) { row.check(calls.back()); });
    // The sequence number of the call is the cache key, so it must come from the same call that
    // was just checked.
    const int cseq = korvo_.Read([](const std::vector<RecordedRequest>& calls) { return calls.back().cseq; });
    // An invalid variant reports UnknownType, which is what a row with keptType 0 expects. Such a
    // request must leave nothing behind, since no answer would come to collect it from the cache.
    EXPECT_EQ(keptUnder(cseq).userType(), row.keptType == 0 ? int(QMetaType::UnknownType) : row.keptType);
  }
}

// Lists hang off the request record with a separate count, so they are copied inside the call by
// the callback instead of being read from a recorded call later. Ids above 32 bits are mixed in to
// show that nothing is narrowed on the way.
TEST_F(GroupChatAgentTest, ListsReachTheWireInOrderAndAnEmptySubscriptionSendsNothing) {
  std::vector<uint64_t> invited;
  // Keyed by method because subscribing and unsubscribing use the same record type; the pairs hold
  // group number and group type.
  std::map<std::string, std::vector<std::pair<uint64_t, uint32_t>>> subscribed;  // by method
  std::vector<uint64_t> members;
  korvo_.set_during_call([&](const std::string& method, const void* record) {
    if (method == "InviteJoinGroup") {
      const auto* r = static_cast<const InviteJoinGroupRequest_s*>(record);
      EXPECT_EQ(r->admin_id, 11u);
      EXPECT_EQ(r->group_id, 22u);
      invited = vytest::Values<uint64_t>(r->user_id, r->user_count);
    } else if (method == "RegisterInterestGroupId" || method == "UnRegisterInterestGroupId") {
      const auto* r = static_cast<const InterestGroupIdRequest_s*>(record);
      EXPECT_EQ(r->user_id, 11u);
      for (uint32_t i = 0; i < r->group_count; ++i)
        subscribed[method].emplace_back(vytest::Value(r->groupid_list[i].number),
                                        vytest::Value(r->groupid_list[i].type));
    } else if (method == "GetGroupUserInfo") {
      const auto* r = static_cast<const GetGroupUserInfoRequest_s*>(record);
      EXPECT_EQ(r->group_id, 22u);
      // Ids are appended, not assigned, so a second call for the same request would show up as
      // extra entries.
      for (uint64_t id : vytest::Values<uint64_t>(r->user_id, r->user_count)) members.push_back(id);
    }
  });

  // There is no call to wait for here. The invitation that follows stands in for it: requests are
  // handled in the order they were queued, so once the invitation has arrived this one has been
  // handled too.
  emit agent_->registerInterestedGroups(RegisterInterestedGroups{11, 0, {}});
  sendAndWait(
      [&] {
        // 4294967301 is 2^32 + 5. Cut to 32 bits it would become 5, a duplicate of the first id.
        // The 3 at the end shows that the list is not sorted.
        emit agent_->inviteJoinGroupRequest(InviteJoinGroupRequest{11, 22, {5, 4294967301ull, 3}});
      },
      "InviteJoinGroup");
  EXPECT_EQ(korvo_.Count("RegisterInterestGroupId"), 0u);  // queued before the invitation, sent nothing
  EXPECT_EQ(invited, (std::vector<uint64_t>{5, 4294967301ull, 3}));

  sendAndWait(
      [&] {
        // The 0 is the type given to all groups of the request, so each of the three ids comes out
        // paired with 0. 4294967305 is 2^32 + 9.
        emit agent_->registerInterestedGroups(RegisterInterestedGroups{11, 0, {7, 8, 4294967305ull}});
      },
      "RegisterInterestGroupId");
  EXPECT_EQ(subscribed["RegisterInterestGroupId"],
            (std::vector<std::pair<uint64_t, uint32_t>>{{7, 0}, {8, 0}, {4294967305ull, 0}}));
  sendAndWait(
      [&] {
        // A type other than 0 shows that it is taken from the request and repeated for each group.
        // 4294967303 is 2^32 + 7, so narrowing it would give 7 twice.
        emit agent_->unregisterInterestedGroups(RegisterInterestedGroups{11, 3, {4294967303ull, 7}});
      },
      "UnRegisterInterestGroupId");
  EXPECT_EQ(subscribed["UnRegisterInterestGroupId"],
            (std::vector<std::pair<uint64_t, uint32_t>>{{4294967303ull, 3}, {7, 3}}));

  // A single member travels as a list of one. 2^32 has only zeros in its low 32 bits, so a
  // narrowed id would arrive as 0.
  sendAndWait([&] { emit agent_->sig_getOneGourpUserInfo(22, 4294967296ull); }, "GetGroupUserInfo");
  EXPECT_EQ(members, std::vector<uint64_t>{4294967296ull});
}

// A text is measured in UTF-8 bytes, not characters, and one that does not fit stops the whole
// request. The view still gets a result, with the request as it was written, so it can give the
// text back to the user.
TEST_F(GroupChatAgentTest, ATextTooLongForItsFieldIsRefusedWholeWithAResult) {
  SignalRecorder notices(&results_, &GroupChatSigSenderForUI::sig_onUpdateGroupNotice);
  SignalRecorder created(&results_, &GroupChatSigSenderForUI::sig_onCreateGroup);
  emit agent_->updateGroupNotice(UpdateGroupNotice{11, 22, QString(256, 'n')});  // 255 bytes fit, 256 do not
  emit agent_->createGroup(CreateGroup{11, QString(21, QChar(0x4E2D)), "", 0, 0, "", 0, 0});  // 63 bytes fit...
  emit agent_->createGroup(CreateGroup{11, QString(22, QChar(0x4E2D)), "", 0, 0, "", 0, 0});  // ...66 do not
  ASSERT_TRUE(notices.waitFor());
  // The client answers nothing by itself, so the one creation result to arrive is the refusal of
  // the 22-character name. The 21-character request was queued ahead of it and has been sent by
  // then.
  ASSERT_TRUE(created.waitFor());
  EXPECT_EQ(std::get<0>(notices.last()).result, kRequestRefused);
  // The length shows that the request comes back uncut, with all 256 characters.
  EXPECT_EQ(std::get<0>(notices.last()).request.notice.size(), 256);
  EXPECT_EQ(std::get<0>(created.last()).result, kRequestRefused);
  EXPECT_EQ(std::get<0>(created.last()).request.groupName.size(), 22);
  EXPECT_EQ(korvo_.Count("UpdateGroupNotice"), 0u);
  // One call for two requests: the name of 21 characters, three bytes each, went out and the
  // longer one did not.
  EXPECT_EQ(korvo_.Count("CreateGroup"), 1u);
  EXPECT_STREQ(lastRecord<CreateGroupRequest_s>("CreateGroup").group_name,
               QString(21, QChar(0x4E2D)).toUtf8().constData());
}

// --- Answers ----------------------------------------------------------------------------------

TEST_F(GroupChatAgentTest, PlainAnswersCarryTheirRequestAndResultOnce) {
  SignalRecorder notices(&results_, &GroupChatSigSenderForUI::sig_onUpdateGroupNotice);
  sendAndWait([&] { emit agent_->updateGroupNotice(UpdateGroupNotice{11, 22, "a"}); }, "UpdateGroupNotice");
  sendAndWait([&] { emit agent_->updateGroupNotice(UpdateGroupNotice{11, 22, "b"}); }, "UpdateGroupNotice");
  // The numbers 1 and 2 are those of the two calls above, which the recording client counts from 1
  // in the order they were made.
  emit answers_.sig_onUpdateGroupNotice(1, groupAnswer(0, "ok"));
  emit answers_.sig_onUpdateGroupNotice(2, groupAnswer(404, "no such group"));
  emit answers_.sig_onUpdateGroupNotice(2, groupAnswer(0, "ok"));  // a repeat finds nothing kept
  ASSERT_TRUE(notices.waitFor(2));
  // The condition never holds, so this waits out its whole limit. A wrong third result would
  // arrive in that time; checking the count straight away could miss it.
  waitUntil([] { return false; }, 100);
  ASSERT_EQ(notices.count(), 2u);
  EXPECT_EQ(std::get<0>(notices.at(0)).request.notice, "a");
  EXPECT_EQ(std::get<0>(notices.at(0)).result, 0);
  // For code 0 the views read "success", whatever text came with the answer, here "ok". For
  // another code the answer's own text is passed on, as with 404 below.
  EXPECT_EQ(std::get<0>(notices.at(0)).message, "success");
  EXPECT_EQ(std::get<0>(notices.at(1)).request.notice, "b");
  EXPECT_EQ(std::get<0>(notices.at(1)).result, 404);
  EXPECT_EQ(std::get<0>(notices.at(1)).message, "no such group");
}

// The wire's codes are not the results the views get: 1 means the request was accepted and becomes
// 0, while 0 becomes 1. A 2 stays 2.
TEST_F(GroupChatAgentTest, JoinVerificationCodesMapToResults) {
  SignalRecorder verified(&results_, &GroupChatSigSenderForUI::sig_onJoinGroupVerify);
  const struct {
    int code;
    int result;
    const char* message;
  } rows[] = {{1, 0, "success:manager will confirm!"}, {0, 1, "refused"}, {2, 2, "refused"}};
  for (const auto& row : rows) {
    sendAndWait([&] { emit agent_->joinGroupVerify(JoinGroupVerify{11, 22, 33, 1, "hi"}); }, "JoinGroupVerify");
    JoinGroupVerifyResponse_t answer;
    answer.code = row.code;
    std::strcpy(answer.text, "refused");
    // Only JoinGroupVerify calls are made in this test, so their count equals the number of the
    // newest one: 1, 2 and 3 in the three passes.
    emit answers_.sig_onJoinGroupVerify(static_cast<int>(korvo_.Count("JoinGroupVerify")), answer);
  }
  ASSERT_TRUE(verified.waitFor(3));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::get<0>(verified.at(i)).result, rows[i].result) << i;
    EXPECT_EQ(std::get<0>(verified.at(i)).message, rows[i].message) << i;
    // The manager is not set in the answer, so 33 can only come from the kept request.
    EXPECT_EQ(std::get<0>(verified.at(i)).request.managerId, 33u);
  }
}

// Groups the user belongs to must be subscribed to, or messages could be missed once a view shows
// them. Each successful answer here therefore leads to a registration while it is being handled,
// and the results on the UI hub are looked at afterwards.
TEST_F(GroupChatAgentTest, TheGroupListAndANewGroupAreRegisteredBeforeTheViewsHear) {
  // One inner list for each registration call, so both the number of calls and the ids in each can
  // be checked.
  std::vector<std::vector<uint64_t>> registered;
  korvo_.set_during_call([&](const std::string& method, const void* record) {
    if (method != "RegisterInterestGroupId") return;
    const auto* r = static_cast<const InterestGroupIdRequest_s*>(record);
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < r->group_count; ++i) {
      EXPECT_EQ(r->groupid_list[i].type, 0u);
      ids.push_back(vytest::Value(r->groupid_list[i].number));
    }
    registered.push_back(ids);
  });
  SignalRecorder lists(&results_, &GroupChatSigSenderForUI::sig_onGetGroupList);
  SignalRecorder created(&results_, &GroupChatSigSenderForUI::sig_onCreateGroup);

  GetGroupListResponse_t list;
  list.user_id = 11;
  list.count = 3;
  QList<GroupBaseInfo_t> groups;
  // The middle id is 2^32 + 5 and follows 5, so a narrowed copy would appear as a duplicate.
  for (uint64_t id : {5ull, 4294967301ull, 6ull}) {
    GroupBaseInfo_t group;
    group.group_id = id;
    std::strcpy(group.group_name, "群");
    groups.append(group);
  }
  // No request was sent under number 9. The group list needs none, since GetGroupList keeps
  // nothing in the cache and the answer alone is enough for the result.
  emit answers_.sig_onGetGroupList(9, list, groups);
  ASSERT_EQ(registered.size(), 1u);  // the answer is handled at once, on this thread
  EXPECT_EQ(registered[0], (std::vector<uint64_t>{5, 4294967301ull, 6}));
  // The count in the header still says 3 while the list is empty. The registration that follows is
  // empty, so it goes by the list and not by the count.
  emit answers_.sig_onGetGroupList(10, list, {});
  ASSERT_EQ(registered.size(), 2u);
  EXPECT_TRUE(registered[1].empty());  // an empty list still renews the subscription
  ASSERT_TRUE(lists.waitFor(2));
  ASSERT_EQ(std::get<0>(lists.at(0)).groups.size(), 3);
  EXPECT_EQ(std::get<0>(lists.at(0)).groups[1].groupId, 4294967301ull);
  EXPECT_EQ(std::get<0>(lists.at(0)).groups[0].groupName, QString::fromUtf8("群"));

  sendAndWait([&] { emit agent_->createGroup(CreateGroup{11, "a", "", 0, 0, "", 0, 0}); }, "CreateGroup");
  sendAndWait([&] { emit agent_->createGroup(CreateGroup{11, "b", "", 0, 0, "", 0, 0}); }, "CreateGroup");
  // The number is looked up instead of assumed to be 1, because the two registrations above are
  // recorded calls as well. The search runs from the front to find the request for "a"; 0 means
  // there was none.
  const int firstCseq = korvo_.Read([](const std::vector<RecordedRequest>& calls) {
    for (const RecordedRequest& call : calls)
      if (call.method == "CreateGroup") return call.cseq;
    return 0;
  });
  CreateGroupReqsponse_t made;
  made.user_id = 11;
  made.group_id = 4294967310ull;
  made.group_number = 1234;
  emit answers_.sig_onCreateGroup(firstCseq, made);
  // The same record is reused, so the group id is still filled in. It is the code that must keep
  // this answer from being registered.
  made.code = 3;
  std::strcpy(made.msg, "too many groups");
  // The two creations were sent one right after the other, so the request for "b" has the next
  // number.
  emit answers_.sig_onCreateGroup(firstCseq + 1, made);
  ASSERT_EQ(registered.size(), 3u);  // only the created one
  EXPECT_EQ(registered[2], std::vector<uint64_t>{4294967310ull});
  ASSERT_TRUE(created.waitFor(2));
  EXPECT_EQ(std::get<0>(created.at(0)).request.groupName, "a");
  EXPECT_EQ(std::get<0>(created.at(0)).groupId, 4294967310ull);
  EXPECT_EQ(std::get<0>(created.at(0)).groupNumber, 1234);
  EXPECT_EQ(std::get<0>(created.at(0)).message, "success");
  EXPECT_EQ(std::get<0>(created.at(1)).result, 3);
  EXPECT_EQ(std::get<0>(created.at(1)).message, "too many groups");
}

// The answer to a member list holds bare ids, so the agent follows it with a request for the
// profiles. The group for that request, 22, comes from the kept GroupBase; the test puts none in
// the answer.
TEST_F(GroupChatAgentTest, AMemberIdListAsksForTheMembersProfiles) {
  std::vector<uint64_t> asked;
  korvo_.set_during_call([&](const std::string& method, const void* record) {
    if (method != "GetGroupUserInfo") return;
    const auto* r = static_cast<const GetGroupUserInfoRequest_s*>(record);
    EXPECT_EQ(r->group_id, 22u);
    asked.assign(r->user_id, r->user_id + r->user_count);
  });
  sendAndWait([&] { emit agent_->getGroupUsersInfo(GroupBase{11, 22}); }, "GetGroupUserList");
  GetGroupMemberIDListResponse_t ids;
  ids.count = 2;
  // The follow-up call is made while the answer is being handled, so the ids can be checked on the
  // next line without waiting.
  emit answers_.sig_onGetGroupMemberIDList(1, ids, {4294967296ull, 7});
  EXPECT_EQ(asked, (std::vector<uint64_t>{4294967296ull, 7}));
  // Once the ids have arrived the list request is finished, and its entry must be gone from the
  // cache.
  EXPECT_FALSE(keptUnder(1).isValid());
}

// A room's public message shares the cache: a group answer under its number leaves it alone.
TEST_F(GroupChatAgentTest, AnAnswerLeavesAnotherOwnersEntryWhereItIs) {
  SignalRecorder kicked(&results_, &GroupChatSigSenderForUI::sig_onKickoutGroupMember);
  // A plain string stands for the other owner's entry. The agent can tell it from its own by the
  // type in the variant, so the type has to be checked before an entry is removed.
  GroupPendingRequestCache::instance()->insert(40, QVariant::fromValue(QString("room message")));
  emit answers_.sig_onKickoutGroupMember(40, groupAnswer(0, "ok"));
  // The failure path looks into the cache too, so it gets the same number and must leave the entry
  // alone as well.
  emit answers_.sig_requestFailed(0x4124, 40, kRequestTimedOut);
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(kicked.count(), 0u);
  EXPECT_EQ(keptUnder(40).toString(), "room message");
}

// A failure uses up the kept request just as an answer does, so whichever comes first decides the
// result. The three groups 22, 23 and 24 differ, which ties each result to its own request.
TEST_F(GroupChatAgentTest, ARequestWithoutAnswerIsAnsweredWithTheFailureCodeOnce) {
  SignalRecorder dropped(&results_, &GroupChatSigSenderForUI::sig_onDropGroup);
  SignalRecorder managers(&results_, &GroupChatSigSenderForUI::sig_onGetGroupManagerList);
  SignalRecorder modes(&results_, &GroupChatSigSenderForUI::sig_onUpdateGroupMsgMode);
  sendAndWait([&] { emit agent_->dropGroup(GroupBase{11, 22}); }, "DeleteGroup");                           // 1
  sendAndWait([&] { emit agent_->getGroupManagers(GroupBase{11, 23}); }, "GetGroupManagerList");            // 2
  sendAndWait([&] { emit agent_->updateGroupMsgMode(UpdateGroupMsgMode{11, 24, 1}); }, "SetGroupMsgMode");  // 3
  // A failure carries the command, the number of the call and the reason. The reason becomes the
  // result code seen by the views.
  emit answers_.sig_requestFailed(0x4127, 1, kRequestTimedOut);
  emit answers_.sig_requestFailed(0x414A, 2, kRequestNotSent);
  emit answers_.sig_requestFailed(0x4144, 3, kRequestTimedOut);
  emit answers_.sig_onSetGroupMsgMode(3, groupAnswer(0, "ok"));  // too late: already answered
  ASSERT_TRUE(dropped.waitFor());
  ASSERT_TRUE(managers.waitFor());
  ASSERT_TRUE(modes.waitFor());
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(std::get<0>(dropped.last()).result, kRequestTimedOut);
  EXPECT_EQ(std::get<0>(dropped.last()).request.groupId, 22u);
  EXPECT_EQ(std::get<0>(managers.last()).request.groupId, 23u);
  // The views get the same kind of result as for a real answer, only with no managers in it.
  EXPECT_TRUE(std::get<0>(managers.last()).managerIds.isEmpty());
  EXPECT_EQ(modes.count(), 1u);
  EXPECT_EQ(std::get<0>(modes.last()).result, kRequestTimedOut);
  // An entry left behind could be matched by a later answer and reported a second time.
  for (int cseq : {1, 2, 3}) EXPECT_FALSE(keptUnder(cseq).isValid()) << cseq;
}

// --- Text messages ----------------------------------------------------------------------------

TEST_F(GroupChatAgentTest, ATextMessageGoesOutWholeAndItsAnswerIsTheResult) {
  SignalRecorder sent(&results_, &GroupChatSigSenderForUI::sig_onSendGroupTextMessage);
  const QString message = QString::fromUtf8("{\"font\":\"宋体\"}你好[微笑]");
  sendAndWait(
      [&] {
        // Both ids lie above 2^32; narrowed they would be 1 and 5. The text "shown" is for the
        // views and does not go on the wire, but it comes back with the result.
        emit agent_->sendGroupTextMessage(GroupTextMessage{4294967297ull, 4294967301ull, "shown", message});
      },
      "UplinkGroupMessage");
  const auto record = lastRecord<UplinkGroupMessageRequest_s>("UplinkGroupMessage");
  EXPECT_EQ(record.from_user_id, 4294967297ull);
  EXPECT_EQ(record.group_number, 4294967301ull);
  EXPECT_EQ(record.group_type, 0u);
  EXPECT_EQ(record.message_type, 0u);
  // The length counts bytes. This message has 19 characters, six of them Chinese at three bytes
  // each, so it is 13 + 18 = 31 bytes long.
  EXPECT_EQ(record.message_length, static_cast<uint32_t>(message.toUtf8().size()));
  EXPECT_EQ(QString::fromUtf8(record.message), message);

  // 8191 bytes fit beside the terminating zero; 8192 are refused, never cut.
  sendAndWait(
      [&] {
        emit agent_->sendGroupTextMessage(GroupTextMessage{1, 5, "", QString(8191, 'x')});
      },
      "UplinkGroupMessage");
  emit agent_->sendGroupTextMessage(GroupTextMessage{1, 5, "", QString(8192, 'y')});
  // Neither text sent so far has been answered, so the first result can only be the refusal.
  ASSERT_TRUE(sent.waitFor());
  EXPECT_EQ(std::get<0>(sent.last()).result, kRequestRefused);
  EXPECT_EQ(std::get<0>(sent.last()).request.messageText.size(), 8192);
  EXPECT_EQ(korvo_.Count("UplinkGroupMessage"), 2u);

  // Number 1 is the text with the font header and number 2 the one of 8191 bytes. The refused text
  // made no call and took no number, which is why the next one sent is number 3.
  emit answers_.sig_onSendGroupMsg(1, groupAnswer(5, "muted"));
  emit answers_.sig_onSendGroupMsg(2, groupAnswer(0, "ok"));
  ASSERT_TRUE(sent.waitFor(3));
  EXPECT_EQ(std::get<0>(sent.at(1)).request.displayText, "shown");
  EXPECT_EQ(std::get<0>(sent.at(1)).result, 5);
  EXPECT_EQ(std::get<0>(sent.at(1)).message, "muted");
  EXPECT_EQ(std::get<0>(sent.at(2)).result, 0);
  EXPECT_EQ(std::get<0>(sent.at(2)).message, "success");

  // A send that gets no answer is answered once with the failure.
  sendAndWait([&] { emit agent_->sendGroupTextMessage(GroupTextMessage{1, 5, "", "late"}); }, "UplinkGroupMessage");
  // The failure removes the kept text, so the answer after it finds nothing and the count stays at
  // four.
  emit answers_.sig_requestFailed(0x4223, 3, kRequestTimedOut);
  emit answers_.sig_onSendGroupMsg(3, groupAnswer(0, "ok"));
  ASSERT_TRUE(sent.waitFor(4));
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(sent.count(), 4u);
  EXPECT_EQ(std::get<0>(sent.last()).result, kRequestTimedOut);
}

// The header ends where its JSON object closes: a "}" in a nickname stays in the header.
TEST_F(GroupChatAgentTest, AReceivedTextIsSplitWhereItsHeaderCloses) {
  SignalRecorder texts(&results_, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupTextMessage);
  const struct {
    const char* content;
    const char* header;
    const char* text;
  } rows[] = {{"{\"size\":9}hello}", "{\"size\":9}", "hello}"},
              {"{\"nickname\":\"a}b\",\"s\":\"9\"}hi", "{\"nickname\":\"a}b\",\"s\":\"9\"}", "hi"},
              {"plain", "", "plain"},
              {"}", "", "}"},
              {"{\"s\":\"9\" never closed", "", "{\"s\":\"9\" never closed"}};
  for (const auto& row : rows) {
    RecvGroupMsgRequest_t message;
    message.group_id = 4294967301ull;
    message.from_user_id = 9;
    message.message_pts = 1700000000;
    message.message = row.content;
    // The length is in bytes and leaves out the terminating zero.
    message.message_len = static_cast<uint32_t>(std::strlen(row.content));
    emit answers_.sig_onNotifyRecvGroupMsg(message);
  }
  // Sent after the others, so if it were passed on it would be a sixth result. The wait below
  // gives it time to appear before the count is checked.
  RecvGroupMsgRequest_t roomMessage;
  roomMessage.group_type = 1;  // a room's group: not ours
  emit answers_.sig_onNotifyRecvGroupMsg(roomMessage);
  constexpr size_t kRows = sizeof rows / sizeof rows[0];
  ASSERT_TRUE(texts.waitFor(kRows));
  waitUntil([] { return false; }, 100);
  ASSERT_EQ(texts.count(), kRows);
  for (size_t i = 0; i < kRows; ++i) {
    const GroupTextMessageNotify got = std::get<0>(texts.at(i));
    EXPECT_EQ(got.fontHeader, rows[i].header) << i;
    EXPECT_EQ(got.text, rows[i].text) << i;
    EXPECT_EQ(got.groupId, 4294967301ull);
    EXPECT_EQ(got.senderId, 9u);
    EXPECT_EQ(got.time, 1700000000);
  }
}

// The answer to a text message goes through a slot of its own, so the rule that another owner's
// entry stays put is checked here again.
TEST_F(GroupChatAgentTest, ASendAnswerLeavesARoomMessageInTheCache) {
  SignalRecorder sent(&results_, &GroupChatSigSenderForUI::sig_onSendGroupTextMessage);
  GroupPendingRequestCache::instance()->insert(40, QVariant::fromValue(QString("room message")));
  emit answers_.sig_onSendGroupMsg(40, groupAnswer(0, "ok"));
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(sent.count(), 0u);
  EXPECT_EQ(keptUnder(40).toString(), "room message");
}

// --- Pushes -----------------------------------------------------------------------------------

TEST_F(GroupChatAgentTest, PushesReachTheViewsWithTheirFieldsInPlace) {
  SignalRecorder kicked(&results_, &GroupChatSigSenderForUI::sig_onNotifyKickoutGroupMember);
  SignalRecorder managers(&results_, &GroupChatSigSenderForUI::sig_onNotifySetGroupManager);
  SignalRecorder dropped(&results_, &GroupChatSigSenderForUI::sig_onNotifyDropGroup);
  SignalRecorder cards(&results_, &GroupChatSigSenderForUI::sig_onNotifyUpdateGroupCard);
  SignalRecorder audits(&results_, &GroupChatSigSenderForUI::sig_onNotifyJoinGroupAudit);
  SignalRecorder replies(&results_, &GroupChatSigSenderForUI::sig_onNotifyInviteJoinGroupReply);

  KickoutGroupMemberInfo_t kick;
  kick.group_id = 5;
  kick.group_user_id = 7;
  kick.admin_user_id = 9;
  emit answers_.sig_onNotifyKickoutGroupMember(kick);
  SetGroupManagerInfo_t manager;
  manager.group_id = 5;
  manager.group_user_id = 7;
  manager.super_admin_user_id = 9;
  manager.control_value = 1;
  emit answers_.sig_onNotifySetGroupManager(manager);
  DropGroupRequest_t drop;
  drop.super_admin_user_id = 9;
  // The id is 2^32 + 5, which would come out as 5 if it were narrowed.
  drop.group_id = 4294967301ull;
  emit answers_.sig_onNotifyDropGroup(drop);
  UpdateGroupCardNotify_t card;
  card.group_user_id = 7;
  card.admin_user_id = 9;
  card.group_id = 5;
  std::strcpy(card.nick_name, "小明");
  emit answers_.sig_onNotifyUpdateGroupCard(card);
  JoinGroupAuditNotify_t audit;
  audit.code = 1;
  std::strcpy(audit.msg, "welcome");
  audit.user_id = 7;
  audit.group_id = 5;
  audit.group_manager_id = 9;
  emit answers_.sig_onNotifyJoinGroupAudit(audit);
  InviteJoinGroupReplyInfo reply{};
  reply.admin_id = 9;
  reply.group_id = 5;
  reply.user_id = 7;
  reply.reply_code = 2;
  std::strcpy(reply.reason, "later");
  emit answers_.sig_onNotifyInviteJoinGroupReply(reply);

  // Waits for the six results one after the other and stops at the first that fails to come. The
  // checks below read the last entry of each recorder, so they must not run before this has
  // passed.
  ASSERT_TRUE(kicked.waitFor() && managers.waitFor() && dropped.waitFor() && cards.waitFor() && audits.waitFor() &&
              replies.waitFor());
  const KickoutGroupUserNotify k = std::get<0>(kicked.last());
  // Comparing the ids as one tuple fixes the place of each: group, then member, then admin.
  EXPECT_EQ(std::make_tuple(k.groupId, k.userId, k.adminId), std::make_tuple(5ull, 7ull, 9ull));
  const SetGroupManagerNotify m = std::get<0>(managers.last());
  EXPECT_EQ(std::make_tuple(m.groupId, m.userId, m.adminId, int(m.controlValue)), std::make_tuple(5ull, 7ull, 9ull, 1));
  EXPECT_EQ(std::get<0>(dropped.last()).groupId, 4294967301ull);
  EXPECT_EQ(std::get<0>(dropped.last()).adminId, 9u);
  EXPECT_EQ(std::get<0>(cards.last()).userId, 7u);
  EXPECT_EQ(std::get<0>(cards.last()).nickname, QString::fromUtf8("小明"));
  const JoinGroupAuditNotify a = std::get<0>(audits.last());
  EXPECT_EQ(std::make_tuple(a.result, a.message, a.userId, a.groupId, a.managerId),
            std::make_tuple(1, QString("welcome"), 7ull, 5ull, 9ull));
  const InviteJoinGroupReplyNotify r = std::get<0>(replies.last());
  EXPECT_EQ(std::make_tuple(r.adminId, r.groupId, r.userId, r.replyCode, r.reason),
            std::make_tuple(9ull, 5ull, 7ull, 2, QString("later")));
}

// The slots run on the agent's thread; one called on any other thread stops the process in
// checked builds.
TEST_F(GroupChatAgentTest, SlotCalledOnAnotherThreadAborts) {
#ifdef NDEBUG
  GTEST_SKIP() << "thread checks are built only with assertions (the sanitizer builds)";
#endif
  // The test starts a second thread, and a plain fork would copy only the calling one. In this
  // style the child runs the test program afresh up to the death statement.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QThread other;
  other.start();
  // This agent is given the other thread, while the slot below is called directly from the test's
  // thread. A direct call skips the queue that would have moved it to the right thread.
  GroupChatAgent elsewhere(GroupChatCollaborators{&holder_, &answers_, &results_}, &other);
  // The child must die and its error output must contain the slot's name, so a crash for some
  // other reason does not pass.
  EXPECT_DEATH(elsewhere.slot_getGroupList(GroupBase{1, 2}), "slot_getGroupList");
  // The thread's event loop has to end before `other` goes out of scope, because destroying a
  // QThread that is still running ends the process.
  other.quit();
  other.wait();
}

}  // namespace
