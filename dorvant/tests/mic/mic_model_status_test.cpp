// The microphone state store on its own hub, with the current user and channel as each case
// sets them: the buttons it computes, the queue moves, and ids compared on all 64 bits.
#include "mic/mic_model_status.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/records/fixed_texts.h"

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

// Default id of the current user, kept apart from the small ids the cases queue, so the user
// counts as queued only where kSelf is listed.
constexpr quint64 kSelf = 500;

// Every emission of one hub signal, in order (the store emits on the caller's thread).
template <typename... Args>
class Emitted {
 public:
  // Using context_ as the connection's context object ties the lambda, which captures this, to the
  // recorder's lifetime: once the recorder is destroyed, the hub no longer calls into it.
  // Arguments are stored as decayed values, so a list passed by reference is kept as it was when
  // emitted.
  Emitted(RoomMicModeSigSender* hub, void (RoomMicModeSigSender::*signal)(Args...)) {
    QObject::connect(hub, signal, &context_, [this](Args... args) { calls_.emplace_back(args...); });
  }
  const std::vector<std::tuple<std::decay_t<Args>...>>& calls() const { return calls_; }
  // Needs at least one recorded emission, because back() on an empty vector is undefined. It
  // returns the newest call, whichever step caused it.
  const std::tuple<std::decay_t<Args>...>& last() const { return calls_.back(); }

 private:
  QObject context_;
  std::vector<std::tuple<std::decay_t<Args>...>> calls_;
};

// Sets the id alone; the other fields keep their defaults.
MicUserInfo entry(quint64 uid) {
  MicUserInfo info;
  info.uid = uid;
  return info;
}

// Keeps the order given, so the first id becomes the first entry, and sets count to match the
// entries.
MicUserList queueOf(std::initializer_list<quint64> users) {
  MicUserList list;
  for (quint64 uid : users) list.users << entry(uid);
  list.count = list.users.size();
  return list;
}

// Keeps queue order, so comparing the result checks positions as well as membership.
std::vector<quint64> idsOf(const MicUserList& list) {
  std::vector<quint64> ids;
  for (const MicUserInfo& e : list.users) ids.push_back(e.uid);
  return ids;
}

// GoogleTest builds a new fixture for each case, so nothing leaks from one case to the next.
// Within a case the store keeps its state from row to row, which is why the loops set every input
// again.
class MicModelStatusTest : public ::testing::Test {
 protected:
  // The store gets two callbacks instead of fixed records. Each call reads user_ or channel_ as it
  // stands then, so a case can change level, id or permission after construction.
  MicModelStatusTest() : status_(&hub_, {[this] { return user_; }, [this] { return channel_; }}) {
    user_.userId = kSelf;
  }
  void setLevel(int level) { user_.manageLevel = level; }
  // Reads the stored state, changes one field and writes it back, so the media states already set
  // survive.
  void setForbidden(bool forbidden) {
    MicStateInfo state = status_.getMicStateInfo();
    state.forbidMicState = forbidden;
    status_.setMicStateInfo(state);
  }

  // Must stay declared above user_: members are initialised in declaration order, and the
  // application has to exist before the record with its pictures is built.
  const bool appReady_ = [] {
    testApp();  // the user's record holds pictures
    return true;
  }();
  RoomMicModeSigSender hub_;
  SHOW_USER_INFO user_;
  CHANNEL_INFO channel_;
  // Declared last, so it is built after the hub and records it refers to and destroyed before
  // them.
  MicModelStatus status_;
};

// The grab button: queued users may leave; others may grab when the channel's permission lets
// their level and grabbing is not forbidden.
TEST_F(MicModelStatusTest, TheGrabButtonFollowsTheChannelsPermissionTheLevelAndTheForbidFlag) {
  // The five permissions, four levels and two flags give 80 combinations. For example, power 2
  // with level 1 lets the user grab, while level 0 does not; power 3 leaves only level 4, and
  // powers 0 and 4 leave nobody.
  const struct {
    int power;
    std::vector<int> allowedLevels;  // of 0, 1, 3, 4
  } powers[] = {{0, {}}, {1, {0, 1, 3, 4}}, {2, {1, 3, 4}}, {3, {4}}, {4, {}}};
  Emitted<QueueMicModeAction, QString, bool, bool> grab(&hub_, &RoomMicModeSigSender::sig_setUIRobMicBtn);
  for (const auto& power : powers) {
    for (int level : {0, 1, 3, 4}) {
      for (bool forbidden : {false, true}) {
        for (bool queued : {false, true}) {
          SCOPED_TRACE(testing::Message() << "power " << power.power << " level " << level << " forbidden " << forbidden
                                          << " queued " << queued);
          channel_.settings.forbidPower = power.power;
          setLevel(level);
          setForbidden(forbidden);
          // Both lists hold user 1, so the cases differ only in whether the current user is
          // queued, not in whether a queue exists.
          status_.setMicUserList(queued ? queueOf({1, kSelf}) : queueOf({1}));
          status_.updateRobMicBtn();
          const bool allowed =
              std::find(power.allowedLevels.begin(), power.allowedLevels.end(), level) != power.allowedLevels.end();
          // Leaving ignores both permission and the forbid flag: a queued user at power 0 with
          // grabbing forbidden still gets an active leave button. For the others, a refusal
          // changes only the first flag; the caption and the second flag stay.
          const auto expected = queued
                                    ? std::make_tuple(QueueMicLeave, MicCaption::kLeaveMic, true, true)
                                    : std::make_tuple(QueueMicGrab, MicCaption::kGrabMic, allowed && !forbidden, true);
          EXPECT_EQ(grab.last(), expected);
        }
      }
    }
  }
}

TEST_F(MicModelStatusTest, ControlAndForbidButtonsAreAManagersAndTheControlOneNeedsAQueue) {
  Emitted<ControlMicModeAction, QString, bool, bool> control(&hub_, &RoomMicModeSigSender::sig_setUIControlMicBtn);
  Emitted<ForbidMicModeAction, QString, bool, bool> forbid(&hub_, &RoomMicModeSigSender::sig_setUIForbidMicBtn);
  // One action number is cast to both enumerations: 1 shows as hold and forbid, 0 as release and
  // open. For the control button the first flag needs a manager's level and a queue, the second
  // just a queue, so level 3 with a queue gives false, true and level 4 without one gives false,
  // false. The forbid button's first flag follows the level alone and its second stays true.
  const struct {
    int level;
    bool queue;
    int action;
    std::tuple<ControlMicModeAction, QString, bool, bool> control;
    std::tuple<ForbidMicModeAction, QString, bool, bool> forbid;
  } rows[] = {
      {4,
       false,
       1,
       {ControlMicHold, MicCaption::kControlMic, false, false},
       {ForbidMicForbid, MicCaption::kForbidMic, true, true}},
      {4,
       true,
       0,
       {ControlMicRelease, MicCaption::kReleaseMic, true, true},
       {ForbidMicOpen, MicCaption::kOpenMic, true, true}},
      {3,
       true,
       1,
       {ControlMicHold, MicCaption::kControlMic, false, true},
       {ForbidMicForbid, MicCaption::kForbidMic, false, true}},
      {8,
       true,
       1,
       {ControlMicHold, MicCaption::kControlMic, true, true},
       {ForbidMicForbid, MicCaption::kForbidMic, true, true}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "level " << row.level << " queue " << row.queue << " action " << row.action);
    setLevel(row.level);
    status_.setMicUserList(row.queue ? queueOf({1}) : MicUserList());
    status_.updateControlMicBtn(ControlMicModeAction(row.action));
    status_.updateForbidMicBtn(ForbidMicModeAction(row.action));
    EXPECT_EQ(control.last(), row.control);
    EXPECT_EQ(forbid.last(), row.forbid);
  }
  // Enabled again for a manager's role or after a refused request, the control button stays off
  // while nobody holds the first microphone whose time it holds.
  Emitted<bool> controlAgain(&hub_, &RoomMicModeSigSender::sig_setUIControlMicBtnBefor);
  for (const bool queued : {false, true}) {
    SCOPED_TRACE(queued ? "a queue" : "no queue");
    status_.setMicUserList(queued ? queueOf({1}) : MicUserList());
    status_.setUIControlMicBtnBefor(true);
    EXPECT_EQ(controlAgain.last(), std::make_tuple(queued));
    // Switching off does not depend on the queue: false is emitted as false in both rounds.
    status_.setUIControlMicBtnBefor(false);
    EXPECT_EQ(controlAgain.last(), std::make_tuple(false));
  }
}

TEST_F(MicModelStatusTest, TheVoiceButtonFollowsTheRoleItsMediaStateAndTheFreeVoice) {
  Emitted<bool, QString> voice(&hub_, &RoomMicModeSigSender::sig_setUIVoiceBtn);
  const auto free = std::make_tuple(true, MicCaption::kFreeSpeech);
  const auto pressF2 = std::make_tuple(true, MicCaption::kPressF2);
  const auto cannot = std::make_tuple(false, MicCaption::kCannotSpeak);
  // An anchor is judged by firstState and a partner by linkState, where 2 is audio, 1 video and 3
  // both. The two states often differ on purpose: the video-only anchor has first 1 and link 3, so
  // reading the wrong one would give free speech instead of the F2 caption. For other roles the
  // media states do not help; a free-voice entry does, or being both a manager and queued.
  const struct {
    const char* what;
    int role;
    int firstState;
    int linkState;
    bool speaker;
    int level;
    bool queued;
    std::tuple<bool, QString> expected;
  } rows[] = {
      {"anchor with audio", AnchorRole, 2, 0, false, 0, false, free},
      {"anchor with both", AnchorRole, 3, 0, false, 0, false, free},
      {"anchor with video only", AnchorRole, 1, 3, false, 0, false, pressF2},
      {"anchor without media", AnchorRole, 0, 2, false, 0, false, pressF2},
      {"partner with audio", LinkMicPartnerRole, 0, 2, false, 0, false, free},
      {"partner with video only", LinkMicPartnerRole, 3, 1, false, 0, false, pressF2},
      {"free-voice speaker", AudienceRole, 3, 3, true, 0, false, free},
      {"queued manager", ManagerRole, 3, 3, false, 4, true, pressF2},
      {"manager not queued", ManagerRole, 3, 3, false, 4, false, cannot},
      {"queued audience", AudienceRole, 3, 3, false, 3, true, cannot},
      {"unknown role kind", 9, 2, 2, false, 0, false, cannot},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    MicStateInfo state;
    state.firstIdMediaState = row.firstState;
    state.linkIdMediaState = row.linkState;
    status_.setMicStateInfo(state);
    // Stored for each row even when empty, so the free-voice speaker of one row does not carry
    // over to the next.
    MicIdList speakers;
    if (row.speaker) speakers.userIds << kSelf;
    status_.setMicIdList(speakers);
    setLevel(row.level);
    status_.setMicUserList(row.queued ? queueOf({1, kSelf}) : queueOf({1}));
    status_.updateVoiceBtn(row.role);
    EXPECT_EQ(voice.last(), row.expected);
  }
}

// Moves keep the speaker (the first entry) in place; a move that moves nothing emits nothing.
TEST_F(MicModelStatusTest, QueueMovesFollowTheMenuActions) {
  const std::vector<quint64> unchanged;
  // Action 2 moves an entry to index 1, right behind the first: index 3 of {1, 2, 3, 4} gives {1,
  // 4, 2, 3}. Action 3 swaps it with the next entry and 4 with the previous one. Action 4 at index
  // 1 does nothing, since it would displace the first entry, as does action 3 on the last; 7 is no
  // move. Action 3 at index 0 is the one row that changes the first entry, giving {2, 1, 3}.
  const struct {
    std::vector<quint64> queue;
    int index;
    int action;
    std::vector<quint64> expected;  // empty: unchanged and nothing emitted
  } rows[] = {
      {{1, 2}, 1, 3, unchanged},          {{1, 2}, 1, 4, unchanged},          {{1, 2, 3}, 0, 3, {2, 1, 3}},
      {{1, 2, 3}, 0, 2, unchanged},       {{1, 2, 3}, 1, 4, unchanged},       {{1, 2, 3}, 1, 2, unchanged},
      {{1, 2, 3}, 1, 3, {1, 3, 2}},       {{1, 2, 3}, 2, 4, {1, 3, 2}},       {{1, 2, 3}, 2, 2, {1, 3, 2}},
      {{1, 2, 3}, 2, 3, unchanged},       {{1, 2, 3, 4}, 3, 2, {1, 4, 2, 3}}, {{1, 2, 3, 4}, 3, 4, {1, 2, 4, 3}},
      {{1, 2, 3, 4}, 2, 3, {1, 2, 4, 3}}, {{1, 2, 3, 4}, 2, 7, unchanged},    {{1, 2, 3, 4}, 0, 4, unchanged},
  };
  Emitted<MicUserList> lists(&hub_, &RoomMicModeSigSender::sig_setMiclistDataForUI);
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.queue.size() << " queued, index " << row.index << ", action " << row.action);
    MicUserList queue;
    for (quint64 uid : row.queue) queue.users << entry(uid);
    status_.setMicUserList(queue);
    // Counted after the queue is stored, because storing emits the list too; the difference is
    // then due to the move alone.
    const size_t before = lists.calls().size();
    status_.moveMicUser(row.queue[static_cast<size_t>(row.index)], row.action);
    MicUserList after;
    status_.getMicUserList(after);
    if (row.expected.empty()) {
      EXPECT_EQ(idsOf(after), row.queue);
      EXPECT_EQ(lists.calls().size(), before);
    } else {
      EXPECT_EQ(idsOf(after), row.expected);
      // A move emits exactly once. The assertion stops the case here, since last() would otherwise
      // return the list emitted when the queue was stored.
      ASSERT_EQ(lists.calls().size(), before + 1);
      EXPECT_EQ(idsOf(std::get<0>(lists.last())), row.expected);
    }
  }
  const size_t before = lists.calls().size();
  // The last row's queue, {1, 2, 3, 4}, is still stored, so the id is looked up in a filled queue
  // and not found.
  status_.moveMicUser(99, 2);  // not queued
  EXPECT_EQ(lists.calls().size(), before);
}

TEST_F(MicModelStatusTest, AnEmptyQueueStoredIsStillEmitted) {
  Emitted<MicUserList> lists(&hub_, &RoomMicModeSigSender::sig_setMiclistDataForUI);
  status_.setMicUserList(MicUserList());
  // Asserted rather than expected, because last() on the next line needs a recorded call.
  ASSERT_EQ(lists.calls().size(), 1u);
  EXPECT_TRUE(std::get<0>(lists.last()).users.isEmpty());
}

// Ids keep all 64 bits: one above 2^32 is found, and one sharing its low 32 bits is another user.
TEST_F(MicModelStatusTest, IdsAreComparedOnAllTheirBits) {
  // This is 4294967301, whose low 32 bits are 5, the id it is tested against.
  const quint64 high = (quint64{1} << 32) + 5;
  status_.setMicUserList(queueOf({1, 2, 5, high}));
  EXPECT_TRUE(status_.isUserInMicList(high));
  // User 5 is replaced by 3, so a match on 5 could now come only from high with its upper bits cut
  // off.
  status_.setMicUserList(queueOf({1, 2, 3, high}));
  EXPECT_FALSE(status_.isUserInMicList(5));
  // User 5 is not queued, so this call changes nothing; the next one takes high from index 3 to
  // index 1, giving {1, high, 2, 3}.
  status_.moveMicUser(5, 2);
  status_.moveMicUser(high, 2);
  MicUserList queue;
  status_.getMicUserList(queue);
  EXPECT_EQ(idsOf(queue), (std::vector<quint64>{1, high, 2, 3}));

  MicIdList speakers;
  speakers.userIds << high;
  status_.setMicIdList(speakers);
  EXPECT_TRUE(status_.isUserInVoiceList(high));
  EXPECT_FALSE(status_.isUserInVoiceList(5));

  // The store asks for the user when it needs it, so from here it acts for high, which is still
  // queued, while kSelf is not. The leave action therefore shows that the current user's id also
  // keeps its upper bits.
  user_.userId = high;
  Emitted<QueueMicModeAction, QString, bool, bool> grab(&hub_, &RoomMicModeSigSender::sig_setUIRobMicBtn);
  status_.updateRobMicBtn();
  EXPECT_EQ(std::get<0>(grab.last()), QueueMicLeave) << "the user above 2^32 is queued";
}

}  // namespace
