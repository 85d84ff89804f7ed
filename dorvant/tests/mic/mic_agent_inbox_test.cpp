// The microphone agents' inbox: the hub's answers and pushes, emitted on another thread as the
// signalling client's callbacks are, reach the agents' hub in their order, and the pushes kept
// since the state was asked come again once, after them; the views' requests asked meanwhile
// are held until the ask's end, which sends or drops them.
#include "mic/mic_agent_inbox.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>

#include <functional>

namespace {

TEST(MicAgentInbox, PassesTheHubOnInOrderAndReplaysThePushesKeptOnce) {
  testApp();
  RoomMicModeSigSender hub;
  MicAgentInbox inbox(
      hub, [](std::function<void()> request) { request(); }, nullptr);
  QStringList heard;
  RoomMicModeSigSender* agents = inbox.hub();
  QObject::connect(agents, &RoomMicModeSigSender::sig_OnNotifyControlMic,
                   [&](QVariant res, int, QString) { heard << "queue push " + res.toString(); });
  QObject::connect(agents, &RoomMicModeSigSender::sig_OnNotifyAnchorMicStarted,
                   [&](QVariant res, int, QString) { heard << "anchor push " + res.toString(); });
  QObject::connect(agents, &RoomMicModeSigSender::sig_OnGetMicUserList, [&](QVariant res, int cseq, int, QString) {
    heard << QStringLiteral("queue %1 ").arg(cseq) + res.toString();
  });

  QThread callbacks;
  callbacks.start();
  QObject there;
  there.moveToThread(&callbacks);
  const auto fromCallbacks = [&](std::function<void()> emitting) {
    QMetaObject::invokeMethod(&there, emitting, Qt::BlockingQueuedConnection);
  };
  fromCallbacks([&] { emit hub.sig_OnNotifyControlMic(QStringLiteral("before"), 0, QStringLiteral("200")); });
  ASSERT_TRUE(waitUntil([&] { return heard.size() == 1; }));
  inbox.stateAsked(7);
  fromCallbacks([&] {
    emit hub.sig_OnNotifyControlMic(QStringLiteral("grab"), 0, QStringLiteral("200"));
    emit hub.sig_OnGetMicUserList(QStringLiteral("alice"), 7, 0, QStringLiteral("200"));
    emit hub.sig_OnNotifyAnchorMicStarted(QStringLiteral("alice"), 0, QStringLiteral("200"));
  });
  ASSERT_TRUE(waitUntil([&] { return heard.size() == 4; }));
  inbox.endStateAsk(MicAgentInbox::StateEnd::Answered);
  inbox.endStateAsk(MicAgentInbox::StateEnd::Answered);
  EXPECT_EQ(heard, (QStringList{"queue push before", "queue push grab", "queue 7 alice", "anchor push alice",
                                "queue push grab", "anchor push alice"}));
  callbacks.quit();
  callbacks.wait();
}

// Bob grabs the microphone while the room's state is asked: his grab waits for the ask's end,
// after the pushes kept are heard again when an agent was made of the answer, goes out without
// them when the ask is given up, and is dropped with the room. Before and after the ask requests
// go out and pushes pass once, as they come.
TEST(MicAgentInbox, HoldsTheViewsRequestsWhileTheStateIsAsked) {
  testApp();
  const struct {
    MicAgentInbox::StateEnd end;
    QStringList after;  // what the agents hear and the server is sent from the ask's end on
  } rows[] = {
      {MicAgentInbox::StateEnd::Answered, {"push grab", "send grab", "send later", "push later"}},
      {MicAgentInbox::StateEnd::GivenUp, {"send grab", "send later", "push later"}},
      {MicAgentInbox::StateEnd::RoomLeft, {"send later", "push later"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.end));
    RoomMicModeSigSender hub;
    QStringList log;
    MicAgentInbox inbox(
        hub, [&](std::function<void()> request) { request(); }, nullptr);
    QObject::connect(inbox.hub(), &RoomMicModeSigSender::sig_OnNotifyControlMic,
                     [&](QVariant res, int, QString) { log << "push " + res.toString(); });
    const auto push = [&](const char* what) {
      emit hub.sig_OnNotifyControlMic(QString::fromLatin1(what), 0, QStringLiteral("200"));
    };
    const auto grab = [&](const char* what) { inbox.request([&log, what] { log << QStringLiteral("send ") + what; }); };
    grab("before");
    inbox.stateAsked(7);
    push("grab");
    grab("grab");
    EXPECT_EQ(log, (QStringList{"send before", "push grab"})) << "held";
    EXPECT_TRUE(inbox.asksState(7));
    EXPECT_FALSE(inbox.asksState(8));
    log.clear();
    inbox.endStateAsk(row.end);
    EXPECT_FALSE(inbox.asksState(7));
    grab("later");
    push("later");
    inbox.endStateAsk(MicAgentInbox::StateEnd::Answered);  // no ask out: nothing again
    EXPECT_EQ(log, row.after);
  }
}

}  // namespace
