// vy-media-relay as its own process, with the host in this process and a subscriber in a child
// process; and the relay's own switches: echo, oversize frames, unreadable configurations,
// counters.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "callback_recorder.h"
#include "client.h"
#include "media/media_relay.h"
#include "wiremod/vywire.h"

// POSIX leaves this declaration to the program. It hands the spawned relay the environment of this
// process.
extern char** environ;

namespace wiremod_test {
namespace {

constexpr int kHost = 21;
constexpr int kSubscriber = 22;
constexpr int kPackets = 50;
// Only the addresses of these two are used, as callback contexts.
int kStreamContext;
int kEventContext;

// Both processes compute the same text, so nothing has to be exchanged to check it. The length
// grows with the index: Packet(0) is "packet 0", Packet(3) is "packet 3" and 30 times 'p', so a
// cut or merged packet shows.
std::string Packet(int i) { return "packet " + std::to_string(i) + std::string(static_cast<size_t>(i) * 10, 'p'); }

// The child: subscribes to the host's audio, says so on ready_fd, and exits 0 once it got
// every packet whole and in order.
[[noreturn]] void RunSubscriber(int port_fd, int ready_fd) {
  int port = 0;
  // Blocks until the parent knows the relay's port. Each failing step has its own exit code, which
  // the parent prints within the status, and _exit keeps the forked copy from running the parent's
  // exit handlers.
  if (::read(port_fd, &port, sizeof port) != sizeof port) ::_exit(10);
  if (Vywire_new(CallbackRecorder::OnData, nullptr, nullptr, nullptr) != 0) ::_exit(11);
  if (Vywire_connect("127.0.0.1", port, 1, kSubscriber) != 0) ::_exit(12);
  if (Vywire_openStream(kHost, &kStreamContext) != 0 || Vywire_openAudioStream(kHost) != 0) ::_exit(13);
  const char ready = 'r';
  // Written only after both opens have succeeded, since the host starts sending on this byte.
  if (::write(ready_fd, &ready, 1) != 1) ::_exit(14);
  if (!CallbackRecorder::Instance().WaitForData(kPackets)) ::_exit(15);
  const auto data = CallbackRecorder::Instance().data();
  for (int i = 0; i < kPackets; ++i) {
    if (data[static_cast<size_t>(i)].packet != Packet(i) || data[static_cast<size_t>(i)].type != 0) ::_exit(16);
  }
  Vywire_release();
  ::_exit(0);
}

TEST(RelayProcess, HostPacketsReachASubscriberInAnotherProcess) {
  // The port goes from parent to child, the ready byte from child to parent, and relay_out carries
  // the relay's standard output to the parent.
  int port_pipe[2], ready_pipe[2], relay_out[2];
  ASSERT_EQ(::pipe(port_pipe), 0);
  ASSERT_EQ(::pipe(ready_pipe), 0);
  ASSERT_EQ(::pipe(relay_out), 0);
  // Forked before this process has any thread.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) RunSubscriber(port_pipe[0], ready_pipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, relay_out[1], STDOUT_FILENO);
  char* argv[] = {const_cast<char*>(VY_MEDIA_RELAY), const_cast<char*>("--idle-exit"), const_cast<char*>("1"), nullptr};
  pid_t relay = 0;
  ASSERT_EQ(posix_spawn(&relay, VY_MEDIA_RELAY, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(relay_out[1]);
  FILE* relay_lines = ::fdopen(relay_out[0], "r");
  int port = 0;
  // The relay announces its port on standard output, so this read also waits until the relay is
  // up. The child is still blocked on port_pipe at this point.
  ASSERT_EQ(std::fscanf(relay_lines, "port %d", &port), 1);
  ASSERT_EQ(::write(port_pipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));

  ASSERT_EQ(Vywire_new(CallbackRecorder::OnData, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(Vywire_connect("127.0.0.1", port, 1, kHost), 0);
  ASSERT_EQ(Vywire_registerConfig(VYWIRE_CONFIG_HOST, "host", 4), 0);
  ASSERT_EQ(Vywire_startAction(), 0);
  char ready = 0;
  // Without this wait the first packets could pass the relay before the child has subscribed, and
  // the child would wait for 50 in vain.
  ASSERT_EQ(::read(ready_pipe[0], &ready, 1), 1);
  for (int i = 0; i < kPackets; ++i) {
    const std::string packet = Packet(i);
    ASSERT_EQ(Vywire_uploadAVdata(VYWIRE_CHANNEL_AUDIO, packet.data(), static_cast<int>(packet.size())), 0);
  }
  int status = -1;
  // The host keeps its session until the child has finished, so releasing it cannot cut off
  // packets still under way.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "subscriber status " << status;
  Vywire_release();
  // With no session left the relay exits by itself.
  ASSERT_EQ(::waitpid(relay, &status, 0), relay);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::fclose(relay_lines);
}

// The process's client is host and subscriber of the same stream here, so the echo switch decides
// whether its own uploads come back to it.
class RelaySwitches : public ::testing::Test {
 protected:
  void SetUp() override {
    relay_.Start();
    ASSERT_EQ(Vywire_new(CallbackRecorder::OnData, nullptr, CallbackRecorder::OnEvent, &kEventContext), 0);
    ASSERT_EQ(Vywire_connect("127.0.0.1", relay_.port(), 1, kHost), 0);
    ASSERT_EQ(Vywire_registerConfig(VYWIRE_CONFIG_HOST, "host", 4), 0);
    ASSERT_EQ(Vywire_startAction(), 0);
    ASSERT_EQ(Vywire_openStream(kHost, &kStreamContext), 0);
    ASSERT_EQ(Vywire_openAudioStream(kHost), 0);
  }
  // Runs before relay_ is destroyed, so the client is released while the relay still exists.
  void TearDown() override { Vywire_release(); }

  devserver::MediaRelay relay_;
};

TEST_F(RelaySwitches, EchoHandsTheHostItsOwnPacketsAndCountersCountThem) {
  ASSERT_EQ(Vywire_uploadAVdata(0, "not echoed", 10), 0);
  ASSERT_EQ(Vywire_openAudioStream(kHost), 0);  // a round trip: the relay has read the upload
  relay_.SetEcho(true);
  ASSERT_EQ(Vywire_uploadAVdata(0, "echoed", 6), 0);
  ASSERT_TRUE(CallbackRecorder::Instance().WaitForData(1));
  const auto data = CallbackRecorder::Instance().data();
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].packet, "echoed");
  const devserver::MediaCounters counters = relay_.Counters(kHost);
  // Both uploads count as received, 10 and 6 bytes making 16, but only the second was sent on.
  EXPECT_EQ(counters.packets_in, 2u);
  EXPECT_EQ(counters.bytes_in, 16u);
  EXPECT_EQ(counters.packets_out, 1u);
}

TEST_F(RelaySwitches, ConfigurationIsGoneWithItsSession) {
  wiremod::Client viewer(wiremod::Callbacks{CallbackRecorder::OnData, nullptr, nullptr, nullptr});
  ASSERT_EQ(viewer.Connect("127.0.0.1", relay_.port(), kSubscriber), 0);
  char config[VYWIRE_CONFIG_MAX];
  ASSERT_EQ(viewer.GetConfig(kHost, config), 4);
  ASSERT_EQ(Vywire_close(), 0);
  // The host and the viewer make two sessions. Waiting for one left makes sure the relay has
  // noticed the close before the configuration is asked for again.
  ASSERT_TRUE(relay_.WaitForSessionCount(1));
  EXPECT_LT(viewer.GetConfig(kHost, config), 0);
  EXPECT_TRUE(CallbackRecorder::Instance().events().empty()) << "a close is no loss";
}

// A silent relay keeps the session and answers nothing, so a request waits for its time-out;
// closing the connection from another thread ends it at once, and every later one fails at
// once, whatever the relay does. The relay counts the configuration asks either way.
TEST_F(RelaySwitches, ARequestToASilentRelayEndsWhenTheConnectionCloses) {
  relay_.SetSilent(true);
  const auto begun = std::chrono::steady_clock::now();
  std::thread asker([] {
    char config[VYWIRE_CONFIG_MAX];
    EXPECT_LT(Vywire_getConfig(kHost, config), 0);
  });
  while (relay_.Counters(kHost).config_asks == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The loop above has seen the request arrive, so the asker is waiting for an answer when the
  // connection is closed below.
  EXPECT_EQ(relay_.SessionCount(), 1u) << "the session stays";
  ASSERT_EQ(Vywire_close(), 0);
  asker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(2900))
      << "ended by the close, not by the 3 s time-out";
  char config[VYWIRE_CONFIG_MAX];
  EXPECT_LT(Vywire_getConfig(kHost, config), 0);
  // Still one: the request made after the close failed without reaching the relay.
  EXPECT_EQ(relay_.Counters(kHost).config_asks, 1u);
}

TEST_F(RelaySwitches, UnreadableConfigurationIsHandedOverForTheEngineToRefuse) {
  relay_.SetBadConfigs(true);
  char config[VYWIRE_CONFIG_MAX];
  // A positive length means success, even for content no one can use. The client does not judge
  // the bytes, so the caller has to.
  ASSERT_EQ(Vywire_getConfig(kHost, config), 180);
  EXPECT_EQ(std::string(config, 180), std::string(180, '\xEE'));
}

TEST_F(RelaySwitches, OversizeFrameBreaksTheConnectionWithOneEvent) {
  // Echo is needed for the relay to send this client a packet at all; the upload then triggers the
  // oversize frame.
  relay_.SetEcho(true);
  relay_.SetOversize(true);
  ASSERT_EQ(Vywire_uploadAVdata(0, "x", 1), 0);
  ASSERT_TRUE(CallbackRecorder::Instance().WaitForEvents(1));
  EXPECT_EQ(Vywire_isConnected(), 0);
  EXPECT_TRUE(CallbackRecorder::Instance().data().empty());
  EXPECT_EQ(CallbackRecorder::Instance().events().size(), 1u);
}

TEST_F(RelaySwitches, DroppedAndDelayedPacketsAreCounted) {
  relay_.SetEcho(true);
  relay_.SetDropPercent(50);
  relay_.SetDelay(std::chrono::milliseconds(20), std::chrono::milliseconds(10));
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Vywire_uploadAVdata(0, "p", 1), 0);
  // Dropping is by even share and not by chance, so 50 percent of 10 packets leaves exactly 5.
  // Once these have arrived, the counters below are final.
  ASSERT_TRUE(CallbackRecorder::Instance().WaitForData(5));
  const devserver::MediaCounters counters = relay_.Counters(kHost);
  EXPECT_EQ(counters.dropped, 5u);
  EXPECT_EQ(counters.packets_out, 5u);
}

}  // namespace
}  // namespace wiremod_test
