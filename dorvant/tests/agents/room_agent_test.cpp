// The room agent on a recording signalling client and hubs of its own, living on the test's
// thread so that every answer is handled as it is emitted: the entering road, leaving,
// documents and permissions, the pushes, and the user's actions with their answers matched to
// their own requests. Its microphone agents are room_agent_media_test.cpp's.
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "dorvant/records/im_records.h"
#include "dorvant/records/room_callback_records.h"
#include "dorvant/records/room_converted_records.h"
#include "korvo_common_holder.h"
#include "packed_value.h"
#include "qt_test_support.h"
#include "recording_korvo.h"
#include "room_http.h"
#include "room_request_registry.h"
#include "webmule/http_res_sender.h"

#include <gtest/gtest.h>
#include <QMetaMethod>
#include <QThread>

#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Several expectations spell these numbers out as text, such as "10002" at the head of the GUID,
// "user10003" as an audience name and "recent 20001 10002 0" as an HTTP call, so changing a value
// here means changing those strings too.
constexpr quint64 kBob = 10002;
constexpr quint64 kCarol = 10003;
constexpr quint64 kRoom = 20001;

// Records what the agent asks of the HTTP API; nothing leaves the process.
class RecordingHttp final : public RoomHttp {
 public:
  // The overrides write their arguments into one line of text, so comparing a single string list
  // checks which calls were made, with what values and in what order.
  void getChannelInfoAddRecnetList(quint64 channelId, quint64 userId, int type) override {
    calls << QStringLiteral("recent %1 %2 %3").arg(channelId).arg(userId).arg(type);
  }
  void getUserInfo(quint64 userId) override { calls << QStringLiteral("user %1").arg(userId); }
  void getVideoBg(quint64 channelId) override { calls << QStringLiteral("videoBg %1").arg(channelId); }
  void getChnlActivityInfo(quint64 channelId, quint64 anchorId) override {
    calls << QStringLiteral("activity %1 %2").arg(channelId).arg(anchorId);
  }
  void getAnchorPic(quint64 anchorId) override { calls << QStringLiteral("anchorPic %1").arg(anchorId); }
  QStringList calls;
};

// A test plays both ends. It emits a request signal on room_, looks up what korvo_ recorded, then
// emits the matching answer signal on hub_ with the cseq of that request. No server stands behind
// this, so a road stays where it is until the test emits the next answer or failure. As agents and
// test share a thread, the effects of an emit can be checked on the line after it.
class RoomAgentTest : public ::testing::Test {
 protected:
  // The agents already exist when this body runs, since they are member initialisers. The user set
  // here is who "the user" means in the tests: level 2 is the starting figure of the heart count,
  // and "bob" is the operator name in the public tips.
  RoomAgentTest() {
    SHOW_USER_INFO bob;
    bob.userId = kBob;
    bob.nickName = QStringLiteral("bob");
    bob.userLevel = 2;
    users_->setCurrentUserInfo(bob);
    korvo_.set_during_call([this](const std::string& method, const void* record) {
      // The record arrives untyped, so the method name is what makes the cast below valid. Number
      // and type are copied out during the call, and no pointer to the record is kept.
      if (method != "RegisterInterestGroupId" && method != "UnRegisterInterestGroupId") return;
      const auto* request = static_cast<const InterestGroupIdRequest_s*>(record);
      std::lock_guard<std::mutex> lock(groupsMutex_);
      groups_.push_back({method, request->groupid_list[0].number, request->groupid_list[0].type});
    });
  }
  // The room agent goes first because it was handed users_ when it was built. Both are deleted in
  // the body, before the members are destroyed, so the hubs, the HTTP recorder, the signalling
  // recorder and groups_ are still there if an agent uses them while going away.
  ~RoomAgentTest() override {
    delete room_;
    delete users_;
  }

  // The methods the agent called from the mark on.
  std::vector<std::string> methodsSince(std::size_t mark) const {
    // One copy is taken so that both iterators below belong to the same list.
    const std::vector<std::string> all = korvo_.Methods();
    // The mark is the size of the list at an earlier moment: with a mark of 12 and 15 methods
    // recorded by now, the last 3 come back. A mark beyond the end is cut to the size and gives an
    // empty list.
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
  }
  // Searches from the newest call backwards, so a repeated request hides its earlier ones. T has
  // to be the record type that belongs to the method name. If the method was never called the test
  // is marked as failed but runs on with an empty T, so the comparisons after it may fail as well.
  template <typename T>
  T last(const std::string& method) const {
    return korvo_.Read([&](const std::vector<RecordedRequest>& calls) {
      for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->method == method) return it->As<T>();
      ADD_FAILURE() << method << " was not called";
      return T{};
    });
  }
  // Gives 0 without failing when the method was never called. A later request of the same method
  // replaces the result, so a test that answers an older request must store its number before the
  // next one is sent.
  int lastCseq(const std::string& method) const {
    return korvo_.Read([&](const std::vector<RecordedRequest>& calls) {
      for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->method == method) return it->cseq;
      return 0;
    });
  }

  // One black-list page of `count` entries of other users, plus the listed ones.
  void blackListPage(int count, QList<HackerUser> listed = {}, quint64 channel = kRoom, int errNo = 0) {
    // The page holds count entries plus the listed ones, so blackListPage(2, {banned}) carries
    // three. Filler ids run from 50000 upwards, at most 50200 for the counts used here, and so
    // never meet the user's 10002.
    GetChannelBlackListResponse page;
    page._channel_id = channel;
    for (int i = 0; i < count; ++i) {
      HackerUser entry;
      entry._channel_id = channel;
      entry._hacker_u = 50000 + i;
      page.hacker_user << entry;
    }
    // The listed users go behind the fillers, so a ban is found only by an agent that reads past
    // the first entries.
    page.hacker_user << listed;
    // The number is looked up at the moment of emitting. After a full page it is therefore that of
    // the request for the next page, provided the agent has sent one.
    emit hub_.sig_onGetChannelBlackList(QVariant::fromValue(page), lastCseq("GetChannelBlackList"), errNo,
                                        errNo == 0 ? QStringLiteral("200") : QStringLiteral("500"));
  }

  void enterAnswer(const char* status) {
    // The response record is blank and every status but "200" comes with the same error number -1,
    // which leaves the status text as the one thing that tells refusals apart.
    emit hub_.sig_onEnterChannel(QVariant::fromValue(EnterChannelResponse_s{}), lastCseq("EnterChannel"),
                                 std::strcmp(status, "200") == 0 ? 0 : -1, QString::fromLatin1(status));
  }

  void userAnswer(const QString& rearLight = QString()) {
    // The name is padded with spaces and the platform is 7, while the card is expected to show
    // "bob" and platform 1, so neither can be a plain copy of this record.
    UserInfo user;
    user._uid = kBob;
    user._calias = QStringLiteral("  bob ");
    user._channel_manage_level = 2;
    user._rear_light_icon = rearLight;
    user._platform_type = 7;
    user._vyid = 8002;
    emit hub_.sig_onGetUserInfo(QVariant::fromValue(user), lastCseq("GetUserInfo2"), 0, QStringLiteral("200"));
  }

  // Enters kRoom through an empty black list and a successful answer, up to the follow-ups.
  void enterRoom() {
    // The order is fixed by the numbers: the black-list answer triggers the enter request, whose
    // answer triggers the request for the user's record, and each helper answers the request that
    // the step before it caused. GetChannelInfo is left unanswered, so after this the room has a
    // number but still an empty name.
    emit room_->enterChannel(kRoom);
    blackListPage(0);
    enterAnswer("200");
    userAnswer();
  }

  struct Group {
    std::string method;
    uint64_t number;
    uint32_t type;
  };

  // The user card holds a picture: the application comes first.
  const bool appReady_ = [] {
    // Members are initialised in the order they are declared, so this one has to stay above the
    // agents. The bool has no other use than to make the call run at that point.
    testApp();
    return true;
  }();
  // The order of these members matters as well. The holder binds to korvo_, and the room agent is
  // given the addresses of the holder, the HTTP recorder and both hubs together with users_, so
  // all of them must be declared before room_.
  RecordingKorvo korvo_;
  KorvoCommonHolder holder_{korvo_};
  RoomSigSender hub_;
  RoomMicModeSigSender micHub_;
  // The agents are plain pointers deleted by the destructor. They are given the test's own thread,
  // which makes an emitted signal a direct call rather than an event waiting for a loop.
  UserInfoAgent* users_ = new UserInfoAgent(QThread::currentThread());
  RecordingHttp http_;
  RoomAgent* room_ = new RoomAgent({&holder_, &http_, HttpResSender::instance(), &hub_, &micHub_, nullptr, users_},
                                   QThread::currentThread());
  // Guards groups_, which is filled from inside signalling calls on whatever thread makes them and
  // read by the test.
  std::mutex groupsMutex_;
  std::vector<Group> groups_;
};

// Views connect to the agent across threads: every type its signals carry must be known to
// the meta-type system by the name it is written with.
TEST_F(RoomAgentTest, EverySignalCanBeQueuedByItsWrittenTypes) {
  // Starting at methodOffset leaves out the methods inherited from the base class. The types are
  // looked up by the text used in the signal's declaration, because a queued connection finds them
  // the same way: with an unknown name Qt prints a warning and the slot is not called.
  const QMetaObject& meta = RoomAgent::staticMetaObject;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod method = meta.method(i);
    if (method.methodType() != QMetaMethod::Signal) continue;
    for (const QByteArray& type : method.parameterTypes())
      EXPECT_NE(QMetaType::type(type.constData()), int(QMetaType::UnknownType))
          << method.methodSignature().constData() << " carries " << type.constData();
  }
}

// --- Entering ---------------------------------------------------------------------------------

TEST_F(RoomAgentTest, BlackListPagesLeadToTheEnterRequestOrAwayFromTheRoom) {
  // An empty first page enters at once.
  emit room_->enterChannel(kRoom);
  // The page size of 200 is what the counts passed to blackListPage are measured against: 200 is a
  // full page, 3 a short one and 201 an impossible one.
  EXPECT_EQ(last<GetChannelBlackListRequest_s>("GetChannelBlackList").singlepack_count, 200u);
  blackListPage(0);
  EXPECT_EQ(korvo_.Count("EnterChannel"), 1u);
  const auto enter = last<EnterChannelRequest_s>("EnterChannel");
  EXPECT_EQ(enter.channel_id, kRoom);
  EXPECT_EQ(enter.uid, kBob);
  EXPECT_EQ(enter.cmd, 6);
  EXPECT_EQ(vytest::Value(enter.vyid), 0u);

  // A full page asks for the next; a short one then enters.
  emit room_->enterChannel(kRoom);
  // With exactly 200 entries the agent can't know that the list has ended, so it must ask for page
  // 1 instead of entering. The 3 entries that follow are fewer than 200 and end the list. The
  // count of enter requests goes from 1 to 2, which shows that the full page alone sent none.
  blackListPage(200);
  EXPECT_EQ(last<GetChannelBlackListRequest_s>("GetChannelBlackList").index, 1u);
  blackListPage(3);
  EXPECT_EQ(korvo_.Count("EnterChannel"), 2u);

  // Listed for another channel: not banned here.
  emit room_->enterChannel(kRoom);
  // The user's id matches but the entry's channel does not, while the page itself belongs to the
  // room. A ban therefore needs both the user and the channel to match.
  HackerUser elsewhere;
  elsewhere._hacker_u = kBob;
  elsewhere._channel_id = 20099;
  blackListPage(1, {elsewhere});
  EXPECT_EQ(korvo_.Count("EnterChannel"), 3u);

  // Banned on the first page.
  SignalRecorder forbidden(room_, &RoomAgent::sig_forbidEnterRoom);
  SignalRecorder tips(room_, &RoomAgent::sig_tipContent);
  SignalRecorder hall(room_, &RoomAgent::sig_closeShowOpenHall);
  emit room_->enterChannel(kRoom);
  HackerUser banned;
  banned._hacker_u = kBob;
  banned._channel_id = kRoom;
  // The ban is the third entry, behind two other users. The count of enter requests staying at 3
  // shows that the road ended before EnterChannel was sent, and the channel number falls back to
  // 0.
  blackListPage(2, {banned});
  ASSERT_TRUE(forbidden.waitFor() && tips.waitFor() && hall.waitFor());
  EXPECT_EQ(std::get<0>(forbidden.last()), ForbidBanned);
  EXPECT_EQ(std::get<0>(tips.last()), QStringLiteral("您被封了ID，暂时不能进入此频道，请联系频道管理员！"));
  EXPECT_EQ(korvo_.Count("EnterChannel"), 3u);
  CHANNEL_INFO channel;
  room_->getCurrentChannelInfo(channel);
  EXPECT_EQ(channel.channelId, 0u);
}

TEST_F(RoomAgentTest, AnEnteringRoadThatCannotGoOnEndsWithTheFailureText) {
  // Both recorders live through the whole test and waitFor takes the total since their creation,
  // so each failed road has to add exactly one tip and one return to the hall. A new case in the
  // middle shifts the numbers after it.
  SignalRecorder tips(room_, &RoomAgent::sig_tipContent);
  SignalRecorder hall(room_, &RoomAgent::sig_closeShowOpenHall);
  const QString failed = QStringLiteral("进入频道失败！");

  emit room_->enterChannel(kRoom);
  blackListPage(201);  // more than a page holds
  ASSERT_TRUE(tips.waitFor(1));
  EXPECT_EQ(std::get<0>(tips.last()), failed);

  emit room_->enterChannel(kRoom);
  blackListPage(0, {}, 0, -1);  // the page itself failed: its answer holds no page, channel 0
  ASSERT_TRUE(tips.waitFor(2));

  emit room_->enterChannel(kRoom);
  // Here no answer comes at all. The failure is reported with the number of the pending black-list
  // request, and the road must end just as it does for a bad answer.
  emit hub_.sig_requestFailed(0x3104, lastCseq("GetChannelBlackList"), kRequestTimedOut);
  ASSERT_TRUE(tips.waitFor(3));

  emit room_->enterChannel(kRoom);
  blackListPage(0);
  emit hub_.sig_requestFailed(0x3008, lastCseq("EnterChannel"), kRequestTimedOut);
  ASSERT_TRUE(tips.waitFor(4));
  EXPECT_EQ(std::get<0>(tips.last()), failed);
  EXPECT_EQ(hall.count(), 4u);

  // Entered, but the user's own record fails or never comes.
  emit room_->enterChannel(kRoom);
  blackListPage(0);
  enterAnswer("200");
  // The agent has been let in by now, yet a failed read of the user's own record still ends the
  // road with the same text and the hall.
  emit hub_.sig_onGetUserInfo(QVariant::fromValue(UserInfo{}), lastCseq("GetUserInfo2"), -1, QStringLiteral("404"));
  ASSERT_TRUE(tips.waitFor(5));
  emit room_->enterChannel(kRoom);
  blackListPage(0);
  enterAnswer("200");
  emit hub_.sig_requestFailed(0x3003, lastCseq("GetUserInfo2"), kRequestTimedOut);
  ASSERT_TRUE(tips.waitFor(6));
  EXPECT_EQ(std::get<0>(tips.last()), failed);
  EXPECT_EQ(hall.count(), 6u);

  // Another room's page, or a failure of some other request, changes nothing.
  emit room_->enterChannel(kRoom);
  // Entering ignores a page of another channel and goes on waiting, and 999 is not the number of
  // the pending request. The count of 3 comes from the three roads above that got past the black
  // list: the enter timeout and the two failed user records. The last line waits briefly for a
  // seventh tip that must not come.
  blackListPage(0, {}, 20099);
  emit hub_.sig_requestFailed(0x3103, 999, kRequestTimedOut);
  EXPECT_EQ(korvo_.Count("EnterChannel"), 3u);
  EXPECT_FALSE(tips.waitFor(7, 50));
}

// Checking another channel reads its black list as entering would, and leaves the room the user
// is in as it is: no enter request, the same current channel, whatever the answer.
TEST_F(RoomAgentTest, CheckingAChannelTellsWhetherItTakesTheUserAndKeepsTheRoom) {
  constexpr quint64 kOther = 20005;
  // The user is put into kRoom first, so that a check which changed the current room, left it or
  // entered the other one would show up in the expectations at the end.
  enterRoom();
  HackerUser banned;
  banned._hacker_u = kBob;
  banned._channel_id = kOther;
  const QString failed = QStringLiteral("进入频道失败！");
  // The answers are functions because they must run after checkChannel, when the number of the new
  // request can be looked up. An empty refusal means that the channel would take the user. Unlike
  // entering, which ignores a foreign page, a check answers it with the failure text.
  const struct {
    const char* name;
    std::function<void()> answer;
    QString refusal;
  } rows[] = {
      {"an empty list", [&] { blackListPage(0, {}, kOther); }, QString()},
      {"a full page, then a short one",
       [&] {
         blackListPage(200, {}, kOther);
         // Runs inside the row, between its two pages, to show that the full page led to a request
         // for the next one and not to an early verdict.
         EXPECT_EQ(last<GetChannelBlackListRequest_s>("GetChannelBlackList").index, 1u);
         blackListPage(5, {}, kOther);
       },
       QString()},
      {"banned", [&] { blackListPage(3, {banned}, kOther); },
       QStringLiteral("您被封了ID，暂时不能进入此频道，请联系频道管理员！")},
      {"no such channel (an error answer)", [&] { blackListPage(0, {}, 0, -1); }, failed},
      {"a page of another channel", [&] { blackListPage(0, {}, kRoom); }, failed},
      {"no answer", [&] { emit hub_.sig_requestFailed(0x3104, lastCseq("GetChannelBlackList"), kRequestTimedOut); },
       failed},
  };
  SignalRecorder checked(room_, &RoomAgent::sig_channelChecked);
  SignalRecorder hall(room_, &RoomAgent::sig_closeShowOpenHall);
  std::size_t answers = 0;
  for (const auto& row : rows) {
    // The same agent runs all rows. Index 0 is checked each time because the second row leaves off
    // at page 1, and a check that kept this position would skip the start of the next list.
    emit room_->checkChannel(kOther);
    const auto asked = last<GetChannelBlackListRequest_s>("GetChannelBlackList");
    EXPECT_EQ(asked.channel_id, kOther) << row.name;
    EXPECT_EQ(asked.index, 0u) << row.name;
    row.answer();
    ASSERT_TRUE(checked.waitFor(++answers)) << row.name;
    EXPECT_EQ(std::get<0>(checked.last()), kOther) << row.name;
    EXPECT_EQ(std::get<1>(checked.last()), row.refusal) << row.name;
  }
  // The single enter request is the one sent by enterRoom, so none of the checks added another.
  EXPECT_EQ(korvo_.Count("EnterChannel"), 1u);
  EXPECT_EQ(korvo_.Count("ExitChannel"), 0u);
  EXPECT_EQ(hall.count(), 0u);
  EXPECT_TRUE(room_->isInRoom());
  CHANNEL_INFO channel;
  room_->getCurrentChannelInfo(channel);
  EXPECT_EQ(channel.channelId, kRoom);
}

TEST_F(RoomAgentTest, EachEnterStatusShowsItsText) {
  const struct {
    const char* status;
    const char* text;
  } rows[] = {
      {"401", "参数错误！"},
      {"402", "用户数据错误！"},
      {"403", "您被踢出此频道，暂时不能进入，请联系频道管理员！"},
      {"404", "此频道被冻结，不能使用。如有疑问，请联系Vy客服！"},
      {"405", "频道人数已满，不能进入，如有疑问，请联系Vy客服！"},
      {"406", "进入频道密码错误！"},
      {"500", "进入频道失败！"},
  };
  SignalRecorder tips(room_, &RoomAgent::sig_tipContent);
  std::size_t shown = 0;
  // The rows run on one agent, so a refusal must leave it able to try again. The success after the
  // loop shows the same: following seven refusals, a "200" still enters the room.
  for (const auto& row : rows) {
    emit room_->enterChannel(kRoom);
    blackListPage(0);
    enterAnswer(row.status);
    ASSERT_TRUE(tips.waitFor(++shown)) << row.status;
    EXPECT_EQ(std::get<0>(tips.last()), QString::fromUtf8(row.text)) << row.status;
    EXPECT_FALSE(room_->isInRoom());
  }
  SignalRecorder entered(room_, &RoomAgent::sig_enterChannelSucced);
  emit room_->enterChannel(kRoom);
  blackListPage(0);
  enterAnswer("200");
  ASSERT_TRUE(entered.waitFor());
  EXPECT_EQ(std::get<0>(entered.last()), qint64(kRoom));
  EXPECT_TRUE(room_->isInRoom());
  // Being let in is not the end of the road. The agent next asks for the user's record in this
  // room, and the follow-up requests wait for that answer.
  const auto asked = last<GetUserInfo2Request_s>("GetUserInfo2");
  EXPECT_EQ(asked.uid, kBob);
  EXPECT_EQ(asked.channel_id, kRoom);
  QString guid;
  room_->getGUID(guid);
  EXPECT_TRUE(guid.startsWith(QStringLiteral("10002")));
}

TEST_F(RoomAgentTest, TheUsersOwnRecordSubscribesTheRoomAndSendsTheFollowUpsInOrder) {
  SignalRecorder card(room_, &RoomAgent::sig_updateShowActUserInfo);
  emit room_->enterChannel(kRoom);
  blackListPage(0);
  enterAnswer("200");
  // Another user's record stops the road.
  UserInfo other;
  other._uid = kCarol;
  // The mark is taken before the foreign record and used again after the user's own. The long list
  // below therefore also proves that nothing was sent for the foreign one.
  const std::size_t before = korvo_.Methods().size();
  emit hub_.sig_onGetUserInfo(QVariant::fromValue(other), 0, 0, QStringLiteral("200"));
  EXPECT_EQ(methodsSince(before).size(), 0u);

  userAnswer(QStringLiteral(R"({"noblelevel":"3","anchortype":"2"})"));
  // Whole lists are compared, so a missing, additional or swapped request fails the test. Both
  // groups have to be registered before the first follow-up goes out.
  const std::vector<std::string> expected = {"RegisterInterestGroupId",
                                             "RegisterInterestGroupId",
                                             "GetChannelInfo",
                                             "GetChannelWriteLimit",
                                             "QueryAccountBalance",
                                             "GetChannelManager",
                                             "GetGift",
                                             "GetAmusementTask",
                                             "GetVipUsers",
                                             "GetExpendTopUser",
                                             "GetChannelNotice",
                                             "GetMicStateInfo"};
  EXPECT_EQ(methodsSince(before), expected);
  // The recorder has been collecting since the fixture was built, so this also shows that no HTTP
  // call was made before the user's record came. The order relative to the signalling requests is
  // not checked.
  EXPECT_EQ(http_.calls, (QStringList{"recent 20001 10002 0", "user 10002", "videoBg 20001"}));
  {
    std::lock_guard<std::mutex> lock(groupsMutex_);
    ASSERT_EQ(groups_.size(), 2u);
    EXPECT_EQ(groups_[0].number, kRoom);
    EXPECT_EQ(groups_[0].type, 1u);
    EXPECT_EQ(groups_[1].number, ~uint64_t(0));
  }
  ASSERT_TRUE(card.waitFor());
  // Noble level 3 and anchor type 2 are read from the rear-light text, where they are written as
  // strings. Manage level 2 and number 8002 come straight from the answer's fields.
  const SHOW_USER_INFO user = std::get<0>(card.last()).value<SHOW_USER_INFO>();
  EXPECT_EQ(user.nickName, QStringLiteral("bob"));
  EXPECT_EQ(user.nobleLevel, 3);
  EXPECT_EQ(user.anchorType, 2);
  EXPECT_EQ(user.manageLevel, 2);
  EXPECT_EQ(user.platformType, 1);
  EXPECT_EQ(user.vyNum, 8002);

  // A rear-light text that is no JSON leaves noble level and anchor type at 0.
  userAnswer(QStringLiteral("not json"));
  // This is the second card of the same room. The 3 and 2 of the first one must not survive a text
  // that can't be read.
  ASSERT_TRUE(card.waitFor(2));
  EXPECT_EQ(std::get<0>(card.last()).value<SHOW_USER_INFO>().nobleLevel, 0);
  EXPECT_EQ(std::get<0>(card.last()).value<SHOW_USER_INFO>().anchorType, 0);
}

TEST_F(RoomAgentTest, LeavingRemovesBothGroupsThenExitsAndResetsTheRoomOnly) {
  enterRoom();
  // Three things are set before leaving so that the outcome can be seen: a permission and a sent
  // heart that must stay, and a write limit of 2 that must fall back to 0.
  emit hub_.sig_onGetControlGlobal(QStringLiteral(R"({"AllVip":{"Vip":[{"functionlist":"5"}]}})"), 0, 0, "200");
  room_->setSentHeart(1);
  emit room_->setChannelWriteLimit(kBob, kRoom, 2);
  const std::size_t before = korvo_.Methods().size();
  emit room_->setExitChannel(kBob, kRoom, kBob, 0);
  // Both groups are given up before the exit request goes out. The mark was taken after the setup,
  // so these three calls are all that leaving sends.
  EXPECT_EQ(methodsSince(before),
            (std::vector<std::string>{"UnRegisterInterestGroupId", "UnRegisterInterestGroupId", "ExitChannel"}));
  const auto exit = last<ExitChannelRequest_s>("ExitChannel");
  EXPECT_EQ(exit.operator_uid, kBob);
  EXPECT_EQ(exit.channel_id, kRoom);
  EXPECT_FALSE(room_->isInRoom());
  EXPECT_EQ(room_->getCurrentChnlLimit(), 0);
  CHANNEL_INFO channel;
  room_->getCurrentChannelInfo(channel);
  EXPECT_EQ(channel.channelId, 0u);
  // The user's own data stays.
  EXPECT_TRUE(room_->hasAuthority(AuthorityVip, 1, 5));
  EXPECT_EQ(room_->getSentHeart(), 1);
  EXPECT_TRUE(room_->hasRecvHeartRes());
}

// --- Documents and permissions ----------------------------------------------------------------

TEST_F(RoomAgentTest, ChannelSettingsAreKeptForTheCurrentRoomAndShownForAny) {
  enterRoom();
  SignalRecorder shown(room_, &RoomAgent::sig_onGetChannelInfo);
  GetChannelInfoResponse answer;
  answer._channel_id = 20099;
  // The short id turns up again as ownerNumber 77 once an answer for the current room is kept.
  answer._short_id = 77;
  answer._channel_set_msg = QStringLiteral(R"({"ChannelInfo":{"ChannelName":"other"},"userinitiator":"5"})");
  const std::size_t before = korvo_.Methods().size();
  emit hub_.sig_onGetChannelInfo(QVariant::fromValue(answer), 0, 0, QStringLiteral("200"));
  ASSERT_TRUE(shown.waitFor());
  CHANNEL_INFO channel;
  room_->getCurrentChannelInfo(channel);
  // The settings of channel 20099 are passed on to the views, but the current room keeps its empty
  // name and no support teams are requested.
  EXPECT_TRUE(channel.channelName.isEmpty());
  EXPECT_TRUE(methodsSince(before).empty());

  answer._channel_id = kRoom;
  answer._channel_set_msg = QStringLiteral(R"({"ChannelInfo":{"ChannelName":"演播厅"},"userinitiator":"10001"})");
  emit hub_.sig_onGetChannelInfo(QVariant::fromValue(answer), 0, 0, QStringLiteral("200"));
  room_->getCurrentChannelInfo(channel);
  EXPECT_EQ(channel.channelName, QStringLiteral("演播厅"));
  EXPECT_EQ(channel.userInitiator, 10001u);
  EXPECT_EQ(channel.ownerNumber, 77u);
  // The initiator is written as the string "10001" in the document. It is stored as a number and
  // also becomes the second user of the support-team request.
  EXPECT_EQ(last<GetSupportTeamsRequest_s>("GetSupportTeams").uid2, 10001u);

  answer._channel_set_msg.clear();
  emit hub_.sig_onGetChannelInfo(QVariant::fromValue(answer), 0, 0, QStringLiteral("200"));
  // Two answers have been shown so far. One with an empty settings text must not be the third.
  EXPECT_FALSE(shown.waitFor(3, 50));
}

TEST_F(RoomAgentTest, PermissionsAreAskedFromAnyThreadAndAnUnreadableDocumentClearsThem) {
  emit room_->getControlGlobal(GetControlGlobalRequest{kBob});
  EXPECT_EQ(last<GetControlGlobalRequest_s>("GetControlGlobal").uid, kBob);
  emit hub_.sig_onGetControlGlobal(QStringLiteral(R"({"AllVip":{"Vip":[{"id":"1","functionlist":"3,5"}]}})"), 0, 0,
                                   QStringLiteral("200"));
  // Both start as the opposite of what is expected, so a thread that failed to store its results
  // could not pass. They are read only after join, which makes the thread's writes visible here.
  bool granted = false, other = true;
  std::thread view([&] {
    granted = room_->hasAuthority(AuthorityVip, 1, 5);
    other = room_->hasAuthority(AuthorityVip, 0, 5);
  });
  view.join();
  EXPECT_TRUE(granted);
  EXPECT_FALSE(other);
  // A push that can't be read takes the earlier grant away and does not leave the old permissions
  // in force.
  emit hub_.sig_onNotifySetControlGlobal(QStringLiteral("no json"), 0, QString());
  EXPECT_FALSE(room_->hasAuthority(AuthorityVip, 1, 5));
}

// --- Pushes ---------------------------------------------------------------------------------------

TEST_F(RoomAgentTest, RemovalsAndBansOfTheUserCloseTheRoomAndOfOthersShowPublicTips) {
  enterRoom();
  SignalRecorder tips(room_, &RoomAgent::sig_tipContent);
  SignalRecorder kickTips(room_, &RoomAgent::sig_showPublicKickUserTip);
  SignalRecorder banTips(room_, &RoomAgent::sig_showPublicBlackUserTip);
  KickChannelUserNotify kick;
  kick._uid = kBob;
  kick._operator_calias = QStringLiteral("alice");
  kick._duration = 90;
  emit hub_.sig_onNotifyKickChannelUser(QVariant::fromValue(kick), 0, QString());
  ASSERT_TRUE(tips.waitFor());
  // The duration of 90 seconds is shown as 1 minute, the part of a minute being dropped. The
  // brackets are empty because no settings gave the room a name, and a missing reason is shown as
  // 无.
  EXPECT_EQ(std::get<0>(tips.last()), QStringLiteral("您被管理员 [alice] 请出频道 []，1分钟内无法进入，理由[无]"));

  // The record is reused, so operator and duration stay as they were. The user's own removal has
  // been handled by now, and the tip about someone else is still expected.
  kick._uid = kCarol;
  kick._calias = QStringLiteral("carol");
  kick._reason = QStringLiteral("spam");
  emit hub_.sig_onNotifyKickChannelUser(QVariant::fromValue(kick), 0, QString());
  ASSERT_TRUE(kickTips.waitFor());
  EXPECT_EQ(kickTips.last(),
            std::make_tuple(QStringLiteral("carol"), QStringLiteral("alice"), QString(), QStringLiteral("spam")));

  SetChannelBlackUserNotify ban;
  ban._hacker_u = kCarol;
  ban._hacker_calias = QStringLiteral("carol");
  ban._calias = QStringLiteral("alice");
  ban._set_opt = 0;  // let in again: no tip
  emit hub_.sig_onNotifySetChannelBlackUser(QVariant::fromValue(ban), 0, QString());
  ban._set_opt = 1;
  ban._why = QStringLiteral("ads");
  emit hub_.sig_onNotifySetChannelBlackUser(QVariant::fromValue(ban), 0, QString());
  ASSERT_TRUE(banTips.waitFor());
  // Two pushes were sent and one tip is expected. Its reason "ads" shows that it belongs to the
  // second push, the one with option 1.
  EXPECT_EQ(banTips.count(), 1u);
  EXPECT_EQ(std::get<3>(banTips.last()), QStringLiteral("ads"));
}

TEST_F(RoomAgentTest, WriteLimitAndManagerPushesFollowTheRoom) {
  enterRoom();
  UserOnlineNotify alice;
  alice.group_id = kRoom;
  alice._uid = 10001;
  alice._calias = QStringLiteral("alice");
  alice._channel_manage_level = 6;
  // The write-limit push below carries only a user id, so the name "alice" in its tip can come
  // only from this audience entry.
  emit hub_.sig_onNotifyUserOnline(QVariant::fromValue(alice), 0, QString());

  SignalRecorder limits(room_, &RoomAgent::sig_onNotifySetChannelWriteLimit);
  SignalRecorder limitTips(room_, &RoomAgent::sig_onNotifyChannelWriteLimitTip);
  ChannelWriteLimitNotify limit;
  limit._channelid = kRoom;
  limit._uid = 10001;
  limit._operator_opt = 2;
  emit hub_.sig_onNotifySetChannelWriteLimit(QVariant::fromValue(limit), 0, QString());
  ASSERT_TRUE(limits.waitFor() && limitTips.waitFor());
  EXPECT_EQ(room_->getCurrentChnlLimit(), 2);
  EXPECT_EQ(limitTips.last(), std::make_tuple(QStringLiteral("alice"), quint64(2)));
  SHOW_USER_INFO visitor;
  room_->setOnLineUserRearLightIcon(visitor);
  EXPECT_EQ(visitor.extInt4, 4);

  SignalRecorder vests(room_, &RoomAgent::sig_showPublicWeskitTip);
  SetChannelManagerNotify manager;
  manager._uid = kCarol;  // not in the audience list: old level 0
  manager._calias = QStringLiteral("carol");
  manager._operator_calias = QStringLiteral("alice");
  manager._channel_manage_level = 3;
  emit hub_.sig_onNotifySetChannelManager(QVariant::fromValue(manager), 0, QString());
  ASSERT_TRUE(vests.waitFor());
  EXPECT_EQ(vests.last(), std::make_tuple(QStringLiteral("carol"), QStringLiteral("alice"), 0, 3));
}

// A read of the write limit sent on entering can be answered after a manager's push or the
// user's own change; the late answer holds the older limit and must not bring it back.
TEST_F(RoomAgentTest, AWriteLimitReadAnsweredAfterANewerChangeKeepsTheChange) {
  enum class Between { kNothing, kPush, kOwnChange, kPushThenAnotherRead };
  const struct {
    const char* name;
    Between between;
    int expected;
  } cases[] = {
      {"answer alone", Between::kNothing, 2},
      {"pushed change", Between::kPush, 1},
      {"user's own change", Between::kOwnChange, 1},
      {"a read sent after the push", Between::kPushThenAnotherRead, 1},
  };
  // The cases share one agent. Leaving at the end of each pass puts the limit back to 0, so no
  // case starts with the limit of the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enterRoom();
    // Stored now because the last case sends a second read, after which lastCseq would give that
    // newer number.
    const int read = lastCseq("GetChannelWriteLimit");
    switch (c.between) {
      case Between::kNothing: break;
      case Between::kPush:
      case Between::kPushThenAnotherRead: {
        ChannelWriteLimitNotify limit;
        limit._channelid = kRoom;
        limit._uid = 10001;
        limit._operator_opt = 1;
        emit hub_.sig_onNotifySetChannelWriteLimit(QVariant::fromValue(limit), 0, QString());
        // Sent after the push, so two reads are open at once. The older answer must still be
        // ignored and leave the limit at 1, while the answer to this read is accepted and sets it
        // to 3.
        if (c.between == Between::kPushThenAnotherRead) emit room_->getChannelWriteLimit(kBob, kRoom);
        break;
      }
      case Between::kOwnChange: emit room_->setChannelWriteLimit(kBob, kRoom, 1); break;
    }
    // Taken after the change, so that neither the user's own SetChannelWriteLimit nor the second
    // read counts among the requests the answer leads to.
    const std::size_t before = korvo_.Methods().size();
    GetChannelWriteLimitResponse_s answer{};
    answer.channelid = kRoom;
    answer.type = 2;  // the limit the server had when it took the read
    emit hub_.sig_onGetChannelWriteLimit(QVariant::fromValue(answer), read, 0, QStringLiteral("200"));
    EXPECT_EQ(room_->getCurrentChnlLimit(), c.expected);
    // The road goes on to the limited users either way.
    EXPECT_EQ(methodsSince(before), std::vector<std::string>{"GetChannelLimitUserList"});
    if (c.between == Between::kPushThenAnotherRead) {
      answer.type = 3;  // the later read saw every change: its answer is the room's limit
      emit hub_.sig_onGetChannelWriteLimit(QVariant::fromValue(answer), lastCseq("GetChannelWriteLimit"), 0,
                                           QStringLiteral("200"));
      EXPECT_EQ(room_->getCurrentChnlLimit(), 3);
    }
    emit room_->setExitChannel(kBob, kRoom, kBob, 0);
  }
}

// --- Actions and their answers --------------------------------------------------------------

TEST_F(RoomAgentTest, ManagerChangesAndRemovalsSentBackToBackEachReachTheirOwnUser) {
  enterRoom();
  // The audience names differ by id, so an answer credited to the wrong user would show the wrong
  // name in the tips.
  for (const quint64 user : {kCarol, quint64(10004)}) {
    UserOnlineNotify online;
    online.group_id = kRoom;
    online._uid = user;
    online._calias = QStringLiteral("user%1").arg(user);
    emit hub_.sig_onNotifyUserOnline(QVariant::fromValue(online), 0, QString());
  }
  SignalRecorder vests(room_, &RoomAgent::sig_showPublicWeskitTip);
  emit room_->setChannelManageUserInfo(10004, 5, 0, 0, 1);
  // Has to be read before the next change is sent. The answers are blank records without a user,
  // so the request number is the only link from an answer to the user it concerns.
  const int first = lastCseq("SetChannelManageUserInfo");
  emit room_->setChannelManageUserInfo(kCarol, 3, 0, 0, 1);
  const int second = lastCseq("SetChannelManageUserInfo");
  EXPECT_EQ(last<SetChannelManageUserInfoRequest_s>("SetChannelManageUserInfo").channel_manage_level, 3);
  emit hub_.sig_onSetChannelManageUserInfo(QVariant::fromValue(SetChannelNoticeResponse_s()), first, 0, "200");
  emit hub_.sig_onSetChannelManageUserInfo(QVariant::fromValue(SetChannelNoticeResponse_s()), second, 0, "200");
  ASSERT_TRUE(vests.waitFor(2));
  // The values are the user, the operator, the old level and the new one. Level 5 goes with 10004
  // and 3 with Carol, so swapped answers would be noticed.
  EXPECT_EQ(vests.at(0), std::make_tuple(QStringLiteral("user10004"), QStringLiteral("bob"), 0, 5));
  EXPECT_EQ(vests.at(1), std::make_tuple(QStringLiteral("user10003"), QStringLiteral("bob"), 0, 3));

  SignalRecorder kicks(room_, &RoomAgent::sig_showPublicKickUserTip);
  SignalRecorder leaving(room_, &RoomAgent::sig_audienceLeave);
  emit room_->setKickChannelUser(kCarol, 10, QStringLiteral("one"));
  const int kickCarol = lastCseq("KickChannelUser");
  // The caller gives minutes and the request carries seconds: 10 becomes 600.
  EXPECT_EQ(last<KickChannelUserRequest_s>("KickChannelUser").duration, 600u);
  emit room_->setKickChannelUser(10004, 1, QStringLiteral("two"));
  const int kickOther = lastCseq("KickChannelUser");
  emit hub_.sig_onKickChannelUser(QVariant::fromValue(KickChannelUserResponse_s{}), kickCarol, 0, "200");
  emit hub_.sig_onKickChannelUser(QVariant::fromValue(KickChannelUserResponse_s{}), kickOther, 0, "200");
  ASSERT_TRUE(kicks.waitFor(2) && leaving.waitFor(2));
  EXPECT_EQ(std::get<0>(kicks.at(0)), QStringLiteral("user10003"));
  EXPECT_EQ(std::get<3>(kicks.at(0)), QStringLiteral("one"));
  EXPECT_EQ(std::get<0>(kicks.at(1)), QStringLiteral("user10004"));
  SHOW_USER_INFO gone;
  // A confirmed removal also takes the user out of the audience list, so a lookup by id finds
  // nothing.
  EXPECT_FALSE(room_->getAudienceInfo(gone, kCarol));
}

TEST_F(RoomAgentTest, AHeartWaitsForItsAnswerAndTheAnswerCountsWhatIsLeft) {
  enterRoom();
  SignalRecorder hearts(room_, &RoomAgent::sig_updateHeartCount);
  SignalRecorder passed(room_, &RoomAgent::sig_onSetAmusementTaskHeart);
  emit room_->sendHeart();
  // The second heart is dropped while the first waits for its answer, which is why a single
  // request is counted.
  emit room_->sendHeart();
  EXPECT_EQ(korvo_.Count("SetAmusementTaskHeart"), 1u);
  EXPECT_FALSE(room_->hasRecvHeartRes());
  // A failed answer carries no record. It ends the waiting and is passed on to the views, but the
  // count of hearts is not updated, and the next sendHeart goes through.
  emit hub_.sig_onSetAmusementTaskHeart(QVariant(), lastCseq("SetAmusementTaskHeart"), -1, "500");
  ASSERT_TRUE(passed.waitFor());
  EXPECT_EQ(std::get<2>(passed.last()), -1);
  EXPECT_EQ(hearts.count(), 0u);
  EXPECT_TRUE(room_->hasRecvHeartRes());
  emit room_->sendHeart();
  SetAmusementTaskHeartResponse answer;
  answer._user_id = kBob;
  answer._task._heart = 4;
  emit hub_.sig_onSetAmusementTaskHeart(QVariant::fromValue(answer), lastCseq("SetAmusementTaskHeart"), 0, "200");
  ASSERT_TRUE(hearts.waitFor());
  EXPECT_EQ(std::get<0>(hearts.last()), 1);  // level 2 + 3 - 4
  EXPECT_EQ(room_->getSentHeart(), 4);
}

TEST_F(RoomAgentTest, RequestsCarryTheirFieldsCutAndClamped) {
  enterRoom();
  emit room_->sendFlower(9);
  // Nine flowers are asked for and five are sent.
  EXPECT_EQ(last<SetAmusementTaskFlowerRequest_s>("SetAmusementTaskFlower").flower_count, 5u);
  emit room_->sendGift(QStringLiteral("abc"), 2, 1);
  // "abc" is no number, so the id becomes 0, and the request is sent all the same.
  EXPECT_EQ(last<SendGiftRequest_s>("SendGift").gift_id, 0u);
  // The last character takes three bytes in UTF-8, which makes 257 bytes in all. The text has to
  // be cut before that character, leaving the 254 letters, and not in the middle of it, which
  // would leave a broken byte at the end.
  const QString notice = QString(254, QLatin1Char('a')) + QStringLiteral("公");
  emit room_->setChannelNotice(kBob, kRoom, notice);
  const auto sent = last<SetChannelNoticeRequest_s>("SetChannelNotice");
  EXPECT_EQ(QByteArray(sent.channel_noitce), QByteArray(254, 'a'));
  emit room_->setChannelWriteLimit(kBob, kRoom, 1);
  EXPECT_EQ(room_->getCurrentChnlLimit(), 1);  // before any answer

  // A red packet is sent on its caller's thread, its id cut to the field, under its kind.
  int cseq = 0;
  std::thread view([&] { cseq = room_->grabRedPacket(GrabRedPackInfo{kBob, QString(200, QLatin1Char('p'))}); });
  view.join();
  // Of the 200 characters 127 remain, followed by the terminating zero that strlen relies on.
  EXPECT_EQ(std::strlen(last<GrabRedPackRequest_t>("GrabRedPack").pack_id), 127u);
  EXPECT_EQ(RoomRequestRegistry::instance()->describe(static_cast<uint>(cseq)), QString());  // a kind without name
  EXPECT_EQ(RoomRequestRegistry::instance()->take(static_cast<uint>(cseq)), 1);
  // The request signals of red packets reach nothing.
  const std::size_t before = korvo_.Methods().size();
  emit room_->sig_grabRedPacketInfo(GrabRedPackInfo{kBob, QStringLiteral("x")});
  // Emitting this signal sends nothing either. The GetChannelInfo request seen on entering goes
  // out when the user's own record arrives.
  emit room_->getChannelInfo(kRoom, kBob);
  EXPECT_EQ(korvo_.Methods().size(), before);
}

}  // namespace
