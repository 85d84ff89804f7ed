// The shared hub and the hall program's commands.
#include "dorvant/agents/process_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"
#include "poolrix/hall_msg_process_view.h"
#include "poolrix/shared_view_fun.h"
#include "poolrix/shared_view_sig_sender.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// The thread matters to the tests below: they emit and count from the test's own thread and expect
// the hub to live there too.
TEST(SharedViewSigSender, IsOneObjectOnTheCreatingThread) {
  SharedViewSigSender* first = SharedViewSigSender::instance();
  EXPECT_EQ(SharedViewSigSender::instance(), first);
  EXPECT_EQ(first->thread(), QThread::currentThread());
}

// One row of the table below. The channel is compared only when exactly one sig_openChannel came,
// so it stays 0 in the rows that expect another signal or none.
struct HallCase {
  const char* text;
  const char* signal;  // the one hub signal expected, or null for none
  quint64 channel;
};

// Plain commands must match in full, so another case or a trailing space gives nothing. A text
// with "openchannelid:" in it always opens, and a number that cannot be read gives channel 0:
// 4294967295 is the largest accepted, 4294967296 no longer fits 32 bits, and "12a" is no number.
// "openchannelid:getskin77" opens 77 and must not raise sig_getSkin as well.
TEST(HallCommands, EachTextGivesItsOneSignal) {
  const HallCase cases[] = {
      {"getskin", "sig_getSkin", 0},
      {"GETSKIN", nullptr, 0},
      {"getskin ", nullptr, 0},
      {"openchannelid:123456", "sig_openChannel", 123456},
      {"openchannelid:4294967295", "sig_openChannel", 4294967295ull},
      {"openchannelid:4294967296", "sig_openChannel", 0},
      {"openchannelid:12a", "sig_openChannel", 0},
      {"xopenchannelid:77", "sig_openChannel", 0},
      {"openchannelid:getskin77", "sig_openChannel", 77},
      {"OpenCurShow", "sig_openCurShow", 0},
      {"CloseCurShow", "sig_closeCurShow", 0},
      {"hideCurShow", "sig_hideCurShow", 0},
      {"hidecurshow", nullptr, 0},
      {"", nullptr, 0},
  };
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  for (const HallCase& c : cases) {
    // New spies for each row, so every count starts at zero. All five are watched, which also
    // catches a text that raises a second signal beside the expected one.
    QSignalSpy skin(hub, &SharedViewSigSender::sig_getSkin);
    QSignalSpy open(hub, &SharedViewSigSender::sig_openChannel);
    QSignalSpy openShow(hub, &SharedViewSigSender::sig_openCurShow);
    QSignalSpy closeShow(hub, &SharedViewSigSender::sig_closeCurShow);
    QSignalSpy hideShow(hub, &SharedViewSigSender::sig_hideCurShow);
    // Called directly, without the process agent in between; the counts are read right after it,
    // so the signals must be emitted before dispatch() returns.
    HallMsgProcessView::dispatch(QString::fromUtf8(c.text));
    const QString expected = c.signal ? QString::fromLatin1(c.signal) : QString();
    EXPECT_EQ(skin.count(), expected == "sig_getSkin" ? 1 : 0) << c.text;
    EXPECT_EQ(open.count(), expected == "sig_openChannel" ? 1 : 0) << c.text;
    EXPECT_EQ(openShow.count(), expected == "sig_openCurShow" ? 1 : 0) << c.text;
    EXPECT_EQ(closeShow.count(), expected == "sig_closeCurShow" ? 1 : 0) << c.text;
    EXPECT_EQ(hideShow.count(), expected == "sig_hideCurShow" ? 1 : 0) << c.text;
    if (open.count() == 1) {
      EXPECT_EQ(open.at(0).at(0).value<quint64>(), c.channel) << c.text;
    }
  }
}

TEST(HallCommands, ArriveFromTheProcessAgentOnce) {
  VyClient::instance()->initConnect();
  // The result is dropped: the call is here so that the view exists before the agent's signal is
  // emitted, as nothing emitted earlier would reach it.
  HallMsgProcessView::instance();
  QSignalSpy open(SharedViewSigSender::instance(), &SharedViewSigSender::sig_openChannel);
  emit VyClient::instance()->getProcessAgent()->sig_dataFromHall(QStringLiteral("openchannelid:80001"));
  // The count is looked at first because wait() waits for a further emission: with the signal
  // already in, it would sit out the ten seconds and fail.
  ASSERT_TRUE(open.count() == 1 || open.wait(10000));
  EXPECT_EQ(open.count(), 1);
  EXPECT_EQ(open.at(0).at(0).value<quint64>(), 80001u);
}

// The counts are read with no wait, so the forwarding has to happen within each emit. Asking for
// exactly one also catches a forwarding connected twice, for instance by a repeated initConnect()
// in the same process.
TEST(SharedViewSigSender, ForwardsTheRoomAgentsFourSignalsOnce) {
  // The test main fails on any connect warning.
  VyClient::instance()->initConnect();
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  RoomAgent* rooms = VyClient::instance()->getRoomAgent();
  QSignalSpy noble(hub, &SharedViewSigSender::sig_nobleCome);
  QSignalSpy pictures(hub, &SharedViewSigSender::sig_updateVideoBackPics);
  QSignalSpy hall(hub, &SharedViewSigSender::sig_closeShowOpenHall);
  QSignalSpy tip(hub, &SharedViewSigSender::sig_tipContent);
  emit rooms->sig_nobleCome(3, "Nick");
  emit rooms->sig_updateVideoBackPics(QVariant(7));
  emit rooms->sig_closeShowOpenHall();
  emit rooms->sig_tipContent("tip");
  ASSERT_EQ(noble.count(), 1);
  EXPECT_EQ(noble.at(0).at(1).toString(), "Nick");
  EXPECT_EQ(pictures.count(), 1);
  EXPECT_EQ(hall.count(), 1);
  ASSERT_EQ(tip.count(), 1);
  EXPECT_EQ(tip.at(0).at(0).toString(), "tip");
}

TEST(SharedViewFun, RoomActionsGoToTheRoomAgent) {
  VyClient::instance()->initConnect();
  RoomAgent* rooms = VyClient::instance()->getRoomAgent();
  QList<SetChannelBlackListRequest> blackLists;
  QList<QVariantList> kicks;
  // Declared after the two lists, so it is destroyed before them and takes the connections along;
  // the lambdas, which hold the lists by reference, cannot run once the lists are gone.
  QObject context;
  // Plays the receiver of the agent's request. The signal returns a value, so the connection is
  // direct: the lambda answers in the caller's thread and the list is filled when the call below
  // returns.
  QObject::connect(
      rooms, &RoomAgent::setChannelBlackList, &context,
      [&](SetChannelBlackListRequest request) {
        blackLists << request;
        return true;
      },
      Qt::DirectConnection);
  QObject::connect(
      rooms, &RoomAgent::setKickChannelUser, &context,
      [&](qint64 user, int duration, QString reason) {
        kicks << QVariantList{user, duration, reason};
        return true;
      },
      Qt::DirectConnection);
  // The id is 2^32 + 1, which would arrive as 1 if it were cut to 32 bits on the way. The set_opt
  // of 1 expected below is not passed here: addUserToBlackList() has to fill it in.
  SharedViewFun::instance()->addUserToBlackList(4294967297ull, "bob", "spam");
  SharedViewFun::instance()->setKickChannelUser(42, 30, "rude");
  ASSERT_EQ(blackLists.size(), 1);
  EXPECT_EQ(blackLists.at(0).hacker_u, 4294967297ull);
  EXPECT_EQ(blackLists.at(0).hacker_calias, "bob");
  EXPECT_EQ(blackLists.at(0).set_opt, 1u);
  EXPECT_EQ(blackLists.at(0).why, "spam");
  ASSERT_EQ(kicks.size(), 1);
  EXPECT_EQ(kicks.at(0), (QVariantList{qint64(42), 30, QString("rude")}));
}

}  // namespace
