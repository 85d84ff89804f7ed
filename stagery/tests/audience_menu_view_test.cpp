// The audience menu over the facade's agents: limits and roles reach the room server with the
// target's and the own user's values, rejects and allows are the room agent's signals, and the
// microphone queue takes a member only when it has room and does not hold the member already,
// matched on all 64 bits.
#include "stagery/audience_menu_view.h"
#include "gearbin/common_fun.h"
#include "gearbin/logger.h"
#include "korvo/room_records.h"
#include "packed_value.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_view_test.h"
#include "stagery/audiences_view.h"

#include <QMutex>
#include <QStringList>

#include <functional>

namespace {

using namespace room_view_test;

// Puts the menu in an entered room with the signed-in user's gender and VIP level set and Carol in
// the audience. Tests call the menu and then look at the requests that reached the server or at
// the signals heard.
class AudienceMenuViewTest : public RoomViewTest {
 protected:
  AudienceMenuViewTest() {
    enter();
    changeMe([](SHOW_USER_INFO& me) {
      // Two different values, so that a request carrying them in each other's place fails: the
      // role requests must bring 5 in reserved1 and 1 in reserved2.
      me.gender = 1;
      me.vipLevel = 5;
    });
    // The markup in the nickname lets a later test check the line built from exactly this text.
    arrives(kCarol, QStringLiteral("<i>Carol</i>"));
  }

  // The queue as the room agent holds it: `others` members, then the given ones.
  void queueHolds(int others, std::vector<quint64> members = {}) {
    MicUserList queue;
    for (int i = 0; i < others; ++i) {
      MicUserInfo member;
      // The filler members get numbers of their own counting up from 60000: three of them are
      // 60000, 60001 and 60002.
      member.uid = 60000 + static_cast<quint64>(i);
      queue.users << member;
    }
    for (quint64 id : members) {
      MicUserInfo member;
      member.uid = id;
      queue.users << member;
    }
    // The count is taken from the list once it is filled, so the two agree: queueHolds(3,
    // {kCarol}) gives 4.
    queue.count = queue.users.size();
    room()->setMicUserList(queue);
  }

  // Lets pending work finish before counting, so that a request wrongly sent has time to show up.
  // Without it, a check for no request could pass too early.
  std::size_t queueRequests() {
    rig_.settle();
    return rig_.count("ControlMenuMic");
  }

  AudienceMenuView menu_;
};

TEST_F(AudienceMenuViewTest, LimitsAndRolesCarryTheTargetAndTheOwnGenderAndVipLevel) {
  struct Limit {
    std::function<void()> ask;
    uint64_t type;
    uint64_t option;
  };
  // Forbidding and allowing share the type and differ in the option: talk is type 1, typing is
  // type 2, and the option is 1 to forbid and 0 to allow.
  const Limit limits[] = {{[&] { menu_.forbidTalk(kCarol); }, 1, 1},
                          {[&] { menu_.forbidType(kCarol); }, 2, 1},
                          {[&] { menu_.allowTalk(kCarol); }, 1, 0},
                          {[&] { menu_.allowType(kCarol); }, 2, 0}};
  for (std::size_t i = 0; i < std::size(limits); ++i) {
    limits[i].ask();
    // Requests of one name pile up over the loop, so round i waits for i + 1 of them and reads the
    // one at index i.
    ASSERT_TRUE(rig_.waitForRequest("SetChannelLimitUser", i + 1));
    const SetChannelLimitUserRequest_s sent = rig_.requests<SetChannelLimitUserRequest_s>("SetChannelLimitUser").at(i);
    EXPECT_EQ(vytest::Value(sent.uid), kCarol) << i;
    EXPECT_EQ(vytest::Value(sent.operator_type), limits[i].type) << i;
    EXPECT_EQ(vytest::Value(sent.operator_opt), limits[i].option) << i;
  }

  struct Role {
    std::function<void()> ask;
    int32_t level;
  };
  // The levels are not a plain count: 3 is left out between setR and setMA, so they are written
  // out rather than taken from the index.
  const Role roles[] = {{[&] { menu_.setTourist(kCarol); }, 0},
                        {[&] { menu_.setVIP(kCarol); }, 1},
                        {[&] { menu_.setR(kCarol); }, 2},
                        {[&] { menu_.setMA(kCarol); }, 4},
                        {[&] { menu_.setVP(kCarol); }, 5}};
  for (std::size_t i = 0; i < std::size(roles); ++i) {
    roles[i].ask();
    ASSERT_TRUE(rig_.waitForRequest("SetChannelManageUserInfo", i + 1));
    const auto sent = rig_.requests<SetChannelManageUserInfoRequest_s>("SetChannelManageUserInfo").at(i);
    EXPECT_EQ(vytest::Value(sent.uid), kCarol) << i;
    EXPECT_EQ(vytest::Value(sent.channel_manage_level), roles[i].level) << i;
    EXPECT_EQ(vytest::Value(sent.reserved1), 5u) << "the own VIP level, " << i;
    EXPECT_EQ(vytest::Value(sent.reserved2), 1) << "the own gender, " << i;
    EXPECT_EQ(vytest::Value(sent.set_opt), 1u) << i;
  }
}

TEST_F(AudienceMenuViewTest, TheQueueTakesATenthMemberButNotAnEleventh) {
  QMutex logMutex;
  QStringList log;
  Logger::instance()->setSink([&](Logger::Level, const QString& line) {
    // Log lines may come from other threads, so the list is written and read under a mutex.
    QMutexLocker lock(&logMutex);
    log << line;
  });
  SignalRecorder lines(SharedViewSigSender::instance(), &SharedViewSigSender::sig_AddInfoToPublicChat);

  // With nine on the queue Carol would be the tenth, and a request must go out for her. With ten,
  // the same call must give a warning line in the public chat instead.
  queueHolds(9);
  menu_.addToMicOrder(kCarol);
  ASSERT_TRUE(rig_.waitForRequest("ControlMenuMic"));
  const ControlMenuMicRequest_s sent = rig_.requests<ControlMenuMicRequest_s>("ControlMenuMic").at(0);
  EXPECT_EQ(vytest::Value(sent.to_uid), kCarol);
  EXPECT_EQ(vytest::Value(sent.action_), 8u);

  queueHolds(10);
  menu_.addToMicOrder(kCarol);
  ASSERT_TRUE(lines.waitFor());
  EXPECT_EQ(std::get<0>(lines.last()), CommonFun::setShowWarnInfo(43));
  // Still the one request from the first half: the refused call added none.
  EXPECT_EQ(queueRequests(), 1u);
  // The sink refers to this test's local variables, so it is taken out before they go.
  Logger::instance()->setSink(nullptr);
  QMutexLocker lock(&logMutex);
  ASSERT_FALSE(log.filter(QStringLiteral("addToMicOrder")).isEmpty());
  // The last line logged for the refusal must end with the queue's size, 10.
  EXPECT_TRUE(log.filter(QStringLiteral("addToMicOrder")).last().endsWith(QStringLiteral("10")));
}

TEST_F(AudienceMenuViewTest, AMemberOnTheQueueIsToldNotAskedForAndATwinIsNoMatch) {
  SignalRecorder lines(SharedViewSigSender::instance(), &SharedViewSigSender::sig_AddInfoToPublicChat);
  // Three others and Carol make four, well under ten, so the refusal here can only come from her
  // being on the queue already.
  queueHolds(3, {kCarol});
  menu_.addToMicOrder(kCarol);
  ASSERT_TRUE(lines.waitFor());
  EXPECT_EQ(std::get<0>(lines.last()),
            CommonFun::embraceUserOnMicOrder(QStringLiteral("<i>Carol</i>"), QString(), false));
  EXPECT_EQ(queueRequests(), 0u);

  // The queue holds a user whose low 32 bits are Carol's: she is not on it.
  queueHolds(3, {kCarolTwin});
  menu_.addToMicOrder(kCarol);
  ASSERT_TRUE(rig_.waitForRequest("ControlMenuMic"));
  EXPECT_EQ(vytest::Value(rig_.requests<ControlMenuMicRequest_s>("ControlMenuMic").at(0).to_uid), kCarol);

  // Someone not in the audience: nothing at all.
  menu_.addToMicOrder(kAnchor);
  // The count is still the one from the twin's case, and the chat line is still the one from the
  // first case, so the last call caused neither.
  EXPECT_EQ(queueRequests(), 1u);
  EXPECT_EQ(lines.count(), 1u);
}

TEST_F(AudienceMenuViewTest, FriendAndGroupEntriesCarryTheOwnId) {
  menu_.addFriend(kCarol);
  menu_.joinGroup(kRoomTwin);
  // The two requests go out under different names, so both are waited for before either is read.
  ASSERT_TRUE(rig_.waitForRequest("AddFriend") && rig_.waitForRequest("JoinGroup"));
  EXPECT_EQ(vytest::Value(rig_.requests<AddFriendRequest_s>("AddFriend").at(0).user_id), rig_.userId());
  EXPECT_EQ(vytest::Value(rig_.requests<JoinGroupRequest_s>("JoinGroup").at(0).group_id), kRoomTwin);
  // Sending the request does not by itself make Carol a friend.
  EXPECT_FALSE(menu_.existFriend(kCarol));
}

TEST_F(AudienceMenuViewTest, RejectsAndAllowsAreTheRoomAgentsSignalsAndReachTheAudienceList) {
  auto* audiences = new AudiencesView();
  SignalRecorder rejectedWords(room(), &RoomAgent::sig_onRejectWordMsg);
  SignalRecorder rejectedVoices(room(), &RoomAgent::sig_onRejectVoiceMsg);
  SignalRecorder allowedWords(room(), &RoomAgent::sig_onAllowWordMsg);
  SignalRecorder allowedVoices(room(), &RoomAgent::sig_onAllowVoiceMsg);
  menu_.rejectWordMsg(kCarol);
  menu_.rejectVoiceMsg(kCarol);
  // The audience list hears of the reject through the room agent's signals, perhaps on another
  // thread, so the test waits for the state instead of reading it at once.
  ASSERT_TRUE(waitUntil([&] { return audiences->isRejectWord(kCarol) && audiences->isRejectVoice(kCarol); }));
  // The reject must match the whole user number: a user who shares only Carol's low 32 bits stays
  // unaffected.
  EXPECT_FALSE(audiences->isRejectWord(kCarolTwin));
  menu_.allowWordMsg(kCarol);
  menu_.allowVoiceMsg(kCarol);
  ASSERT_TRUE(waitUntil([&] { return !audiences->isRejectWord(kCarol) && !audiences->isRejectVoice(kCarol); }));
  // Time for a second signal to arrive, so that the exact counts below would catch one sent twice.
  rig_.settle();
  for (const auto* heard : {&rejectedWords, &rejectedVoices, &allowedWords, &allowedVoices}) {
    ASSERT_EQ(heard->count(), 1u);
    EXPECT_EQ(std::get<0>(heard->last()), kCarol);
  }
  // Deletion is left to the event loop of the thread the view lives on, after the events already
  // waiting for it.
  audiences->deleteLater();
}

}  // namespace
