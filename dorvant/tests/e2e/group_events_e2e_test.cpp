// Chat-group answers and events end to end: every answer to Alice's requests and every event the
// stand-in sends reaches her group hub exactly once, read as the agent driver's lines; the group
// list and a new group are registered for delivery; join verifications answered 1, 0 and 2;
// failure codes and swallowed answers end in one result each; a room message's answer is left to
// the room chat agent.
#include "group_road.h"

#include "MessageTransferServer.pb.h"
#include "dorvant/agents/room_chat_agent.h"
#include "gearbin/common_fun.h"
#include "signalling/answer_switches.h"
#include "signalling/features/chat_groups.h"
#include "signalling/features/push_injection.h"
#include "user_management_service.pb.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

using namespace im_road;

// No client signs in as Carol; she is there to be invited and to be listed as a member.
constexpr quint64 kCarol = 10003;

// Works on the lines Alice's hub gives. aliceRead_ is the reading position in them, just past the
// last line found, so each wait goes on from where the previous one ended.
class GroupEvents : public GroupRoad {
 protected:
  // A group Bob creates with this verification type; its id.
  quint64 bobsGroup(int verifyType, const QString& name) {
    // The id is the third word of Bob's line: "group CreateGroup 5 ..." gives 5. Returns 0 if no
    // such line comes, which callers have to check.
    bobDoes(QString("g-create %1 %2").arg(verifyType).arg(name));
    if (!bobSays("group CreateGroup ")) return 0;
    return bobLine_.section(' ', 2, 2).toULongLong();
  }

  // Takes commands such as "answer DeleteGroup fail 403". A switch stays in force until "answer
  // DeleteGroup now" puts the normal answer back.
  void switchAnswers(const QString& line) { devserver::RunAnswerCommand(service_, line.toStdString()); }

  // The groups of the register requests Alice has sent, one set per request.
  std::vector<QSet<quint64>> registrations() {
    std::vector<QSet<quint64>> sent;
    for (const devserver::ReceivedFrame& received : service_.mts().frames()) {
      // Bob's client talks to the same server, so its frames are passed over.
      if (received.frame.cmd != vycmd::kRegisterInterestGroupId || received.user_id != kAlice) continue;
      vy_mts::RegisterInterestGroupIdRequest request;
      EXPECT_TRUE(request.ParseFromString(received.frame.body));
      QSet<quint64> groups;
      // A set, since the order of the groups inside a request does not matter. The order of the
      // requests themselves is kept.
      for (const auto& group : request.groupid_list()) groups.insert(group.number());
      sent.push_back(groups);
    }
    return sent;
  }

  // A request of Alice's and the lines it gives her hub: the answer, and the event the members
  // hear (empty: none).
  struct Step {
    // Nothing runs until runOnce calls ask, so a step may rely on what the steps before it have
    // done. The texts need not be whole lines.
    std::function<void()> ask;
    QString answer;
    QString event;
  };
  // Runs the steps in order, then checks that each line came exactly once.
  void runOnce(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      const int asked = aliceRead_;
      step.ask();
      EXPECT_TRUE(aliceSays(step.answer));
      if (!step.event.isEmpty()) {
        // The answer comes over the sign-in server's connection, the event over the transfer
        // server's: either may be first.
        const int answered = aliceRead_;
        // Goes back to where the step began, as the event may stand before the answer. Say the
        // position was 4, the event came at index 4 and the answer at 5: finding the answer moves
        // it to 6, this sets it back to 4, and finding the event leaves 5.
        aliceRead_ = asked;
        EXPECT_TRUE(aliceSays(step.event));
        // Reading goes on after the later of the two lines, 6 in that case, so the next step does
        // not meet this step's answer again.
        aliceRead_ = std::max(aliceRead_, answered);
      }
    }
    // A last round trip: anything given twice would have come before its answer.
    emit groups_->getGroupList(GroupBase{kAlice, 0});
    EXPECT_TRUE(aliceSays("group GetGroupList "));
    // Counted at the end, over the lines of the whole test, so a late repetition is caught. The
    // texts must therefore tell the steps apart: the two GetGroupUserBaseInfo steps differ in
    // listing both members or just 10002.
    for (const Step& step : steps) {
      EXPECT_EQ(aliceCount(step.answer), 1) << step.answer;
      if (!step.event.isEmpty()) {
        EXPECT_EQ(aliceCount(step.event), 1) << step.event;
      }
    }
  }
};

TEST_F(GroupEvents, EveryAnswerToAlicesRequestsAndEveryEventTheyCauseReachesHerHubOnce) {
  signInBoth();
  devserver::UserProfile carol;
  carol.user_id = kCarol;
  carol.account = "carol";
  // Added to the directory so that the invitation below names a user the service knows.
  service_.directory().AddUser(carol);
  const quint64 g = groupWithBoth();
  ASSERT_NE(g, 0u);
  const QString G = QString::number(g);

  UpdateGroupInfo info;
  info.userId = kAlice;
  info.groupId = g;
  info.groupName = QString::fromUtf8("新名字");
  devserver::InjectedGroupMessage kick;  // pushed by hand: group 5, member 7, administrator 9
  kick.group_number = 5;
  kick.from_user_id = 9;
  kick.message_type = 1003;
  umsProtocol::NotifyKickoutGroupUserRequest kicked;
  kicked.set_admin_user_id(9);
  kicked.set_group_user_id(7);
  // The kick travels as the serialized bytes of its own message inside the group message, the form
  // the client has to unpack.
  kick.message = kicked.SerializeAsString();

  // The order of the steps matters. The member and manager lists are read before Bob is made a
  // manager, the card is read after it was changed, Bob is removed while the group still exists,
  // and the group is dropped last.
  runOnce({
      {[&] {
         emit groups_->getGroupInfo(GroupBase{kAlice, g});
       },
       "group GetGroupInfo " + G + " 10001 粉丝群 ", ""},
      {[&] {
         emit groups_->getGroupOptionInfo(GroupBase{kAlice, g});
       },
       "group GetGroupOption " + G + " 0 1 1", ""},
      {[&] {
         emit groups_->getGroupUsersInfo(GroupBase{kAlice, g});
       },
       "group GetGroupUserBaseInfo " + G + " 10001/0,10002/2", ""},
      {[&] { emit groups_->sig_getOneGourpUserInfo(g, kBob); }, "group GetGroupUserBaseInfo " + G + " 10002/2", ""},
      {[&] {
         // Expects Alice alone, which holds only as long as Bob has not been promoted by the next
         // step.
         emit groups_->getGroupManagers(GroupBase{kAlice, g});
       },
       "group GetGroupManagerList " + G + " 10001", ""},
      {[&] {
         // The event names the group, the member, the administrator and the new value.
         emit groups_->setGroupManager(SetGroupManager{kAlice, g, kBob, 1});
       },
       "group SetGroupManager " + G + " 0 success", "group NotifySetGroupManager " + G + " 10002 10001 1"},
      {[&] { emit groups_->updateGroupInfo(info); }, "group UpdateGroupInfo " + G + " 0 success",
       "group NotifyUpdateGroupInfo " + G + " 10001 新名字"},
      {[&] {
         emit groups_->updateGroupSetting(UpdateGroupSetting{kAlice, g, 1, 0});
       },
       "group UpdateGroupSetting " + G + " 0 success", "group NotifyUpdateGroupSetting " + G + " 10001 1"},
      {[&] {
         emit groups_->updateGroupNotice(UpdateGroupNotice{kAlice, g, QString::fromUtf8("明天见")});
       },
       "group UpdateGroupNotice " + G + " 0 success", "group NotifyUpdateGroupNotice " + G + " 10001 明天见"},
      {[&] {
         emit groups_->updateGroupTalkMode(UpdateGroupTalkMode{kAlice, g, 1});
       },
       "group UpdateGroupTalkMode " + G + " 0 success", ""},
      {[&] {
         emit groups_->updateGroupMsgMode(UpdateGroupMsgMode{kAlice, g, 1});
       },
       "group UpdateGroupMsgMode " + G + " 0 success", ""},
      {[&] {
         emit groups_->updateGroupCard(UpdateGroupCard{g, kAlice, QString::fromUtf8("老板"), "1", "a@b", "r"});
       },
       "group UpdateGroupCard " + G + " 0 success", "group NotifyUpdateGroupCard " + G + " 10001 老板"},
      {[&] {
         // Reads back the name the previous step stored.
         emit groups_->getGroupCard(GetGroupCard{g, kAlice});
       },
       "group GetGroupCard " + G + " 10001 老板", ""},
      {[&] {
         // Alice gets the answer and no event here.
         emit groups_->inviteJoinGroupRequest(InviteJoinGroupRequest{kAlice, g, {kCarol}});
       },
       "group InviteJoinGroup " + G + " 0 success", ""},
      {[&] {
         emit groups_->kickoutGroupUser(KickoutGroupUser{kAlice, g, kBob});
       },
       "group KickoutGroupMember " + G + " 0 success", "group NotifyKickoutGroupMember " + G + " 10002 10001"},
      {[&] {
         emit groups_->dropGroup(GroupBase{kAlice, g});
       },
       "group DropGroup " + G + " 0 success", "group NotifyDropGroup " + G + " 10001"},
      {[&] { devserver::InjectGroupMessageTo(service_.directory(), kAlice, kick); },
       "group NotifyKickoutGroupMember 5 7 9", ""},
  });
}

// Alice asks to join Bob's group (answered 1, 2 by the switch, and 0 once she is in), answers his
// invitation, joins, quits; Bob asks to join hers and she consents.
TEST_F(GroupEvents, JoinVerificationsInvitationsAndConsentReachBothSidesOnce) {
  signInBoth();
  // Bob owns the group, so he decides and Alice is the one asking.
  const quint64 k = bobsGroup(2, QString::fromUtf8("乐队"));  // a manager approves who joins
  ASSERT_NE(k, 0u);
  const QString K = QString::number(k);
  // Sent three times unchanged. The code that comes back differs because of the switch and her
  // membership: 0 while a manager has yet to decide, 2 from the switch, 1 once she is a member.
  const JoinGroupVerify verify{kAlice, k, kBob, 1, QString::fromUtf8("让我进去")};

  runOnce({
      {[&] { bobDoes("g-invite " + K + " 10001"); }, "group NotifyInviteJoinGroup " + K + " 10002", ""},
      {[&] {
         emit groups_->inviteJoinGroupReply(InviteJoinGroupReply{kAlice, k, kBob, 0, "later"});  // declined
       },
       "group InviteJoinGroupReply " + K + " 0 success", ""},
      {[&] {
         // Asking to join does not make her a member of a group that approves its members; the
         // verification in the next step is what Bob gets to decide on.
         emit groups_->joinGroup(GroupBase{kAlice, k});
       },
       "group JoinGroup " + K + " 2", ""},
      {[&] { emit groups_->joinGroupVerify(verify); },
       "group JoinGroupVerify " + K + " 0 success:manager will confirm!", ""},
      {[&] {
         // The switch is thrown inside the step because the whole list is built before the first
         // step runs. Thrown outside, it would also change the answer of the step before.
         switchAnswers("answer JoinGroupVerify code 2");
         emit groups_->joinGroupVerify(verify);
       },
       "group JoinGroupVerify " + K + " 2 answered by the switch", ""},
      {[&] {
         // Puts the normal answer back before the later verification, which must be judged by the
         // service itself.
         switchAnswers("answer JoinGroupVerify now");
         // Alice asks for nothing here, so both lines are events: the decision on her request,
         // then her joining.
         bobDoes("g-confirm " + K + " 10001 1");
       },
       "group NotifyJoinGroupAudit " + K + " 10001 1 ", "group NotifyJoinGroup " + K + " 10001"},
      {[&] { emit groups_->joinGroupVerify(verify); }, "group JoinGroupVerify " + K + " 1 你已是该群成员", ""},
      {[&] {
         // Comes last since it ends the membership the step before depends on. The event reaches
         // Alice too, although she is the one leaving.
         emit groups_->quitGroup(GroupBase{kAlice, k});
       },
       "group QuitGroup " + K + " 0 success", "group NotifyQuitGroup " + K + " 10001"},
  });
  // Bob's side of the same steps, read afterwards in the order they happened: her refusal of the
  // invitation, her request, and the answer to his consent.
  EXPECT_TRUE(bobSays("group NotifyInviteJoinGroupReply " + K + " 10001 0 later"));
  EXPECT_TRUE(bobSays("group NotifyJoinGroupVerify " + K + " 10001 10002 让我进去"));
  EXPECT_TRUE(bobSays("group JoinGroupConfirm " + K + " 0 success"));

  SignalRecorder created(results_, &GroupChatSigSenderForUI::sig_onCreateGroup);
  emit groups_->createGroup(CreateGroup{kAlice, QString::fromUtf8("我的"), "", 2, 0, "", 0, 0});
  ASSERT_TRUE(created.waitFor());
  // The service chooses the id, and the expected lines below cannot be written without it.
  const quint64 h = std::get<0>(created.last()).groupId;
  const QString H = QString::number(h);
  runOnce({
      {[&] { bobDoes("g-verify " + H + " 10001 hi"); }, "group NotifyJoinGroupVerify " + H + " 10002 10001 hi", ""},
      {[&] {
         // The leading 1 consents; Bob's audit line below shows it again together with the text
         // "welcome".
         emit groups_->joinGroupConfirm(JoinGroupConfirm{1, "welcome", kAlice, kBob, h});
       },
       "group JoinGroupConfirm " + H + " 0 success", "group NotifyJoinGroup " + H + " 10002"},
  });
  EXPECT_TRUE(bobSays("group NotifyJoinGroupAudit " + H + " 10002 1 welcome"));
}

TEST_F(GroupEvents, TheGroupListRegistersEveryListedGroupInOneRequestAndANewGroupBeforeItIsShown) {
  signInBoth();
  // Checked as the hub emits, on the agent thread: the register request is on its way already.
  std::atomic<int> registeredFirst{0};  // 1 yes, 2 no
  // Stands for the connection's lifetime: it is destroyed before registeredFirst, so the lambda
  // cannot be called once the flag is gone.
  QObject watch;
  QObject::connect(
      results_, &GroupChatSigSenderForUI::sig_onCreateGroup, &watch,
      [&](const CreateGroupResponse& made) {
        // The direct connection runs this inside the emit and so holds the agent thread up. If the
        // register request were sent only after the emit, it could not arrive during this wait,
        // and the flag would become 2.
        const bool arrived = service_.mts().WaitFor([&](const devserver::ReceivedFrame& received) {
          vy_mts::RegisterInterestGroupIdRequest request;
          return received.frame.cmd == vycmd::kRegisterInterestGroupId &&
                 request.ParseFromString(received.frame.body) && request.groupid_list_size() == 1 &&
                 request.groupid_list(0).number() == made.groupId;
        });
        registeredFirst = arrived ? 1 : 2;
      },
      Qt::DirectConnection);
  emit groups_->createGroup(CreateGroup{kAlice, "one", "", 0, 0, "", 0, 0});
  ASSERT_TRUE(aliceSays("group CreateGroup "));
  // The position is just past the line found, so that line is at aliceRead_ - 1; its third word is
  // the group's id.
  const quint64 one = aliceSaid_.at(aliceRead_ - 1).section(' ', 2, 2).toULongLong();
  // The lambda runs on another thread and may still be waiting when the line has been read, so the
  // flag is polled until it leaves 0.
  EXPECT_TRUE(waitUntil([&] { return registeredFirst != 0; }));
  EXPECT_EQ(registeredFirst, 1);

  // Groups she never created or joined through this client.
  const quint64 two = devserver::AddChatGroup(service_.directory(), kBob, "two", {kAlice});
  const quint64 three = devserver::AddChatGroup(service_.directory(), kBob, "three", {kAlice, kCarol});
  // Their head pictures are fetched with the list; a name that would leave the picture folder is not.
  http_.putImage("two.png", "two's picture", 1700000000);
  // Both groups were added just above, so Find has something to return. One name is plain, the
  // other climbs out of the folder with "../".
  service_.directory().With([&](devserver::DirectoryData& data) {
    data.Extension<devserver::ChatGroupStore>().Find(two)->avatar = "two.png";
    data.Extension<devserver::ChatGroupStore>().Find(three)->avatar = "../three.png";
  });
  // Creating the first group already sent a register request, so the list's own is recognised by
  // the count going up by exactly one.
  const size_t before = registrations().size();
  emit groups_->getGroupList(GroupBase{kAlice, 0});
  ASSERT_TRUE(aliceSays("group GetGroupList "));
  const QSet<quint64> listed{one, two, three};
  ASSERT_TRUE(service_.mts().WaitFor(
      [](const devserver::ReceivedFrame& received) {
        return received.frame.cmd == vycmd::kRegisterInterestGroupId && received.user_id == kAlice;
      },
      before + 1));
  const std::vector<QSet<quint64>> sent = registrations();
  ASSERT_EQ(sent.size(), before + 1);
  // All three groups in a single request, including the two this client first learns of from the
  // list.
  EXPECT_EQ(sent.back(), listed);
  EXPECT_EQ(aliceCount("group GetGroupList "), 1);
  const QString picture = CommonFun::pictureFolder(CommonFun::GroupHeadPicture) + "two.png";
  // The picture is fetched in the background and may arrive after the list was shown.
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(picture); }));
  EXPECT_EQ(http_.imageServings("two.png").size(), 1u);
  // The climbing name must not even be asked for: a request that failed would still be among
  // these.
  for (const std::string& request : http_.requests()) EXPECT_EQ(request.find("three"), std::string::npos) << request;
}

TEST_F(GroupEvents, FailureCodesAndSwallowedAnswersEndInOneResultEach) {
  signInBoth();
  const quint64 g = groupWithBoth();
  ASSERT_NE(g, 0u);
  const QString G = QString::number(g);
  // The first column is the service's name for the command, which can differ from the hub's:
  // DeleteGroup is reported as DropGroup and UpdateGroupUserCard as UpdateGroupCard. Dropping the
  // group can stand first because it is refused with 403, so the later rows still have a group to
  // work on.
  const struct {
    const char* command;
    const char* status;
    std::function<void()> ask;
    QString result;
  } failed[] = {
      {"DeleteGroup", "403",
       [&] {
         emit groups_->dropGroup(GroupBase{kAlice, g});
       },
       "group DropGroup " + G + " 403 "},
      {"SetGroupManager", "404",
       [&] {
         emit groups_->setGroupManager(SetGroupManager{kAlice, g, kBob, 1});
       },
       "group SetGroupManager " + G + " 404 "},
      {"UpdateGroupUserCard", "500",
       [&] {
         emit groups_->updateGroupCard(UpdateGroupCard{g, kAlice, "x", "", "", ""});
       },
       "group UpdateGroupCard " + G + " 500 "},
      {"InviteJoinGroup", "503",
       [&] {
         emit groups_->inviteJoinGroupRequest(InviteJoinGroupRequest{kAlice, g, {kBob}});
       },
       "group InviteJoinGroup " + G + " 503 "},
      {"JoinGroupVerify", "500",
       [&] {
         emit groups_->joinGroupVerify(JoinGroupVerify{kAlice, g, kAlice, 1, "x"});
       },
       "group JoinGroupVerify " + G + " 500 "},
  };
  for (const auto& row : failed) {
    switchAnswers(QString("answer %1 fail %2").arg(row.command, row.status));
    row.ask();
    EXPECT_TRUE(aliceSays(row.result));
  }

  // Each row also has the command number, by which the loop sees that the request has arrived. The
  // manager list reports no code in its line, so its text ends after the group, while the other
  // two show 408.
  const struct {
    const char* command;
    uint16_t cmd;
    std::function<void()> ask;
    QString result;
  } swallowed[] = {
      {"UpdateGroupNotice", vycmd::kUpdateGroupNotice,
       [&] {
         emit groups_->updateGroupNotice(UpdateGroupNotice{kAlice, g, "lost"});
       },
       "group UpdateGroupNotice " + G + " 408 "},
      {"GetGroupManagerList", vycmd::kGetGroupManagerList,
       [&] {
         emit groups_->getGroupManagers(GroupBase{kAlice, g});
       },
       "group GetGroupManagerList " + G + " "},
      {"SetGroupMsgMode", vycmd::kSetGroupMsgMode,
       [&] {
         emit groups_->updateGroupMsgMode(UpdateGroupMsgMode{kAlice, g, 1});
       },
       "group UpdateGroupMsgMode " + G + " 408 "},
  };
  for (const auto& row : swallowed) {
    switchAnswers(QString("answer %1 never").arg(row.command));
    row.ask();
    // Each request must be on the server before time moves, so that the one jump below covers all
    // three time-outs.
    ASSERT_TRUE(service_.tas().WaitFor(
        [&](const devserver::ReceivedFrame& received) { return received.frame.cmd == row.cmd; }));
  }
  vytest::TransportRig::Advance(kRequestTimeoutMs);
  for (const auto& row : swallowed) EXPECT_TRUE(aliceSays(row.result));
  // Another full time-out, in which a request still held would report a second time.
  vytest::TransportRig::Advance(kRequestTimeoutMs);

  // Answered at once again; each earlier request had its one result.
  for (const auto& row : failed) switchAnswers(QString("answer %1 now").arg(row.command));
  for (const auto& row : swallowed) switchAnswers(QString("answer %1 now").arg(row.command));
  emit groups_->updateGroupNotice(UpdateGroupNotice{kAlice, g, "back"});
  // Proves that the connection still works after the lost answers. Its " 0 success" keeps it apart
  // from the 408 line of the same command, so the count of that one stays 1.
  EXPECT_TRUE(aliceSays("group UpdateGroupNotice " + G + " 0 success"));
  // Checked after the last round trip, so that repeated results have had time to show.
  for (const auto& row : failed) EXPECT_EQ(aliceCount(row.result), 1) << row.result;
  for (const auto& row : swallowed) EXPECT_EQ(aliceCount(row.result), 1) << row.result;
}

// A room's public message is answered through the group hub too: the group side leaves the
// entry, and the room chat agent reports it.
TEST_F(GroupEvents, ARoomMessagesAnswerIsLeftToTheRoomChatAgent) {
  signInBoth();
  constexpr quint64 kRoomGroup = 80001;
  emit groups_->registerInterestedGroups(RegisterInterestedGroups{kAlice, 1, {kRoomGroup}});
  ASSERT_TRUE(service_.mts().WaitFor(
      [](const devserver::ReceivedFrame& received) { return received.frame.cmd == vycmd::kRegisterInterestGroupId; }));
  // Taken from the same client as the group hub, so both sides see the answer to the message.
  RoomChatAgent* room = VyClient::instance()->getRoomChatAgent();
  SignalRecorder answered(room, &RoomChatAgent::sig_onSendGroupMsg);
  emit room->sendShowPublicMessage(Vy_SendShowGroupMessage{kAlice, kRoomGroup, "hello", "{}"});
  ASSERT_TRUE(answered.waitFor());
  EXPECT_EQ(std::get<0>(answered.last()).code, 0);
  emit groups_->getGroupList(GroupBase{kAlice, 0});
  // A round trip through the group side after the room's answer: had that side reported the
  // message too, its line would be expected by now.
  ASSERT_TRUE(aliceSays("group GetGroupList "));
  EXPECT_EQ(answered.count(), 1u);
  // The shortened text also covers SendGroupTextMessage, the name under which the group side
  // reports its own sends.
  EXPECT_EQ(aliceCount("group SendGroup"), 0);
}

}  // namespace
