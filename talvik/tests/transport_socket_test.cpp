// The socket and the poller against the loopback peer, on the test's own thread.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "peer/loopback_peer.h"
#include "transport/clock.h"
#include "transport/frame_codec.h"
#include "transport/select.h"
#include "transport/socket.h"
#include "transport_harness.h"

namespace vywire {
namespace {

using devserver::LoopbackPeer;
using devserver::WireFrame;
using vytest::LogCapture;

// A socket that keeps what it reads.
class ReadingSocket : public Socket {
 public:
  // Reads until Recv returns no more bytes, so one call drains the socket; a frame longer than the
  // 4096-byte block is joined from several rounds.
  void OnRead() override {
    uint8_t block[4096];
    int got;
    while ((got = Recv(block, sizeof block)) > 0) received.append(reinterpret_cast<char*>(block), got);
  }
  std::string received;
};

// Polls on this thread until done() or the patience runs out.
template <typename Done>
bool PollUntil(Select& poller, Done done) {
  const uint32_t begun = vybase::MonotonicTick();
  while (!done()) {
    // Unsigned subtraction stays right when the tick wraps: begun at 4294967000 and now at 704
    // gives 1000. The limit is 10000 ms.
    if (vybase::MonotonicTick() - begun > 10000) return false;
    poller.Poll();
    poller.Wait(-1, 5);
  }
  return true;
}

std::string FrameBytes(uint16_t cmd, std::string body, uint32_t cseq) {
  return devserver::EncodeWireFrame(WireFrame{9, cmd, 4, 0, cseq, std::move(body)});
}

TEST(SelectTest, HoldsAtMost64SocketsAndKeepsTheFirstOfADescriptor) {
  Select poller;
  ReadingSocket a, b;
  EXPECT_EQ(poller.AddSocket(-1, &a), -1);
  EXPECT_EQ(poller.size(), 0u);
  EXPECT_EQ(poller.AddSocket(1000, &a), 0);
  EXPECT_EQ(poller.AddSocket(1000, &b), 0);
  EXPECT_EQ(poller.size(), 1u);
  EXPECT_EQ(poller.RemoveSocket(2000), 0);
  EXPECT_EQ(poller.RemoveSocket(-1), -1);
  // Descriptor 1000 is already in, so these 63 (1001 to 1063) fill the poller to 64 and the add of
  // 2000 below fails. The numbers need not be open descriptors, as nothing here polls.
  for (int fd = 1001; fd < 1064; ++fd) EXPECT_EQ(poller.AddSocket(fd, &a), 0);
  EXPECT_EQ(poller.size(), Select::kMaxSockets);
  EXPECT_EQ(poller.AddSocket(2000, &a), -1);
  EXPECT_EQ(poller.RemoveSocket(1000), 0);
  EXPECT_EQ(poller.size(), Select::kMaxSockets - 1);
}

TEST(SocketTest, ReadsWhatThePeerWritesAndClosesOnItsClose) {
  LoopbackPeer peer;
  LogCapture log;
  ReadingSocket socket;
  Select poller;
  const auto [fd, error] = socket.Connect("127.0.0.1", peer.port());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(error, 0);
  poller.AddSocket(fd, &socket);
  // Connect can succeed from the listen queue before the peer has accepted, so wait until the peer
  // has a connection to write to.
  ASSERT_TRUE(peer.WaitForConnections(1));

  const std::string bytes = FrameBytes(0x4224, "pushed", 1);
  peer.SendRaw(bytes);
  // TCP may hand the frame over in pieces, so the wait goes by size and the contents are compared
  // afterwards.
  ASSERT_TRUE(PollUntil(poller, [&] { return socket.received.size() >= bytes.size(); }));
  EXPECT_EQ(socket.received, bytes);

  peer.CloseConnections();
  ASSERT_TRUE(PollUntil(poller, [&] { return socket.descriptor() < 0; }));
  // An orderly close is no error: last_error is 0 and only the text tells why the socket closed.
  EXPECT_EQ(socket.last_error(), 0);
  EXPECT_EQ(socket.last_error_text(), "recv 0 byte");
  EXPECT_EQ(log.Count("Socket::Close error:0 desc:recv 0 byte"), 1u);
}

TEST(SocketTest, QueuesWhatAPeerThatStopsReadingCannotTakeAndKeepsTheOrder) {
  LoopbackPeer peer;
  peer.PauseReading(true);
  ReadingSocket socket;
  Select poller;
  ASSERT_GE(socket.Connect("127.0.0.1", peer.port()).first, 0);
  poller.AddSocket(socket.descriptor(), &socket);

  // Far more than the kernel buffers hold: every call returns at once.
  constexpr int kFrames = 64;
  // 64 frames with bodies of 256 KiB make 16 MiB. Send still has to report the full size for each,
  // with what the kernel did not take held as pending output.
  const std::string body(256 * 1024, 'q');
  for (int i = 0; i < kFrames; ++i) {
    const std::string frame = FrameBytes(0x4201, body, static_cast<uint32_t>(i));
    ASSERT_EQ(socket.Send(reinterpret_cast<const uint8_t*>(frame.data()), static_cast<int>(frame.size())),
              static_cast<int>(frame.size()));
  }
  EXPECT_GT(socket.pending_output(), 0u);

  peer.PauseReading(false);
  ASSERT_TRUE(PollUntil(poller, [&] { return !socket.HasPendingOutput(); }));
  // An empty output queue only means the kernel took the bytes; the peer may still be reading and
  // decoding them.
  ASSERT_TRUE(peer.WaitForFrames(kFrames));
  const auto frames = peer.frames();
  for (int i = 0; i < kFrames; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)].frame.cseq, static_cast<uint32_t>(i));
  EXPECT_TRUE(peer.codec_errors().empty());
}

TEST(SocketTest, WritingToAResetPeerFailsWithoutASignal) {
  LoopbackPeer peer;
  ReadingSocket socket;
  ASSERT_GE(socket.Connect("127.0.0.1", peer.port()).first, 0);
  ASSERT_TRUE(peer.WaitForConnections(1));
  peer.ResetConnections();
  const std::string frame = FrameBytes(0x4201, "x", 1);
  int result = 0;
  // The reset may take effect after the first sends, which then still succeed, so keep sending
  // until one fails.
  for (int i = 0; i < 1000 && result >= 0; ++i) {
    result = socket.Send(reinterpret_cast<const uint8_t*>(frame.data()), static_cast<int>(frame.size()));
  }
  // Still alive: the write of a reset connection raised no SIGPIPE.
  EXPECT_EQ(result, -1);
  EXPECT_EQ(socket.descriptor(), -1);
  // Which of the two errors comes up depends on whether the send meets the pending reset or an
  // already closed connection.
  EXPECT_TRUE(socket.last_error() == EPIPE || socket.last_error() == ECONNRESET) << socket.last_error();
  EXPECT_EQ(socket.last_error_text(), "vywire::Socket::Send");
}

TEST(SocketTest, ARefusedConnectFails) {
  LoopbackPeer peer;
  peer.Refuse();
  ReadingSocket socket;
  EXPECT_EQ(socket.Connect("127.0.0.1", peer.port()), std::make_pair(-1, -1));
  EXPECT_EQ(socket.last_error(), ECONNREFUSED);
  peer.AcceptAgain();
  EXPECT_GE(socket.Connect("127.0.0.1", peer.port()).first, 0);
}

TEST(SocketTest, AConnectThatHangsGivesUpAfterTheTimeOut) {
  // A listener that never accepts: once its queue is full the kernel drops new handshakes,
  // so a connect waits until it gives up.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t size = sizeof address;
  // Bound with port 0, the listener got a free port from the kernel; read it back for the probes.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  const int port = ntohs(address.sin_port);

  std::vector<std::unique_ptr<ReadingSocket>> queued;
  bool hung = false;
  // How many connects a queue of length 0 still takes is up to the kernel, so probe until one
  // hangs.
  for (int i = 0; i < 8 && !hung; ++i) {
    auto probe = std::make_unique<ReadingSocket>();
    probe->set_connect_timeout_ms(200);
    const uint32_t begun = vybase::MonotonicTick();
    if (probe->Connect("127.0.0.1", port).first >= 0) {
      queued.push_back(std::move(probe));  // taken into the queue: keep it there
      continue;
    }
    hung = true;
    const uint32_t spent = vybase::MonotonicTick() - begun;
    EXPECT_EQ(probe->last_error(), ETIMEDOUT);
    // The lower bound leaves 10 ms of slack under the 200 ms limit; the upper one shows that the
    // socket's own limit ended the wait, not the kernel's much longer one.
    EXPECT_GE(spent, 190u);
    EXPECT_LT(spent, 5000u);
  }
  // The checks above run only for a probe that failed; without this line the test would pass when
  // every probe connected.
  EXPECT_TRUE(hung);
  ::close(listener);
}

}  // namespace
}  // namespace vywire
