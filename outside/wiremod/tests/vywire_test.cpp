// The Vywire_* functions of the process's client, over the in-process hub and over the relay.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "callback_recorder.h"
#include "media/media_relay.h"
#include "media_backends.h"
#include "wiremod/vywire.h"

namespace wiremod_test {
namespace {

constexpr int kSelf = 1001;
constexpr int kHost = 7;
constexpr int kOther = 8;

// Only the addresses count. Each registration gets a different one, so a recorded call back shows
// which registration it came through.
int kEventContext;
int kStreamContext;
int kGroupContext;

enum class Backend { kHub, kRelay };

// Each TEST_P body runs once per backend. relay_ stays null over the hub, and tests use that to
// skip checks of the relay's counters.
class VywireTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // The backend has to exist before the client connects, as it supplies the port and, for the
    // hub, installs what the client connects to.
    backend_ = GetParam() == Backend::kHub ? MakeHubBackend(kSelf) : MakeRelayBackend(kSelf, &relay_);
    ASSERT_EQ(Vywire_new(CallbackRecorder::OnData, CallbackRecorder::OnLog, CallbackRecorder::OnEvent, &kEventContext),
              0);
    ASSERT_EQ(Vywire_connect("127.0.0.1", backend_->port(), 1, kSelf), 0);
  }
  // Runs before backend_ is destroyed. A test may have released the client already; the second
  // release then returns -1, which is ignored here.
  void TearDown() override { Vywire_release(); }

  CallbackRecorder& recorder() { return CallbackRecorder::Instance(); }
  // The packets the stream context got, in order.
  std::vector<std::pair<int, std::string>> StreamPackets(void* context = &kStreamContext) {
    return StreamPackets(recorder().data(), context);
  }
  // Works on a list already in hand, such as the one a WaitForData predicate is given. Packets of
  // other contexts are left out and the order is kept.
  static std::vector<std::pair<int, std::string>> StreamPackets(const std::vector<DataPacket>& data,
                                                                void* context = &kStreamContext) {
    std::vector<std::pair<int, std::string>> packets;
    for (const DataPacket& p : data) {
      if (p.context == context) packets.emplace_back(p.type, p.packet);
    }
    return packets;
  }

  std::unique_ptr<MediaBackend> backend_;
  devserver::MediaRelay* relay_ = nullptr;  // the relay backend's relay
};

TEST_P(VywireTest, ConnectsClosesAndReconnectsWithoutAnEvent) {
  EXPECT_EQ(Vywire_isConnected(), 1);
  EXPECT_EQ(Vywire_close(), 0);
  EXPECT_EQ(Vywire_isConnected(), 0);
  EXPECT_EQ(Vywire_openRoom(5, 0), -1) << "no connection";
  // Takes no address: the client goes back to the one it was last connected to. Closing,
  // reconnecting and releasing on request are no loss, so no event may be recorded by the end.
  EXPECT_EQ(Vywire_reconnect(), 0);
  EXPECT_EQ(Vywire_isConnected(), 1);
  EXPECT_EQ(Vywire_openRoom(5, 0), 0);
  EXPECT_EQ(Vywire_closeRoom(5), 0);
  EXPECT_EQ(Vywire_release(), 0);
  EXPECT_EQ(Vywire_isConnected(), 0);
  EXPECT_TRUE(recorder().events().empty());
}

TEST_P(VywireTest, HostPacketsReachTheStreamContextForTheOpenPartsOnly) {
  backend_->Publish(kHost, "config of 7");
  char config[VYWIRE_CONFIG_MAX];
  ASSERT_EQ(Vywire_getConfig(kHost, config), 11);
  // The string is built from the returned length, 11, and does not count on a terminating zero.
  EXPECT_EQ(std::string(config, 11), "config of 7");

  ASSERT_EQ(Vywire_openStream(kHost, &kStreamContext), 0);
  ASSERT_EQ(Vywire_openAudioStream(kHost), 0);
  backend_->Send(kHost, VYWIRE_CHANNEL_AUDIO, "a1");
  backend_->Send(kHost, VYWIRE_CHANNEL_VIDEO_KEY, "k1");  // video is not open yet
  // Over the relay the host and this client have separate connections. Without this, "k1" could
  // reach the relay after the video part is opened and be delivered.
  backend_->Settle(kHost);
  ASSERT_EQ(Vywire_openVideoStream(kHost), 0);
  backend_->Send(kHost, VYWIRE_CHANNEL_VIDEO_KEY, "k2");
  backend_->Send(kHost, VYWIRE_CHANNEL_VIDEO, "v2");
  // "a1" has to be delivered before audio is closed, or the close could overtake it.
  ASSERT_TRUE(recorder().WaitForData(3));
  ASSERT_EQ(Vywire_closeAudioStream(kHost), 0);
  backend_->Send(kHost, VYWIRE_CHANNEL_AUDIO, "a3");
  // The same order for "a3": the relay must have read it while audio is still closed.
  backend_->Settle(kHost);
  ASSERT_EQ(Vywire_closeVideoStream(kHost), 0);
  ASSERT_EQ(Vywire_openAudioStream(kHost), 0);
  backend_->Send(kHost, VYWIRE_CHANNEL_VIDEO, "v4");
  // Sent after "v4" by the same user, so its arrival as the fourth packet shows that "v4" was
  // passed over and is not just late.
  backend_->Send(kHost, VYWIRE_CHANNEL_AUDIO, "a4");
  ASSERT_TRUE(recorder().WaitForData(4));

  const std::vector<std::pair<int, std::string>> expected = {{0, "a1"}, {1, "k2"}, {2, "v2"}, {0, "a4"}};
  EXPECT_EQ(StreamPackets(), expected);
}

TEST_P(VywireTest, ConfigurationIsKeptUntilStop) {
  char config[VYWIRE_CONFIG_MAX];
  EXPECT_LT(Vywire_getConfig(kHost, config), 0) << "nobody publishes yet";
  backend_->Publish(kHost, std::string(180, 'c'));
  EXPECT_EQ(Vywire_getConfig(kHost, config), 180);
  backend_->Unpublish(kHost);
  EXPECT_LT(Vywire_getConfig(kHost, config), 0);
  // A null buffer is refused with -1.
  EXPECT_EQ(Vywire_getConfig(kHost, nullptr), -1);
}

TEST_P(VywireTest, OwnUploadsGoOutOnTheirChannels) {
  ASSERT_EQ(Vywire_registerConfig(VYWIRE_CONFIG_HOST, "mine", 4), 0);
  ASSERT_EQ(Vywire_startAction(), 0);
  // One packet for each channel. The 70000 bytes of the second do not fit a 16-bit length, so a
  // size cut down to that range would show.
  const std::vector<wiremod::HubUpload> sent = {{0, "audio"}, {1, std::string(70000, 'k')}, {2, "delta"}};
  for (const auto& upload : sent) {
    EXPECT_EQ(Vywire_uploadAVdata(upload.channel, upload.data.data(), static_cast<int>(upload.data.size())), 0);
  }
  const auto got = backend_->WaitForUploads(3);
  ASSERT_EQ(got.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i].channel, sent[i].channel);
    EXPECT_EQ(got[i].data, sent[i].data);
  }
  if (relay_) {
    const devserver::MediaCounters counted = relay_->Counters(kSelf);
    // Channels 1 and 2 both count as video, and only channel 1 as a key picture.
    EXPECT_EQ(counted.video_packets_in, 2u);
    EXPECT_EQ(counted.key_pictures_in, 1u);
  }
  EXPECT_EQ(Vywire_stopAction(), 0);
  // One byte over the limit is refused.
  EXPECT_EQ(Vywire_registerConfig(VYWIRE_CONFIG_HOST, "x", VYWIRE_CONFIG_MAX + 1), -1);
}

TEST_P(VywireTest, UploadsFromTwoThreadsArriveWholeAndInTheirOrder) {
  ASSERT_EQ(Vywire_registerConfig(VYWIRE_CONFIG_HOST, "mine", 4), 0);
  ASSERT_EQ(Vywire_startAction(), 0);
  constexpr int kEach = 200;
  auto encoder = [](char thread) {
    for (int i = 0; i < kEach; ++i) {
      // The thread's letter, a running number and 1000 more letters: bytes of two packets mixed
      // together, or a lost or swapped packet, break the comparison below.
      const std::string packet = std::string(1, thread) + std::to_string(i) + std::string(1000, thread);
      Vywire_uploadAVdata(thread == 'a' ? 0 : 1, packet.data(), static_cast<int>(packet.size()));
    }
  };
  std::thread audio(encoder, 'a');
  std::thread video(encoder, 'v');
  audio.join();
  video.join();
  const auto got = backend_->WaitForUploads(2 * kEach);
  ASSERT_EQ(got.size(), 2u * kEach);
  // The next number expected on each channel. The threads may interleave in any way, so order is
  // checked per channel: after a0, a1 and v0 this holds 2 and 1.
  int next[2] = {0, 0};
  for (const wiremod::HubUpload& upload : got) {
    const char thread = upload.channel == 0 ? 'a' : 'v';
    int& expected = next[upload.channel];
    ASSERT_EQ(upload.data, std::string(1, thread) + std::to_string(expected) + std::string(1000, thread));
    ++expected;
  }
}

TEST_P(VywireTest, GroupDataOfEveryTypeReachesTheGroupReceiverUntilUnregistered) {
  ASSERT_EQ(Vywire_openRoom(5, 0), 0);
  ASSERT_EQ(Vywire_setGroupCallback(CallbackRecorder::OnGroup, &kGroupContext), 0);
  // Both users have to be in room 5 for the group data to pass between them.
  backend_->JoinRoom(kOther, 5);
  backend_->Talk(kOther, 1, "");
  backend_->Talk(kOther, 0, "pcm");
  backend_->Talk(kOther, 2, "");
  backend_->Talk(kOther, 3, "");
  ASSERT_TRUE(recorder().WaitForGroup(4));
  const auto group = recorder().group();
  // The audio is sent second, between the talk actions, to show that both kinds keep one common
  // order. That is why its data is looked up at index 1 below.
  const std::vector<int> types = {1, 0, 2, 3};
  for (size_t i = 0; i < types.size(); ++i) {
    EXPECT_EQ(group[i].type, types[i]);
    EXPECT_EQ(group[i].user, kOther);
    EXPECT_EQ(group[i].context, &kGroupContext);
  }
  EXPECT_EQ(group[1].data, "pcm");

  ASSERT_EQ(Vywire_setGroupCallback(nullptr, nullptr), 0);
  backend_->Talk(kOther, 0, "unheard");
  // First half of a flush: the relay has now read "unheard". The round trip after it makes sure
  // the client has handled it while no receiver is set; otherwise it could arrive after the
  // receiver is back.
  backend_->Settle(kOther);
  ASSERT_EQ(Vywire_closeRoom(999), 0);  // a round trip: what came before it has been handed over
  ASSERT_EQ(Vywire_setGroupCallback(CallbackRecorder::OnGroup, &kGroupContext), 0);
  backend_->Talk(kOther, 0, "heard");
  // Four from before and "heard" make five. If "unheard" had been recorded, the last entry or the
  // size would differ.
  ASSERT_TRUE(recorder().WaitForGroup(5));
  EXPECT_EQ(recorder().group().back().data, "heard");
  EXPECT_EQ(recorder().group().size(), 5u);

  // The other direction: an action of the process's client, seen by the backend.
  ASSERT_EQ(Vywire_groupChat(1, kSelf), 0);
  EXPECT_TRUE(backend_->SawGroupAction(1, kSelf));
}

TEST_P(VywireTest, ClosedStreamIsNeverCalledBackAfterCloseReturnsWhilePacketsFlood) {
  // Publishing both users before the thread starts means their relay clients exist already, so
  // neither of the two sending threads adds one to the backend's map.
  backend_->Publish(kHost, "host");
  backend_->Publish(kOther, "marker");
  ASSERT_EQ(Vywire_openStream(kOther, &kGroupContext), 0);
  ASSERT_EQ(Vywire_openAudioStream(kOther), 0);
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    while (flooding) backend_->Send(kHost, VYWIRE_CHANNEL_AUDIO, "flood");
  });
  for (int round = 0; round < 10; ++round) {
    // The recorder keeps the packets of earlier rounds, so each round looks for growth and not for
    // a fixed count.
    const size_t before = StreamPackets().size();
    ASSERT_EQ(Vywire_openStream(kHost, &kStreamContext), 0);
    ASSERT_EQ(Vywire_openAudioStream(kHost), 0);
    ASSERT_TRUE(recorder().WaitForData(
        [&](const std::vector<DataPacket>& data) { return StreamPackets(data).size() > before; }));
    ASSERT_EQ(Vywire_closeStream(kHost), 0);
    // Taken right after the close has returned. Any growth from here on is a call back that came
    // too late.
    const size_t after_close = StreamPackets().size();
    // The round number keeps the marker of an earlier round from satisfying the wait.
    const std::string marker = "marker " + std::to_string(round);
    backend_->Send(kOther, VYWIRE_CHANNEL_AUDIO, marker);
    ASSERT_TRUE(recorder().WaitForData([&](const std::vector<DataPacket>& data) {
      // back() needs a list that is not empty, which the wait for a flood packet above has
      // ensured. The marker travels to the same client after the close, so a late flood packet has
      // had its chance to show by the time it arrives.
      return data.back().context == &kGroupContext && data.back().packet == marker;
    }));
    EXPECT_EQ(StreamPackets().size(), after_close) << "a call back after closeStream returned";
  }
  flooding = false;
  // The thread uses flooding and backend_ by reference, so it has to end before either goes away.
  flood.join();
}

TEST_P(VywireTest, LostConnectionRaisesTheEventOnce) {
  backend_->BreakConnection(kSelf);
  ASSERT_TRUE(recorder().WaitForEvents(1));
  EXPECT_EQ(Vywire_isConnected(), 0);
  EXPECT_EQ(Vywire_openRoom(5, 0), -1);
  EXPECT_EQ(Vywire_uploadAVdata(0, "x", 1), -1);
  // The loss does not close the connection for the caller: close still succeeds once, and
  // reconnect works after it.
  EXPECT_EQ(Vywire_close(), 0) << "a broken connection is closed";
  ASSERT_EQ(Vywire_reconnect(), 0);
  EXPECT_EQ(Vywire_close(), 0);
  const auto events = recorder().events();
  // One event for the loss, and none for the close on request that followed the reconnect.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(static_cast<void*>(&kEventContext), int{VYWIRE_EVENT_CONNECTION_LOST}));
}

TEST_P(VywireTest, MalformedPacketsAreDeliveredUnchanged) {
  backend_->Publish(kHost, "host");
  ASSERT_EQ(Vywire_openStream(kHost, &kStreamContext), 0);
  ASSERT_EQ(Vywire_openVideoStream(kHost), 0);
  const std::string sent = "kosp and a broken frame header";
  // Has to come before Send, as it switches the fault on. The result depends on the backend: every
  // byte inverted over the hub, the first 15 of the 30 bytes over the relay.
  const std::string expected = backend_->Mangle(sent);
  backend_->Send(kHost, VYWIRE_CHANNEL_VIDEO, sent);
  ASSERT_TRUE(recorder().WaitForData(1));
  EXPECT_EQ(StreamPackets().front().second, expected);
}

TEST_P(VywireTest, RefusedRoomFails) {
  backend_->RefuseRoom(6);
  EXPECT_EQ(Vywire_openRoom(6, 0), -1);
  // The refusal holds for the one room and leaves the connection usable.
  EXPECT_EQ(Vywire_openRoom(5, 0), 0);
}

// The lambda names the runs, so a failure reads as Backends/VywireTest.RefusedRoomFails/Relay and
// not as a bare index.
INSTANTIATE_TEST_SUITE_P(Backends, VywireTest, ::testing::Values(Backend::kHub, Backend::kRelay),
                         [](const auto& param_info) { return param_info.param == Backend::kHub ? "Hub" : "Relay"; });

TEST(VywireHub, LosesAndHoldsBackPacketsOnRequest) {
  auto hub = wiremod::Hub::Install();
  ASSERT_EQ(Vywire_new(CallbackRecorder::OnData, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(Vywire_connect("127.0.0.1", 1, 1, kSelf), 0);
  hub->Publish(kHost, "host");
  ASSERT_EQ(Vywire_openStream(kHost, &kStreamContext), 0);
  ASSERT_EQ(Vywire_openAudioStream(kHost), 0);
  hub->SetDropPercent(50);
  hub->SetDelay(std::chrono::milliseconds(30));
  // At 50 percent the hub drops every second packet, beginning with the first: 0, 2, 4, 6 and 8
  // are lost and the odd ones stay.
  for (int i = 0; i < 10; ++i) hub->Send(kHost, VYWIRE_CHANNEL_AUDIO, std::to_string(i));
  // Dropping ends here so that "last" is sure to pass. It makes the sixth packet and shows that
  // the delay keeps the order.
  hub->SetDropPercent(0);
  hub->Send(kHost, VYWIRE_CHANNEL_AUDIO, "last");
  ASSERT_TRUE(CallbackRecorder::Instance().WaitForData(6));
  std::vector<std::string> got;
  for (const DataPacket& p : CallbackRecorder::Instance().data()) got.push_back(p.packet);
  EXPECT_EQ(got, (std::vector<std::string>{"1", "3", "5", "7", "9", "last"}));
  // The client goes first, while the hub it is connected to is still installed.
  Vywire_release();
  wiremod::Hub::Uninstall();
}

TEST(VywireWithoutClient, EveryCallFailsSafely) {
  // Without a data callback no client is made, so the calls below run with none.
  EXPECT_EQ(Vywire_new(nullptr, nullptr, nullptr, nullptr), -1);
  char config[VYWIRE_CONFIG_MAX];
  const std::vector<int> results = {Vywire_connect("127.0.0.1", 1, 1, 1),
                                    Vywire_reconnect(),
                                    Vywire_close(),
                                    Vywire_openRoom(1, 0),
                                    Vywire_closeRoom(1),
                                    Vywire_groupChat(1, 1),
                                    Vywire_setGroupCallback(nullptr, nullptr),
                                    Vywire_getConfig(1, config),
                                    Vywire_openStream(1, nullptr),
                                    Vywire_openAudioStream(1),
                                    Vywire_openVideoStream(1),
                                    Vywire_closeAudioStream(1),
                                    Vywire_closeVideoStream(1),
                                    Vywire_closeStream(1),
                                    Vywire_registerConfig(1, "c", 1),
                                    Vywire_startAction(),
                                    Vywire_stopAction(),
                                    Vywire_uploadAVdata(0, "x", 1),
                                    Vywire_release()};
  for (int result : results) EXPECT_EQ(result, -1);
  // Checked apart from the others because it answers 0, not -1, when there is no client.
  EXPECT_EQ(Vywire_isConnected(), 0);
}

// What the relay tells of a user: the rooms his sessions are in and his greetings, across a
// relay that stops and starts again on its port.
TEST(VywireOverRelay, TheRelayTellsAUsersRoomsAndGreetingsAndComesBack) {
  devserver::MediaRelay relay;
  // Port 0 lets the system choose a free port. It is kept so that the relay can come back on the
  // same one.
  const int port = relay.Start(0);
  ASSERT_EQ(Vywire_new(CallbackRecorder::OnData, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(Vywire_connect("127.0.0.1", port, 1, kSelf), 0);
  EXPECT_EQ(relay.Hellos(kSelf), 1u);
  ASSERT_EQ(Vywire_openRoom(5, 0), 0);
  ASSERT_EQ(Vywire_openRoom(6, 0), 0);
  EXPECT_EQ(relay.Rooms(kSelf), (std::set<uint32_t>{5, 6}));
  ASSERT_EQ(Vywire_closeRoom(5), 0);
  EXPECT_EQ(relay.Rooms(kSelf), (std::set<uint32_t>{6}));
  relay.Stop();
  // Fails without a greeting being counted, as the total of 2 after the restart shows.
  EXPECT_EQ(Vywire_connect("127.0.0.1", port, 1, kSelf), -1) << "stopped";
  ASSERT_EQ(relay.Start(port), port);
  ASSERT_EQ(Vywire_connect("127.0.0.1", port, 1, kSelf), 0);
  // Greetings are counted per user and outlast the stop, while the rooms belong to a session and
  // start empty again.
  EXPECT_EQ(relay.Hellos(kSelf), 2u);
  EXPECT_TRUE(relay.Rooms(kSelf).empty()) << "a new session";
  EXPECT_EQ(Vywire_release(), 0);
}

TEST(VywireWithoutRelay, ConnectFailsAndTheClientStaysUsable) {
  ASSERT_EQ(Vywire_new(CallbackRecorder::OnData, nullptr, nullptr, nullptr), 0);
  // The refused second call leaves the first client in place.
  EXPECT_EQ(Vywire_new(CallbackRecorder::OnData, nullptr, nullptr, nullptr), -1) << "one client per process";
  EXPECT_EQ(Vywire_connect("127.0.0.1", 1, 1, kSelf), -1);
  EXPECT_EQ(Vywire_connect("media.example", 80, 1, kSelf), -1);
  EXPECT_EQ(Vywire_isConnected(), 0);
  // Returns 0 and not -1, so the client was still there after both failed connects.
  EXPECT_EQ(Vywire_release(), 0);
}

}  // namespace
}  // namespace wiremod_test
