// The interface's calls into the network client: arguments, order and results, and the NULL
// refusals; players' configuration fetch and what they offer.
#include <gtest/gtest.h>

#include <cstring>

#include "avgate/render/capture_target.h"
#include "engine_fixture.h"
#include "kestrap/stream_format.h"

namespace avgate {
namespace {

using recording_wire::Calls;
using recording_wire::Names;

// Drives the engine's C interface over a recording network client and compares what that client
// was asked, and in which order, with what the caller got back. The fixture's SetUp initialises
// the engine and then clears the record, so a test sees only its own calls. The player tests also
// script the client's configuration answers and connection state, and record the retry pauses
// without waiting them out. What a player offers is read from the flags argument, which goes in as
// the outputs wanted and comes back as those available.
TEST_F(EngineTest, ConnectionAndRoomCallsPassTheirArgumentsInOrder) {
  recording_wire::SetOpenRoomResult(-1);
  EXPECT_EQ(Vy_serverConnect(42, "127.0.0.1", 9000), 0);
  EXPECT_EQ(Vy_enterRoom(77, 0), 0) << "refused rooms still answer 0";
  EXPECT_EQ(Vy_leaveRoom(77), 0) << "a failed leave still answers 0";
  EXPECT_EQ(Vy_groupChatAction(2, 42), 5) << "the network client's result passes";
  EXPECT_EQ(Vy_isConnected(), 1);
  EXPECT_EQ(Vy_AccompanyPipeStart(), 0);
  EXPECT_EQ(Vy_serverReConnect(), 0);
  EXPECT_EQ(Vy_serverClose(), 0);
  EXPECT_EQ(Vy_destroy(), 0);

  auto calls = Calls();
  // Nine calls were made but eight are expected here: Vy_AccompanyPipeStart answers 0 without
  // reaching the network client.
  std::vector<std::string> expected = {"connect",     "openRoom",  "closeRoom", "groupChat",
                                       "isConnected", "reconnect", "close",     "release"};
  EXPECT_EQ(Names(), expected);
  // An assertion that ends the test, because the checks below index the first four entries.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0].data, "127.0.0.1");
  // The address is recorded as data and the numbers as args, with the user id last although the
  // caller passes it first.
  EXPECT_EQ(calls[0].args, (std::vector<long long>{9000, 1, 42}));
  EXPECT_EQ(calls[1].args, (std::vector<long long>{77, 0}));
  EXPECT_EQ(calls[2].args, (std::vector<long long>{77}));
  EXPECT_EQ(calls[3].args, (std::vector<long long>{2, 42}));
}

// A plain TEST, because the fixture would already have called Vy_init and then wiped the record of
// the "new" call examined here.
TEST(EngineInit, SucceedsWhateverTheNetworkClientSays) {
  ::setenv("VY_LOG_DIR", "/tmp/vy_engine_test_logs", 1);
  recording_wire::SetNewResult(-1);
  int context = 0;
  EXPECT_EQ(Vy_init(32, nullptr, &context), 0);
  auto calls = recording_wire::Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "new");
  // The context pointer is recorded as an integer, so equality shows that the caller's own pointer
  // was handed on unchanged.
  EXPECT_EQ(calls[0].args, (std::vector<long long>{1, reinterpret_cast<long long>(&context)}));
}

TEST_F(EngineTest, NullHandlesAreRefusedWithoutReachingAnything) {
  // All the calls run while this table is built, so the check for an empty record after the loop
  // covers every one of them. A new function taking a handle belongs here with its refusal value
  // of -1.
  const std::vector<std::pair<const char*, int>> results = {
      {"playerDestroy", Vy_playerDestroy(nullptr)},
      {"playerStart", Vy_playerStart(nullptr)},
      {"playerStop", Vy_playerStop(nullptr)},
      {"playerStartAudio", Vy_playerStartAudio(nullptr)},
      {"playerStopAudio", Vy_playerStopAudio(nullptr)},
      {"playerStartVideo", Vy_playerStartVideo(nullptr)},
      {"playerStopVideo", Vy_playerStopVideo(nullptr)},
      {"playerStartMp3", Vy_playerStartMp3(nullptr, "a.mp3")},
      {"playerStopMp3", Vy_playerStopMp3(nullptr)},
      {"playerStartMp4", Vy_playerStartMp4(nullptr, "a.mp4")},
      {"playerStopMp4", Vy_playerStopMp4(nullptr)},
      {"playerDump", Vy_playerDump(nullptr)},
      {"playerReport", Vy_playerReport(nullptr, "r")},
      {"playerSetConnectMic", Vy_playerSetConnectMic(nullptr)},
      {"playerSetVolume", Vy_playerSetVolume(nullptr, 50)},
      {"playerGetVolume", Vy_playerGetVolume(nullptr)},
      {"hosterSetVolume", Vy_hosterSetVolume(nullptr, 50)},
      {"hosterGetVolume", Vy_hosterGetVolume(nullptr)},
      {"hostStart", Vy_hostStart(nullptr)},
      {"hostStop", Vy_hostStop(nullptr)},
      {"hostStartAudio", Vy_hostStartAudio(nullptr)},
      {"hostStopAudio", Vy_hostStopAudio(nullptr)},
      {"hostStartVideo", Vy_hostStartVideo(nullptr)},
      {"hostStopVideo", Vy_hostStopVideo(nullptr)},
      {"hostStartPreview", Vy_hostStartPreview(nullptr)},
      {"hostStopPreview", Vy_hostStopPreview(nullptr)},
      {"hostSetConnectMic", Vy_hostSetConnectMic(nullptr, 1)},
      {"hostDestroy mode 1", Vy_hostDestroy(nullptr, 1)},
      {"groupChatDestroy", Vy_groupChatDestroy(nullptr)},
      {"groupChatCreateSpeaker", Vy_groupChatCreateSpeaker(nullptr, kMic)},
      {"groupChatDestroySpeaker", Vy_groupChatDestroySpeaker(nullptr)},
      {"groupChatEnterRoom", Vy_groupChatEnterRoom(nullptr)},
      {"groupChatLeaveRoom", Vy_groupChatLeaveRoom(nullptr)},
      {"groupChatStartSpeaker", Vy_groupChatStartSpeaker(nullptr)},
      {"groupChatStopSpeaker", Vy_groupChatStopSpeaker(nullptr)},
      {"groupChatForbidAllowSomebody", Vy_groupChatForbidAllowSomebody(nullptr, 0, 5)},
  };
  for (const auto& [name, result] : results) EXPECT_EQ(result, -1) << name;
  EXPECT_TRUE(Calls().empty());

  // Any other mode stops the upload first, even without a host.
  EXPECT_EQ(Vy_hostDestroy(nullptr, 0), -1);
  // The full list is compared, so it also proves that the table's mode 1 call did not send
  // stopAction.
  EXPECT_EQ(Names(), std::vector<std::string>{"stopAction"});
}

// No configuration is scripted, so each request fails and is followed by a 1000 ms pause, the
// fourth included: four requests, four pauses. The fixture's hook only records them, otherwise
// creating this player would take four seconds.
TEST_F(EngineTest, PlayerWithoutServerConfigurationFallsBackAfterFourRequests) {
  int flags = 3;
  Vy_Player* player = Vy_playerCreate(9, &flags, nullptr, nullptr, nullptr, "speaker");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Count("getConfig"), 4u);
  EXPECT_EQ(sleeps(), (std::vector<int>{1000, 1000, 1000, 1000}));
  EXPECT_EQ(flags, 3) << "the built-in configuration has audio and video";
  EXPECT_EQ(Vy_playerDump(player), 0);
  EXPECT_EQ(Vy_playerDestroy(player), 0);
}

// A configuration can only come over a connection: without one the player takes the built-in
// configuration at once, and a connection closed during a pause ends the asking.
TEST_F(EngineTest, PlayerAsksForTheConfigurationOnlyWhileConnected) {
  std::vector<int> slept;
  // Replaces the hook SetUp installed, so the pauses land in the local list and sleeps() stays
  // empty. Dropping the connection inside the pause puts the loss exactly between two requests.
  SetConfigRetrySleep([&slept](int ms) {
    slept.push_back(ms);
    recording_wire::SetConnected(false);
  });
  // Starting disconnected gives no request and no pause. Starting connected gives one request and
  // one pause, during which the connection goes, so no second request follows.
  for (const bool connectedFirst : {false, true}) {
    SCOPED_TRACE(connectedFirst);
    recording_wire::Reset();
    // Set after Reset and on each pass, since the connected pass leaves the client disconnected.
    recording_wire::SetConnected(connectedFirst);
    slept.clear();
    int flags = 3;
    Vy_Player* player = Vy_playerCreate(9, &flags, nullptr, nullptr, nullptr, "speaker");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Count("getConfig"), connectedFirst ? 1u : 0u);
    EXPECT_EQ(slept, connectedFirst ? std::vector<int>{1000} : std::vector<int>{});
    EXPECT_EQ(flags, 3) << "the built-in configuration has audio and video";
    EXPECT_EQ(Vy_playerDestroy(player), 0);
  }
}

TEST_F(EngineTest, PlayerTakesTheServersConfigurationAndOffersWhatTheStreamHas) {
  kestrap::StreamConfig audio_only;
  audio_only.version = 1;
  audio_only.streamFlags = kestrap::kHasAudio;
  audio_only.aSampleRate = 48000;
  audio_only.aChannels = 2;
  audio_only.aBitRate = 64000;
  auto head = kestrap::writeStreamConfigHead(audio_only);
  // The 1 makes the first request go unanswered and the second succeed, which is why two requests
  // and a single pause are expected below.
  recording_wire::SetConfig(1, std::string(head.begin(), head.end()));

  // Bit 1 asks for audio and bit 2 for video. Asking for 3 from a stream that has only audio
  // brings back 1.
  int flags = 3;
  Vy_Player* player = Vy_playerCreate(9, &flags, nullptr, nullptr, nullptr, "speaker");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Count("getConfig"), 2u);
  EXPECT_EQ(sleeps(), std::vector<int>{1000});
  EXPECT_EQ(flags, 1) << "a stream without video offers audio only";

  // Starting opens the stream for this user, then its audio; stopping closes them again.
  EXPECT_EQ(Vy_playerStart(player), 0);
  EXPECT_EQ(Vy_hosterSetVolume(player, 40), 0);
  EXPECT_EQ(Vy_playerGetVolume(player), 40) << "the host's name for the volume reaches the same output";
  Vy_playerStop(player);
  EXPECT_EQ(Vy_playerDestroy(player), 0);
  // Each name must appear with exactly the user id 9 as its argument. This checks presence, not
  // order.
  for (const char* name : {"openStream", "openAudioStream", "closeStream"}) {
    bool seen = false;
    for (const WireCall& c : Calls()) seen |= c.name == name && c.args == std::vector<long long>{9};
    EXPECT_TRUE(seen) << name;
  }
  EXPECT_EQ(Count("openVideoStream"), 0u);
}

// The stream's configuration offers both kinds, so here the request is what limits the player: 1
// stays 1 and 2 stays 2, and starting the output that was not asked for answers -1.
TEST_F(EngineTest, PlayersGetOnlyTheOutputsAskedFor) {
  recording_wire::SetConfig(0, std::string(16, '\0'));  // length 16: the codec library's defaults
  int flags = 1;
  Vy_Player* player = Vy_playerCreate(3, &flags, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(flags, 1);
  EXPECT_EQ(Vy_playerStartVideo(player), -1);
  EXPECT_EQ(Vy_playerDestroy(player), 0);

  // Declared before the player that draws into it, and the player is destroyed before it goes out
  // of scope.
  CaptureTarget window;
  flags = 2;
  player = Vy_playerCreate(3, &flags, window.target(), nullptr, nullptr, "unused");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(flags, 2);
  // Setting and getting differ without an audio output: the set is accepted and has no effect,
  // while the get answers -1, which cannot be mistaken for a volume.
  EXPECT_EQ(Vy_playerSetVolume(player, 40), 0) << "nothing to set, still 0";
  EXPECT_EQ(Vy_playerGetVolume(player), -1) << "no audio output";
  EXPECT_EQ(Vy_playerStartAudio(player), -1);
  EXPECT_EQ(Vy_playerDestroy(player), 0);
}

}  // namespace
}  // namespace avgate
