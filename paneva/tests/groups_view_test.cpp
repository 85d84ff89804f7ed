// The group views over the facade's agents: the list and information answers keep the cache
// and the per-group views, every answer a group view takes is emitted with its result and moves
// the cache only on success, answers of one group never reach another's views, and a group's
// messages are drawn and stored once.
#include "paneva/groups_view.h"
#include "commands/command_table.h"
#include "hall_view_test.h"
#include "packed_value.h"
#include "paneva/group_cache.h"
#include "paneva/group_chat_view.h"
#include "paneva/group_join_and_invite_view.h"
#include "paneva/group_setting_view.h"
#include "paneva/group_users_view.h"

#include <QPointer>

#include <functional>
#include <map>

namespace {

using namespace hall_test;

// Keeps the result of every record the signal carries.
template <typename View, typename Record>
void onResult(View* view, void (View::*signal)(Record), std::vector<int>& into) {
  // The view is the context object, so the connection ends with it. The vector is held by
  // reference and has to stay at one address for as long as the signal can fire.
  QObject::connect(view, signal, [&into](const Record& record) { into.push_back(record.result); });
}

// Each helper here goes through answerNext, which pairs answers with requests by counting: the
// n-th answer to a method takes the n-th request's sequence number. A request left unanswered
// would therefore receive the next answer meant for a later one.
class GroupsViewTest : public HallViewTest {
 protected:
  // The base class is constructed before this initialiser runs, so rig_ already exists when the
  // view instance is fetched.
  GroupsView* groups_ = GroupsView::instance();

  // A userId of 0 stands for the signed-in user; another id plays a list that belongs to somebody
  // else. Each group is named after its id, for instance "group 70001", so a test can tell where a
  // cached name came from.
  void answerGroupList(const std::vector<quint64>& ids, quint64 userId = 0) {
    std::vector<GroupListItem_s> items(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      items[i] = GroupListItem_s{};
      items[i].group_id = ids[i];
      put(items[i].group_name, QStringLiteral("group %1").arg(ids[i]));
    }
    GroupList_s head{};
    head.user_id = userId != 0 ? userId : rig_.userId();
    head.count = static_cast<uint32_t>(items.size());
    // The items are copied to the offset of the groups array, not behind sizeof(GroupList_s),
    // because the declared array is itself the start of the entries. With no ids the block is the
    // bare head and its count is 0.
    const Trailing<GroupList_s, GroupListItem_s> block(head, items, offsetof(GroupList_s, groups));
    answerNext("GetGroupList", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_GetGroupListResponse(block.data(), cseq);
    });
  }

  // The record says which group it describes through group_id, while the sequence number comes
  // from the oldest GetGroupInfo request not yet answered. The two need not agree when answers are
  // played out of order. The owner is kBob, so the signed-in user is not the group's owner.
  void answerGroupInfo(quint64 groupId, const QString& name = "info") {
    GroupInfo_s info{};
    info.user_id = rig_.userId();
    info.group_id = groupId;
    put(info.group_name, name);
    info.group_number = groupId;
    info.owner_id = kBob;
    answerNext("GetGroupInfo", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_GetGroupInfoReqsponse(bytes(info), cseq);
    });
  }

  // The members of a group as its members view asks for them; the signed-in user owns it.
  void answerMembers(const std::vector<std::pair<quint64, QString>>& members) {
    // Roles are derived from the id: the signed-in user becomes kGroupOwner and everybody else
    // kGroupMember. The list {{me, "Alice"}, {kBob, "Bob"}} thus gives an owner and one plain
    // member.
    std::vector<GroupMember> listed;
    for (const auto& member : members)
      listed.push_back({member.first, member.second,
                        static_cast<quint16>(member.first == rig_.userId() ? kGroupOwner : kGroupMember)});
    // This plays two replies, first the ids and then the details, so the view has to send
    // GetGroupUserInfo after it hears the ids or the wait inside fails.
    answerGroupMembers(listed);
  }

  // The user's groups A and its twin (same low 32 bits), with their views.
  void listBothGroups() {
    // The recorder is attached before the request leaves, so the answer cannot be missed. Waiting
    // for it lets callers fetch the views of both groups straight afterwards.
    SignalRecorder<GetGroupListResponse_UI> listed(groups_, &GroupsView::sig_onGetGroupList);
    groups_->getGroupList();
    answerGroupList({kGroupA, kGroupTwin});
    ASSERT_TRUE(listed.waitFor());
  }
};

// The stages share one cache and lean on each other: the lists bring in group A and its twin, the
// information answers add two further groups, the refused creation must leave no trace, and the
// kick at the end removes the group A that the lists put there.
TEST_F(GroupsViewTest, ListsAndInformationKeepTheCacheAndOneSetOfViewsPerGroup) {
  SignalRecorder<GetGroupListResponse_UI> listed(groups_, &GroupsView::sig_onGetGroupList);
  groups_->getGroupList();
  answerGroupList({});
  ASSERT_TRUE(listed.waitFor());
  EXPECT_TRUE(std::get<0>(listed.last()).groups.isEmpty());
  // A view is not made on demand for an unknown group: until a list or an information answer
  // brings the group in, the lookup gives nullptr.
  EXPECT_EQ(groups_->getGroupChatView(kGroupA), nullptr);

  groups_->getGroupList();
  answerGroupList({kGroupA});
  groups_->getGroupList();
  answerGroupList({kGroupA, kGroupTwin});
  groups_->getGroupList();
  answerGroupList({kGroupA}, kBob);  // another user's list: not ours
  // Three signals are due: the empty list, the list with A, and the list with A and the twin. The
  // fourth answer names kBob as its user and must add none.
  ASSERT_TRUE(listed.waitFor(3));
  // That something did not happen can be checked only after pending work has run, so settle comes
  // before the count.
  rig_.settle();
  EXPECT_EQ(listed.count(), 3u);
  GroupChatView* chat = groups_->getGroupChatView(kGroupA);
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->groupId(), kGroupA);
  // The twin was missing from the foreign list, so finding its view here also shows that this list
  // did not replace the user's own.
  ASSERT_NE(groups_->getGroupSettingView(kGroupTwin), nullptr);
  // Group A is (5 << 32) + 70001 and the twin (6 << 32) + 70001. Cut to 32 bits both would be
  // 70001, and a lookup by such a key would return the same view twice.
  EXPECT_NE(groups_->getGroupChatView(kGroupTwin), chat);
  EXPECT_EQ(CGroups::instance()->getGroupInfo(kGroupTwin).getGroupName(), QStringLiteral("group %1").arg(kGroupTwin));

  // The join flag marks the group asked next; another group's answer neither reads nor clears it.
  const quint64 applied = (quint64(8) << 32) + 1;
  // Neither of these ids was in the lists above, so a view found for one of them later must come
  // from its information answer.
  const quint64 joined = (quint64(8) << 32) + 2;
  SignalRecorder<GetGroupInfoResponse_UI> shown(groups_, &GroupsView::sig_onGetGroupInfo);
  // Two recorders tell the outcomes apart: the first hears both information answers, the second
  // hears just those that put the group into the user's list.
  SignalRecorder<GetGroupInfoResponse_UI> listedNow(groups_, &GroupsView::sig_updateGroupListUI);
  // The flag goes to whichever group is requested next, so the order of the two calls below
  // matters: applied takes the mark and joined is asked without one.
  groups_->setAgreeJoinGroupFlag(false);
  groups_->getGroupInfo(applied);
  groups_->getGroupInfo(joined);
  // Answers are paired with requests by order, so the record of joined travels under the sequence
  // number of the request for applied. The expectations below follow the group id in the record.
  answerGroupInfo(joined);  // answered first
  answerGroupInfo(applied, QStringLiteral("申请的群"));
  ASSERT_TRUE(shown.waitFor(2));
  rig_.settle();
  // Both answers were shown, yet a single list update is due, for joined, because the marked group
  // is one the user has not entered.
  ASSERT_EQ(listedNow.count(), 1u);
  EXPECT_EQ(std::get<0>(listedNow.last()).groupId, joined);
  EXPECT_EQ(CGroups::instance()->getGroupInfo(applied).getGroupName(), QStringLiteral("申请的群"));  // shown, cached
  EXPECT_EQ(groups_->getGroupChatView(applied), nullptr);
  EXPECT_NE(groups_->getGroupChatView(joined), nullptr);
  // Taken before the request, because groups brought in earlier may have subscribed already. The
  // wait at the end has to see one subscription more than this, not an old one.
  const size_t subscriptions = rig_.count("RegisterInterestGroupId");
  groups_->getGroupInfo(applied);  // unmarked now: joined
  answerGroupInfo(applied);
  ASSERT_TRUE(listedNow.waitFor(2));
  EXPECT_NE(groups_->getGroupChatView(applied), nullptr);
  EXPECT_TRUE(rig_.waitForRequest("RegisterInterestGroupId", subscriptions + 1));

  // A refused creation is told and caches nothing; a kick of another member changes nothing.
  SignalRecorder<CreateGroupResponse_UI> created(groups_, &GroupsView::sig_onCreateGroup);
  groups_->createGroup("new", "intro", 1, 0, QString(), 0, 0);
  answerNext("CreateGroup", [](IKorvoCallBackNotify& server, int cseq) {
    CreateGroupResponse_s answer{};
    // The refusal still carries a group id, so it is the code, not a missing id, that must keep
    // group 99 out of the cache.
    answer.group_id = 99;
    answer.code = 5;
    server.RecvMsg_CreateGroupReqsponse(bytes(answer), cseq);
  });
  ASSERT_TRUE(created.waitFor());
  EXPECT_EQ(std::get<0>(created.last()).result, 5);
  // The played answer sets an id and a code but no name, so the name in the signal has to come
  // from the request.
  EXPECT_EQ(std::get<0>(created.last()).name, "new");
  // Asking the cache for an unknown group gives a record whose base information is not
  // initialised. The tests here use that as their sign of absence.
  EXPECT_FALSE(CGroups::instance()->getGroupInfo(99).isInitialized4GroupBaseInfo());
  EXPECT_EQ(groups_->getGroupChatView(99), nullptr);

  SignalRecorder<KickoutGroupUserNotify_UI> kicked(groups_, &GroupsView::sig_onNotifyKickoutGroupUser);
  KickoutGroupMemberNotify_s kick{};
  kick.group_id = kGroupA;
  kick.group_user_id = kBob;
  // A notice answers no request, so it is played directly and has no sequence number.
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_KickoutGroupMemberNotify(bytes(kick)); });
  rig_.settle();
  EXPECT_EQ(kicked.count(), 0u);
  EXPECT_TRUE(CGroups::instance()->getGroupInfo(kGroupA).isInitialized4GroupBaseInfo());
  // The same record is sent again with just the user changed, so the different outcome can come
  // from nothing but who was kicked. This time the group has to leave the cache.
  kick.group_user_id = rig_.userId();
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_KickoutGroupMemberNotify(bytes(kick)); });
  ASSERT_TRUE(kicked.waitFor());
  EXPECT_FALSE(CGroups::instance()->getGroupInfo(kGroupA).isInitialized4GroupBaseInfo());
}

// Every answer a group view takes, with the service's results and the agent's own: the record
// carries the result, and the cache moves only on 0.
TEST_F(GroupsViewTest, EveryAnswerCarriesItsResultAndOnlySuccessMovesTheCache) {
  // The view pointers below are fetched once and used by each row of the table, so both groups
  // have to be listed first.
  listBothGroups();
  GroupSettingView* settings = groups_->getGroupSettingView(kGroupA);
  GroupUsersView* members = groups_->createGroupUsersView(kGroupA);
  GroupJoinAndInviteView* joins = groups_->getGroupJoinAndInviteView();
  // The card, manager and kick rows act on members the view already knows, so the list is loaded
  // here and its arrival awaited before the first row runs.
  members->getGroupUsersInfo();
  answerMembers({{rig_.userId(), "Alice"}, {kBob, "Bob"}});
  ASSERT_TRUE(waitUntil([&] { return members->getGroupUser(kBob).isInitialized4MemberBaseInfo(); }));
  CGroups* cache = CGroups::instance();

  // Nodes of a std::map do not move when further names are inserted, so the references handed to
  // the slots stay valid while the remaining signals are connected.
  std::map<std::string, std::vector<int>> results;
  const auto on = [&results](auto* view, auto signal, const char* name) { onResult(view, signal, results[name]); };
  on(settings, &GroupSettingView::sig_onUpdateGroupMsgMode, "msg mode");
  on(settings, &GroupSettingView::sig_onUpdateGroupTalkMode, "talk mode");
  on(settings, &GroupSettingView::sig_onUpdateGroupNotice, "notice");
  on(settings, &GroupSettingView::sig_onUpdateGroupSetting, "setting");
  on(settings, &GroupSettingView::sig_onUpdateGroupInfo, "info");
  on(members, &GroupUsersView::sig_onUpdateGroupCard, "card");
  on(members, &GroupUsersView::sig_onSetGroupManager, "manager");
  on(members, &GroupUsersView::sig_onKickoutGroupUser, "kick");
  on(groups_, &GroupsView::sig_onDropGroup, "drop");
  on(groups_, &GroupsView::sig_onQuitGroup, "quit");
  on(groups_, &GroupsView::sig_onGetGroupOption, "options");
  on(joins, &GroupJoinAndInviteView::sig_onJoinGroupVerify, "apply");
  on(joins, &GroupJoinAndInviteView::sig_onJoinGroupConfirm, "decide");
  on(joins, &GroupJoinAndInviteView::sig_onInviteJoinGroup, "invite");
  on(joins, &GroupJoinAndInviteView::sig_onInviteJoinGroupReply, "reply");

  using Server = IKorvoCallBackNotify;
  // Many callbacks take a bare result record and a sequence number. This wraps such a member
  // function into the (server, cseq, code) form the table uses; rows whose answer needs a record
  // of its own supply a lambda instead.
  const auto plain = [](void (Server::*method)(const char*, int)) {
    return [method](Server& server, int cseq, int code) { (server.*method)(bytes(result(code)), cseq); };
  };
  // One row per operation: how to ask, how the server answers with a given code, how to see the
  // change in the cache, and how to take it back. A new operation needs a row here and a recorder
  // connected above under the same name.
  struct Case {
    const char* name;
    const char* method;  // the request; empty when it has no failure answer of its own
    // Timeouts and send errors name the failed request by this number together with the sequence
    // number. It is 0 in the rows for which those two results are skipped.
    uint16_t command;
    std::function<void()> ask;
    std::function<void(Server&, int cseq, int code)> serverAnswers;
    std::function<bool()> applied;  // the change is in the cache; empty: the answer changes none
    std::function<void()> undo;     // puts the cache back before the next result
  };
  // Rebuilds group A with values that differ from what the rows set: options of 1 against 2 or 3,
  // the name "A" against "B", and an empty notice against "new notice". Without it a row could
  // find its change already present, and the rows after a successful drop or quit would work on a
  // group that is gone.
  const auto addBack = [&] {
    cache->addGroup(kGroupA);
    cache->setGroupBaseInfo(kGroupA, "A", 0, "", "");
    cache->setGroupOptionInfo(kGroupA, 1, 1, 1, 0);
  };
  // Run once up front so that the first row starts from the same values as the later ones.
  addBack();
  const Case cases[] = {
      {"msg mode", "SetGroupMsgMode", vycmd::kSetGroupMsgMode, [&] { settings->updateGroupMsgMode(3); },
       plain(&Server::RecvMsg_SetGroupMsgModeResponse),
       [&] { return cache->getGroupInfo(kGroupA).getGroupMsgMode() == 3; }, addBack},
      {"talk mode", "SetGroupTalkMode", vycmd::kSetGroupTalkMode, [&] { settings->updateGroupTalkMode(2); },
       plain(&Server::RecvMsg_SetGroupTalkModeResponse),
       [&] { return cache->getGroupInfo(kGroupA).getGroupTalkMode() == 2; }, addBack},
      {"notice", "UpdateGroupNotice", vycmd::kUpdateGroupNotice, [&] { settings->updateGroupNotice("new notice"); },
       plain(&Server::RecvMsg_UpdateGroupNoticeReqsponse),
       [&] { return cache->getGroupInfo(kGroupA).getGroupNotice() == "new notice"; }, addBack},
      {"setting", "UpdateGroupOption", vycmd::kUpdateGroupOption, [&] { settings->updateGroupSetting(3, 0); },
       plain(&Server::RecvMsg_UpdateGroupSettingReqsponse),
       [&] { return cache->getGroupInfo(kGroupA).getGroupVerifyType() == 3; }, addBack},
      {"info", "UpdateGroupInfo", vycmd::kUpdateGroupInfo, [&] { settings->updateGroupInfo("B", "", "", "", "", 0); },
       plain(&Server::RecvMsg_UpdateGroupInfoReqsponse),
       [&] { return cache->getGroupInfo(kGroupA).getGroupName() == "B"; }, addBack},
      {"card", "UpdateGroupUserCard", vycmd::kUpdateGroupUserCard,
       [&] { members->updateGroupCard(rig_.userId(), "Ali", "110", "a@b", "r"); },
       plain(&Server::RecvMsg_UpdateGroupCardReqsponse),
       [&] { return members->getGroupUser(rig_.userId()).getUserAlias() == "Ali"; }, [] {}},
      {"manager", "SetGroupManager", vycmd::kSetGroupManager, [&] { members->setGroupManager(kBob, kGroupManager); },
       plain(&Server::RecvMsg_SetGroupManagerResponse),
       [&] { return members->getGroupUser(kBob).getUserRole() == kGroupManager; }, [] {}},
      {"kick", "KickoutGroupUser", vycmd::kKickoutGroupUser, [&] { members->kickoutGroupUser(kBob); },
       plain(&Server::RecvMsg_KickoutGroupMemberResponse),
       [&] { return !members->getGroupUser(kBob).isInitialized4MemberBaseInfo(); }, [] {}},
      {"drop", "DeleteGroup", vycmd::kDeleteGroup, [&] { groups_->dropGroup(kGroupA); },
       [](Server& server, int cseq, int code) {
         // The answer is filled with a code alone, so the group to take out of the cache has to be
         // known from the request.
         DropGroupResponse_s answer{};
         answer.code = static_cast<uint16_t>(code);
         server.RecvMsg_DropGroupReqsponse(bytes(answer), cseq);
       },
       [&] { return !cache->getGroupInfo(kGroupA).isInitialized4GroupBaseInfo(); }, addBack},
      {"quit", "", 0, [&] { groups_->quitGroup(kGroupA); },
       [&](Server& server, int cseq, int code) {
         // Unlike the drop answer, this one names the group and the user who left, and both must
         // be set for it to count as the user's own departure from group A.
         QuitGroupResponse_s answer{};
         answer.group_id = kGroupA;
         answer.user_id = rig_.userId();
         answer.code = static_cast<uint16_t>(code);
         server.RecvMsg_QuitGroupResponse(bytes(answer), cseq);
       },
       [&] { return !cache->getGroupInfo(kGroupA).isInitialized4GroupBaseInfo(); }, addBack},
      {"options", "", 0, [&] { groups_->getGroupOptionInfo(kGroupA); },
       [&](Server& server, int cseq, int code) {
         // The option values are filled in for refusals too, so the code alone must keep them out:
         // after 403 the message mode has to remain 1 although the record says 2.
         GroupOption_s answer{};
         answer.code = static_cast<uint32_t>(code);
         answer.user_id = rig_.userId();
         answer.group_id = kGroupA;
         answer.verify_type = 2;
         answer.msg_mode = 2;
         answer.talk_mode = 2;
         server.RecvMsg_GetGroupOptionReqsponse(bytes(answer), cseq);
       },
       [&] { return cache->getGroupInfo(kGroupA).getGroupMsgMode() == 2; }, addBack},
      {"apply", "JoinGroupVerify", vycmd::kJoinGroupVerify, [&] { joins->joinGroupVerify(kGroupTwin, kBob, "me"); },
       // The server says 1 for an application it took, 0 for one it did not: the agent turns it round.
       [](Server& server, int cseq, int code) {
         // The code asked for is the one the view should report, so 0 is sent as 1 and 1 as 0,
         // while 403 goes out unchanged.
         server.RecvMsg_JoinGroupVerifyResponse(bytes(result(code == 0 ? 1 : code == 1 ? 0 : code)), cseq);
       },
       nullptr, [] {}},
      {"decide", "JoinGroupConfirm", vycmd::kJoinGroupConfirm,
       [&] { joins->joinGroupConfirm(kGroupA, kBob, false, "no"); }, plain(&Server::RecvMsg_JoinGroupConfirmReqsponse),
       nullptr, [] {}},
      {"invite", "InviteJoinGroup", vycmd::kInviteJoinGroup, [&] { joins->inviteJoinGroup(kGroupA, {kBob}); },
       plain(&Server::OnInviteJoinGroupResponse), nullptr, [] {}},
      {"reply", "InviteJoinGroupReply", vycmd::kInviteJoinGroupReply,
       [&] { joins->inviteJoinGroupReply(kGroupTwin, kBob, false, "no"); },
       plain(&Server::OnInviteJoinGroupReplyResponse), nullptr, [] {}},
  };
  // Rows without a failure answer of their own leave their method empty, so the request to wait
  // for is looked up here by the row's name.
  const std::map<std::string, std::string> requestOf = {{"quit", "ExitGroup"}, {"options", "GetGroupOption"}};
  for (const Case& c : cases) {
    const std::string method = *c.method ? c.method : requestOf.at(c.name);
    const bool alwaysAnswered = *c.method;  // the agent answers a failed send of it
    // Success comes last on purpose of the checks: each failure is compared with a cache that
    // still holds the starting values, and the one result that changes it is followed at once by
    // undo.
    for (const int code : {1, 403, int(kRequestTimedOut), int(kRequestNotSent), 0}) {
      if (!alwaysAnswered && (code == kRequestTimedOut || code == kRequestNotSent)) continue;
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(code));
      // These two rows have no undo of their own. A successful manager change alters Bob's role
      // and a successful kick removes him, so the member list is loaded afresh to have him as a
      // plain member before each result.
      if (c.name == std::string("manager") || c.name == std::string("kick")) {
        members->getGroupUsersInfo();
        answerMembers({{rig_.userId(), "Alice"}, {kBob, "Bob"}});
        ASSERT_TRUE(waitUntil([&] { return members->getGroupUser(kBob).getUserRole() == kGroupMember; }));
      }
      // The results of a row pile up over the codes, so a new one is recognised by growth against
      // this size.
      const size_t heardBefore = results[c.name].size();
      c.ask();
      // Three ways to end a request: a timeout, a failed send, or an ordinary answer with the
      // code. The first two reach the agent through callbacks of their own, and the view has to
      // report them like a server's result.
      answerNext(method, [&](Server& server, int cseq) {
        if (code == kRequestTimedOut)
          server.OnTimeOut(c.command, cseq);
        else if (code == kRequestNotSent)
          server.OnSendMessageError(c.command, cseq);
        else
          c.serverAnswers(server, cseq, code);
      });
      ASSERT_TRUE(waitUntil([&] { return results[c.name].size() > heardBefore; }));
      // Settling before the count lets a second signal for the same answer show up; exactly one is
      // allowed.
      rig_.settle();
      EXPECT_EQ(results[c.name].size(), heardBefore + 1);
      EXPECT_EQ(results[c.name].back(), code);
      // The join and invite rows give no check, as their answers change nothing in the cache, and
      // an empty std::function tests false.
      if (c.applied) {
        // Compares both ways, so success without the change fails just like a refusal with it. For
        // message mode and code 403 the cache stays at 1, 1 == 3 is false, and so is 403 == 0.
        EXPECT_EQ(c.applied(), code == 0);
      }
      c.undo();
    }
  }
}

// Requests are made for the twin while recorders on group A's views must stay silent. The ids
// differ in their upper halves alone, so a comparison narrowed to 32 bits would show up here.
TEST_F(GroupsViewTest, AnswersOfOneGroupNeverReachAnotherGroupsViews) {
  listBothGroups();
  GroupUsersView* membersA = groups_->createGroupUsersView(kGroupA);
  GroupUsersView* membersTwin = groups_->createGroupUsersView(kGroupTwin);
  SignalRecorder<GetGroupUsersInfoResponse_UI> heardA(membersA, &GroupUsersView::sig_onGetGroupUsersInfo);
  SignalRecorder<GetGroupUsersInfoResponse_UI> heardTwin(membersTwin, &GroupUsersView::sig_onGetGroupUsersInfo);
  membersTwin->getGroupUsersInfo();
  // The detail block takes its group id from the request the view sent, so this answer is
  // addressed to the twin.
  answerMembers({{kBob, "Bob"}});
  ASSERT_TRUE(heardTwin.waitFor());
  rig_.settle();
  EXPECT_EQ(heardA.count(), 0u);
  EXPECT_EQ(membersTwin->getGroupUserNickname(kBob), "Bob");
  EXPECT_TRUE(membersA->getGroupUserNickname(kBob).isEmpty());

  GroupSettingView* settingsA = groups_->getGroupSettingView(kGroupA);
  GroupSettingView* settingsTwin = groups_->getGroupSettingView(kGroupTwin);
  SignalRecorder<UpdateGroupNoticeResponse_UI> noticeA(settingsA, &GroupSettingView::sig_onUpdateGroupNotice);
  SignalRecorder<UpdateGroupNoticeResponse_UI> noticeTwin(settingsTwin, &GroupSettingView::sig_onUpdateGroupNotice);
  settingsTwin->updateGroupNotice("twin's");
  answerNext("UpdateGroupNotice", [](IKorvoCallBackNotify& server, int cseq) {
    // The record holds no group id, so the answer can be assigned to the twin only through the
    // request it belongs to.
    server.RecvMsg_UpdateGroupNoticeReqsponse(bytes(result(0)), cseq);
  });
  ASSERT_TRUE(noticeTwin.waitFor());
  rig_.settle();
  EXPECT_EQ(noticeA.count(), 0u);
  EXPECT_EQ(CGroups::instance()->getGroupInfo(kGroupTwin).getGroupNotice(), "twin's");
  EXPECT_TRUE(CGroups::instance()->getGroupInfo(kGroupA).getGroupNotice().isEmpty());

  // A members view is disposed of later, not at once, and a new one follows.
  QPointer<GroupUsersView> removed = membersA;
  // Asking again while the view exists returns the same object, so a second caller shares it
  // instead of replacing it.
  EXPECT_EQ(groups_->createGroupUsersView(kGroupA), membersA);
  groups_->removeGroupUsersView(kGroupA);
  // QPointer turns null when the object is destroyed. It is still set here, so pointers held by
  // callers remain usable until the deferred delete is handled.
  EXPECT_FALSE(removed.isNull());
  ASSERT_TRUE(waitUntil([&] {
    // Qt does not run deferred deletes from plain event processing at the same loop level, so they
    // are sent explicitly, with nullptr meaning every receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return removed.isNull();
  }));
  // Checked against nullptr and not against the old pointer, since the allocator may hand out the
  // same address again.
  EXPECT_NE(groups_->createGroupUsersView(kGroupA), nullptr);
}

// Incoming messages are announced by the groups view, the results of sending by the group's chat
// view, and the stored rows are then read back through that chat view. Recorders on the twin's
// views watch for strays.
TEST_F(GroupsViewTest, AGroupsMessagesAreDrawnByItsViewAndStoredOnce) {
  listBothGroups();
  GroupChatView* chatA = groups_->getGroupChatView(kGroupA);
  GroupChatView* chatTwin = groups_->getGroupChatView(kGroupTwin);
  SignalRecorder<GroupTextMessage_UI> received(groups_, &GroupsView::sig_onNotifyGroupMessage);
  SignalRecorder<GroupTextMessage_UI> sent(chatA, &GroupChatView::sig_onSendGroupMessage);
  SignalRecorder<GroupTextMessage_UI> sentTwin(chatTwin, &GroupChatView::sig_onSendGroupMessage);

  GroupChatMessage_s message{};
  message.group_id = kGroupA;
  message.from_user_id = kBob;
  message.message_type = 0;
  // The payload is a 9-byte JSON head followed directly by the 5 bytes of "hello". The receiver
  // has to split it: the head becomes secondText and the rest text.
  const QByteArray text = QByteArrayLiteral(R"({"f":"x"}hello)");
  std::memcpy(message.message, text.constData(), static_cast<size_t>(text.size()));
  // The length, 14 here, tells where the message ends; no terminator is copied.
  message.message_len = static_cast<uint32_t>(text.size());
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_RecvGroupMsg(bytes(message)); });
  ASSERT_TRUE(received.waitFor());
  EXPECT_EQ(std::get<0>(received.last()).groupId, kGroupA);
  EXPECT_EQ(std::get<0>(received.last()).text, "hello");
  EXPECT_EQ(std::get<0>(received.last()).secondText, R"({"f":"x"})");

  // Two sends: one refused (shown with its result, not stored), one taken.
  for (const int code : {5, 0}) {
    chatA->sendGroupMessage("mine", R"({"f":"x"}mine)");
    // Each send is answered before the next one is made, so the first recorded result is the 5 and
    // the second the 0.
    answerNext("UplinkGroupMessage", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_RecvSendGroupMsgResponse(bytes(result(code)), cseq);
    });
  }
  ASSERT_TRUE(sent.waitFor(2));
  EXPECT_EQ(std::get<0>(sent.at(0)).result, 5);
  EXPECT_EQ(std::get<0>(sent.at(1)).result, 0);
  EXPECT_EQ(std::get<0>(sent.at(1)).senderId, rig_.userId());

  SignalRecorder<QList<GroupMessageInfo>> pageA(chatA, &GroupChatView::sig_onGetDBMessages);
  SignalRecorder<QList<GroupMessageInfo>> pageTwin(chatTwin, &GroupChatView::sig_onGetDBMessages);
  chatA->getDBMessages(1, 10);
  ASSERT_TRUE(pageA.waitFor());
  const QList<GroupMessageInfo> rows = std::get<0>(pageA.last());
  // Three messages passed through the view: "hello", the refused "mine" and the accepted "mine".
  // The two sends have the same text, so it is the row count that shows the refused one was not
  // stored.
  ASSERT_EQ(rows.size(), 2);
  // The rows come oldest first and hold the text without its JSON head.
  EXPECT_EQ(rows[0].content, "hello");
  EXPECT_EQ(rows[0].userID, kBob);
  EXPECT_EQ(rows[1].content, "mine");
  EXPECT_EQ(rows[1].userName, "Alice");  // the own name while the members are not known
  // The same page is asked for the twin. An empty answer shows that stored rows are kept apart by
  // the full group id.
  chatTwin->getDBMessages(1, 10);
  ASSERT_TRUE(pageTwin.waitFor());
  rig_.settle();
  EXPECT_TRUE(std::get<0>(pageTwin.last()).isEmpty());
  // The totals are taken last, after settling, so a repeated notice, a send result at the wrong
  // view or a second page would be counted.
  EXPECT_EQ(received.count(), 1u);
  EXPECT_EQ(sentTwin.count(), 0u);
  EXPECT_EQ(pageA.count(), 1u);
}

}  // namespace
