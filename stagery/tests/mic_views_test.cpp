// The microphone views over the facade's agents: each button and menu entry sends its type and
// action (clearing the queue always as the signed-in user), the microphone side's look reaches
// the window unchanged, and the queue is announced with the own id, the manager flag from chief
// manager up and the anchor, before it is stored; leaving announces and stores the empty queue.
#include "dorvant/records/manage_level.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_state_test.h"
#include "stagery/mic_content_view.h"
#include "stagery/mic_list_view.h"

#include <functional>

namespace {

using namespace room_state_test;

// Builds a queue in the order given. The names contain a tag on purpose, so that any escaping or
// stripping on the way to the window would show up in a comparison.
MicUserList queueOf(std::initializer_list<quint64> users) {
  MicUserList queue;
  for (const quint64 id : users) {
    MicUserInfo user;
    user.uid = id;
    user.calias = QStringLiteral("<i>user %1</i>").arg(id);
    queue.users << user;
  }
  // The count is a field of its own beside the list, so it must be set after the users are added.
  queue.count = queue.users.size();
  return queue;
}

// Keeps only the ids in queue order, so comparing two results checks who is queued and in which
// place, and nothing else about the users.
std::vector<quint64> idsOf(const MicUserList& queue) {
  std::vector<quint64> ids;
  for (const MicUserInfo& user : queue.users) ids.push_back(user.uid);
  return ids;
}

class MicViewsTest : public RoomStateTest {
 protected:
  MicViewsTest() { enter(); }

  // Stores a fresh record rather than changing the present one, so every field except the id falls
  // back to its default.
  void setAnchor(quint64 anchorId) {
    ANCHOR_INFO anchor;
    anchor.anchorId = anchorId;
    room()->setCurrentAnchorInfo(anchor);
  }

  // Both views are shared instances that the fixture only borrows. They are not created anew for a
  // test, so state left in them can matter to the next one.
  MicContentView* buttons_ = MicContentView::instance();
  MicListView* queue_ = MicListView::instance();
};

TEST_F(MicViewsTest, EveryButtonSendsItsTypeAndAction) {
  Requests sent(room(), &RoomAgent::sendControlMicQueueRequest);
  // Each row pairs a button with the two numbers it must send. Type 2 carries the mode as its
  // action, so sendMicModeRequest gives 2 and 2, while types 3 to 5 tell their own buttons apart
  // by the action.
  const struct {
    void (MicContentView::*press)();
    int type;
    int action;
  } cases[] = {
      {&MicContentView::sendFreeModeRequest, 2, 0},       {&MicContentView::sendChairmanModeRequest, 2, 1},
      {&MicContentView::sendMicModeRequest, 2, 2},        {&MicContentView::sendRobMicRequest, 3, 0},
      {&MicContentView::sendDwonMicRequest, 3, 1},        {&MicContentView::sendUpMicRequest, 3, 2},
      {&MicContentView::sendControlMicTimeRequest, 4, 0}, {&MicContentView::sendLetMicTimeGoRequest, 4, 1},
      {&MicContentView::sendForbidRobMicRequest, 5, 0},   {&MicContentView::sendUnForbidRobMicRequest, 5, 1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    (buttons_->*cases[i].press)();
    // There is no wait before this check, so the request has to be recorded during the press
    // itself. Because the count must be exactly i + 1, a button that sends nothing or sends twice
    // stops the loop at its own row.
    ASSERT_EQ(sent.count(), i + 1) << i;
    EXPECT_EQ(static_cast<int>(std::get<0>(sent.last())), cases[i].type) << i;
    EXPECT_EQ(std::get<1>(sent.last()), cases[i].action) << i;
  }
  // Ten presses must give ten requests at the service. The room and the user are then read from
  // the last of them only, as the types and actions were already checked at the agent.
  ASSERT_TRUE(rig_.waitForRequest("ControlMicQueue", std::size(cases)));
  const auto requests = rig_.requests<ControlMicQueueRequest_s>("ControlMicQueue");
  EXPECT_EQ(vytest::Value(requests.back().channel_id), kRoom);
  EXPECT_EQ(vytest::Value(requests.back().uid), kViewRigUser);
}

TEST_F(MicViewsTest, EveryMenuEntrySendsItsActionForItsUserAndClearingIsTheOwnUsers) {
  Requests sent(room(), &RoomAgent::sendControlMicMenuRequest);
  // A std::function lets the entries that take a user and the one that takes none share a table.
  // The rows stand in the order of their actions, 0 to 8, and a check after the loop depends on
  // that order.
  const struct {
    std::function<void()> choose;
    int action;
    quint64 user;
  } cases[] = {
      {[&] { queue_->sendLinkMicRequest(kCarol); }, 0, kCarol},
      {[&] { queue_->sendUnLinkMicRequest(kCarol); }, 1, kCarol},
      {[&] { queue_->sendMoveToSecondRequest(kCarol); }, 2, kCarol},
      {[&] { queue_->sendMoveDownRequest(kCarol); }, 3, kCarol},
      {[&] { queue_->sendMoveUpRequest(kCarolTwin); }, 4, kCarolTwin},
      {[&] { queue_->sendCleanupMicRequest(); }, 5, kViewRigUser},
      {[&] { queue_->sendRemoveMicRequest(kCarol); }, 6, kCarol},
      {[&] { queue_->sendAddMicTimeRequest(kCarol); }, 7, kCarol},
      {[&] { queue_->sendAddToMicRequest(kCarol); }, 8, kCarol},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    cases[i].choose();
    ASSERT_EQ(sent.count(), i + 1) << i;
    EXPECT_EQ(static_cast<int>(std::get<0>(sent.last())), cases[i].action) << i;
    EXPECT_EQ(std::get<1>(sent.last()), cases[i].user) << i;
  }
  ASSERT_TRUE(rig_.waitForRequest("ControlMenuMic", std::size(cases)));
  // Index 5 is the sixth row, sendCleanupMicRequest, the one entry called without a user.
  // Inserting or moving rows above it means changing this index as well.
  EXPECT_EQ(vytest::Value(rig_.requests<ControlMenuMicRequest_s>("ControlMenuMic").at(5).to_uid), kViewRigUser);
}

TEST_F(MicViewsTest, TheMicrophoneSidesLookReachesTheWindowUnchanged) {
  // The recorders listen on the view while the signals below are emitted on the microphone side,
  // so whatever they hold has passed through the view.
  SignalRecorder grab(buttons_, &MicContentView::sig_setUIRobMicBtn);
  SignalRecorder grabBefore(buttons_, &MicContentView::sig_setUIRobMicBtnBefor);
  SignalRecorder control(buttons_, &MicContentView::sig_setUIControlMicBtn);
  SignalRecorder controlBefore(buttons_, &MicContentView::sig_setUIControlMicBtnBefor);
  SignalRecorder forbid(buttons_, &MicContentView::sig_setUIForbidMicBtn);
  SignalRecorder forbidBefore(buttons_, &MicContentView::sig_setUIForbidMicBtnBefor);
  SignalRecorder mode(buttons_, &MicContentView::sig_changeMode);
  SignalRecorder timeLabel(buttons_, &MicContentView::sig_setUIHideMicTimeLabel);
  SignalRecorder addTime(buttons_, &MicContentView::sig_setUIAddMicTime);

  // The caption has both a tag and characters outside ASCII, so escaping it or converting it
  // through a narrower encoding would make the comparison fail.
  const QString caption = QStringLiteral("<b>下麦</b>");
  emit micSide()->sig_setUIRobMicBtn(QueueMicLeave, caption, false, true);
  emit micSide()->sig_setUIRobMicBtnBefor(true);
  emit micSide()->sig_setUIControlMicBtn(ControlMicHold, QStringLiteral("控麦"), true, false);
  emit micSide()->sig_setUIControlMicBtnBefor(false);
  emit micSide()->sig_setUIForbidMicBtn(ForbidMicForbid, QStringLiteral("禁麦"), false, false);
  emit micSide()->sig_setUIForbidMicBtnBefor(true);
  emit micSide()->sig_changeMode(ChairmanMicMode);
  // This time is 18446744073709551614. If a step on the way narrowed it to an unsigned 32-bit
  // number, 4294967294 would arrive instead.
  emit micSide()->sig_setUIHideMicTimeLabel(true, false, ~quint64(0) - 1);
  emit micSide()->sig_setUIAddMicTime();
  ASSERT_TRUE(grab.waitFor() && grabBefore.waitFor() && control.waitFor() && controlBefore.waitFor() &&
              forbid.waitFor() && forbidBefore.waitFor() && mode.waitFor() && timeLabel.waitFor() && addTime.waitFor());
  EXPECT_EQ(grab.last(), std::make_tuple(QueueMicLeave, caption, false, true));
  EXPECT_EQ(grabBefore.last(), std::make_tuple(true));
  EXPECT_EQ(control.last(), std::make_tuple(ControlMicHold, QStringLiteral("控麦"), true, false));
  EXPECT_EQ(controlBefore.last(), std::make_tuple(false));
  EXPECT_EQ(forbid.last(), std::make_tuple(ForbidMicForbid, QStringLiteral("禁麦"), false, false));
  EXPECT_EQ(forbidBefore.last(), std::make_tuple(true));
  EXPECT_EQ(mode.last(), std::make_tuple(ChairmanMicMode));
  EXPECT_EQ(timeLabel.last(), std::make_tuple(true, false, ~quint64(0) - 1));
  // The waits above prove at least one delivery each. Settling first gives a second, late delivery
  // the chance to arrive, so that the count of exactly one means something.
  rig_.settle();
  for (std::size_t count : {grab.count(), grabBefore.count(), control.count(), controlBefore.count(), forbid.count(),
                            forbidBefore.count(), mode.count(), timeLabel.count(), addTime.count()})
    EXPECT_EQ(count, 1u);
}

TEST_F(MicViewsTest, TheAnchorAndTheSpeakingTimeAreReadWhole) {
  // The first row shows that 0 and 0 count as equal, so without an anchor and without a user id
  // the answer is still true. In the last row the anchor's id is the user's plus 2^40, which
  // leaves the low 32 bits the same, so only a comparison of all 64 bits gives false.
  const struct {
    quint64 anchor;
    quint64 user;
    bool anchorIsMe;
  } cases[] = {
      {0, 0, true}, {kViewRigUser, kViewRigUser, true}, {kViewRigUser + (quint64(1) << 40), kViewRigUser, false}};
  for (const auto& c : cases) {
    setAnchor(c.anchor);
    changeMe([&](SHOW_USER_INFO& me) { me.userId = c.user; });
    EXPECT_EQ(buttons_->checkCurUserIsAnchor(), c.anchorIsMe) << c.anchor;
  }

  emit room()->getShowChannelInfo(20001);
  // The service sends -1 for the time, which the view must hand out as 18446744073709551615, all
  // 64 bits set.
  answerChannelInformation(kRoom, 801, QStringLiteral("stage"), R"(,"ChannelMicTime":-1)");
  quint64 time = 0;
  // The answer arrives some time after the request, so the view is asked again until the value is
  // no longer 0. That works as a sign of arrival only because the expected time is not 0 itself.
  ASSERT_TRUE(waitUntil([&] {
    buttons_->getDefaultMicTimeLen(time);
    return time != 0;
  }));
  EXPECT_EQ(time, ~quint64(0));
}

TEST_F(MicViewsTest, TheQueueIsAnnouncedWithTheManagerFlagFromChiefManagerUp) {
  SignalRecorder announced(queue_, &MicListView::sig_setMiclistDataForUI);
  setAnchor(kAnchor);
  // The first row lies just under the threshold, the second on it and the third above it.
  const struct {
    int level;
    bool manager;
  } cases[] = {{ChannelManagerLevel, false}, {ChiefManagerLevel, true}, {OwnerLevel, true}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The level is set before the queue because the flag goes out with the announcement that the
    // new queue brings about.
    changeMe([&](SHOW_USER_INFO& me) { me.manageLevel = cases[i].level; });
    room()->setMicUserList(queueOf({kCarol, kViewRigUser}));
    ASSERT_TRUE(announced.waitFor(i + 1)) << cases[i].level;
    EXPECT_EQ(idsOf(std::get<0>(announced.last())), (std::vector<quint64>{kCarol, kViewRigUser}));
    EXPECT_EQ(std::get<0>(announced.last()).users.first().calias, QStringLiteral("<i>user %1</i>").arg(kCarol));
    EXPECT_EQ(std::get<1>(announced.last()), kViewRigUser);
    EXPECT_EQ(std::get<2>(announced.last()), cases[i].manager) << cases[i].level;
    EXPECT_EQ(std::get<3>(announced.last()), kAnchor);
  }
}

TEST_F(MicViewsTest, AnnouncingComesBeforeStoringAndLeavingEmptiesTheQueue) {
  // One entry for each announcement: the ids the view had stored at the moment it announced.
  std::vector<std::vector<quint64>> seenDuring;
  QObject listener;
  // The direct connection runs this inside the emission, so it reads the stored queue before the
  // view goes on to replace it. A queued connection would run later and find the new queue already
  // there. The listener is declared after seenDuring and so is destroyed first, which ends the
  // connection before the vector is gone.
  QObject::connect(
      queue_, &MicListView::sig_setMiclistDataForUI, &listener,
      [&] {
        MicUserList stored;
        queue_->getMicUserList(stored);
        seenDuring.push_back(idsOf(stored));
      },
      Qt::DirectConnection);
  SignalRecorder announced(queue_, &MicListView::sig_setMiclistDataForUI);

  room()->setMicUserList(queueOf({kCarol}));
  // Waiting here keeps the two announcements apart, so the second one is certain to find the first
  // queue stored.
  ASSERT_TRUE(announced.waitFor(1));
  room()->setMicUserList(queueOf({kCarol, kCarolTwin}));
  ASSERT_TRUE(announced.waitFor(2));
  MicUserList stored;
  queue_->getMicUserList(stored);
  EXPECT_EQ(idsOf(stored), (std::vector<quint64>{kCarol, kCarolTwin}));

  emit SharedViewSigSender::instance()->sig_exitChannel();
  ASSERT_TRUE(announced.waitFor(3));
  EXPECT_TRUE(std::get<0>(announced.last()).users.isEmpty());
  EXPECT_EQ(std::get<0>(announced.last()).count, 0);
  // The empty queue goes out with 0 for the own id, false for the flag and 0 for the anchor,
  // although the user still has an id of his own.
  EXPECT_EQ(std::get<1>(announced.last()), 0u);
  EXPECT_FALSE(std::get<2>(announced.last()));
  EXPECT_EQ(std::get<3>(announced.last()), 0u);
  // The variable still holds the two users read earlier, so the view has to overwrite what it is
  // given and not add to it.
  queue_->getMicUserList(stored);
  EXPECT_EQ(stored.count, 0);
  EXPECT_TRUE(stored.users.isEmpty());
  // Each announcement sees the queue before it: nothing when Carol's comes, Carol when the pair
  // comes, and the pair on leaving. The empty first entry also needs the shared view to begin the
  // test without a queue.
  EXPECT_EQ(seenDuring, (std::vector<std::vector<quint64>>{{}, {kCarol}, {kCarol, kCarolTwin}}));
}

}  // namespace
