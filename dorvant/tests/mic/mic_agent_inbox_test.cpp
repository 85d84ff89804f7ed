// The microphone agents' inbox: the hub's answers and pushes, emitted on another thread as the
// signalling client's callbacks are, reach the agents' hub in their order, and the pushes kept
// since the state was asked come again once, after them.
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
  MicAgentInbox inbox(hub, nullptr);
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
  inbox.keepPushes();
  fromCallbacks([&] {
    emit hub.sig_OnNotifyControlMic(QStringLiteral("grab"), 0, QStringLiteral("200"));
    emit hub.sig_OnGetMicUserList(QStringLiteral("alice"), 7, 0, QStringLiteral("200"));
    emit hub.sig_OnNotifyAnchorMicStarted(QStringLiteral("alice"), 0, QStringLiteral("200"));
  });
  ASSERT_TRUE(waitUntil([&] { return heard.size() == 4; }));
  inbox.replayKept();
  inbox.replayKept();
  EXPECT_EQ(heard, (QStringList{"queue push before", "queue push grab", "queue 7 alice", "anchor push alice",
                                "queue push grab", "anchor push alice"}));
  callbacks.quit();
  callbacks.wait();
}

}  // namespace
