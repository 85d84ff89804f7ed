// The end of a client in a room: an agent driver hosting (camera, tone and preview on) or
// playing the host ends, by its quit command or by the end of its input, and every run ends
// cleanly: exit code 0 and nothing from the sanitizers, although the engine's transport,
// capture, codec and recorder threads were running.
#include "mic_road.h"

namespace {

using namespace mic_road;

constexpr int kRounds = 10;

// A clean end: exit code 0, no sanitizer report.
testing::AssertionResult endsCleanly(DriverProcess& driver, bool byQuit) {
  const int code = driver.end(byQuit);
  const QString errors = driver.errors();
  if (code == 0 && !errors.contains(QLatin1String("Sanitizer"))) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "exit code " << code << (byQuit ? " after quit" : " at the end of input")
                                     << "\n"
                                     << errors.right(4000).toStdString();
}

TEST_F(MicRoad, AClientHostingOrPlayingEndsCleanlyByQuitAndAtTheEndOfItsInput) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    auto alice = driver("alice", {"--cameras", kAliceCamera, "--mics", "vy:mic:tone:440"});
    aliceHosts(*alice);
    auto carol = driver("carol");
    carol->does(QStringLiteral("r-enter %1").arg(kStage));
    ASSERT_TRUE(carol->says(QStringLiteral("room entered %1").arg(kStage))) << carol->unread();
    ASSERT_TRUE(showsAlice(*carol)) << "Carol plays her: " << carol->line().toStdString();
    // Each way of ending meets both the host and the player.
    const bool quits = round % 2 == 0;
    EXPECT_TRUE(endsCleanly(*carol, quits)) << "the player";
    EXPECT_TRUE(endsCleanly(*alice, !quits)) << "the host";
  }
}

}  // namespace
