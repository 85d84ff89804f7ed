// Packets per second from one media client through vy-media-relay's core to a subscribing
// client, against a raw loopback TCP forwarder that moves the same bytes from one socket to
// another; rounds of the two alternate.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "client.h"
#include "interleaved.h"
#include "media/media_relay.h"
#include "peer/loopback_socket.h"

namespace {

constexpr int kPacketBytes = 1200;  // a video packet of a small stream
constexpr int kHost = 1;
constexpr int kSubscriber = 2;

struct Counter {
  std::mutex lock;
  std::condition_variable changed;
  long received = 0;

  // The count is a running total that is not reset between rounds, so the caller passes a
  // cumulative target: after two rounds of 2000 packets it waits for 4000, not 2000.
  void WaitFor(long count) {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return received >= count; });
  }
};

// Each call counts as one packet, whatever its payload or length; the context must point to a
// Counter.
int Count(void* context, int, const void*, int) {
  auto* counter = static_cast<Counter*>(context);
  std::lock_guard<std::mutex> hold(counter->lock);
  ++counter->received;
  counter->changed.notify_all();
  return 0;
}

int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // Turns off Nagle's algorithm, so a small write goes out at once instead of waiting for earlier
  // data to be acknowledged.
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

// Forwards every byte from its first client to its second, on its own thread.
class RawForwarder {
 public:
  RawForwarder() : listen_fd_(devserver::OpenLoopbackListener(0)) {
    // Both connects can finish before any accept, because the kernel completes the handshakes in
    // the listener's backlog. The sender connects first so that the first accepted socket, from_,
    // is its other end.
    sender_ = ConnectLoopback(devserver::LocalPort(listen_fd_));
    receiver_ = ConnectLoopback(devserver::LocalPort(listen_fd_));
    from_ = devserver::AcceptClient(listen_fd_);
    to_ = devserver::AcceptClient(listen_fd_);
    // Started last, since the thread reads from_ and to_ as soon as it runs.
    thread_ = std::thread([this] {
      char buffer[64 * 1024];
      for (;;) {
        const ssize_t got = ::recv(from_, buffer, sizeof buffer, 0);
        if (got <= 0 || !devserver::SendAll(to_, buffer, static_cast<size_t>(got))) return;
      }
    });
  }
  ~RawForwarder() {
    ::shutdown(sender_, SHUT_RDWR);
    // The shutdown above ends the thread's recv, so the join can return; the descriptors are
    // closed only afterwards, while no thread uses them.
    thread_.join();
    for (int fd : {listen_fd_, sender_, receiver_, from_, to_}) ::close(fd);
  }
  void Round(int packets, const std::string& frame) {
    // Reads while the sends below are still going on. At 2000 frames of 1210 bytes a round is
    // 2,420,000 bytes, which could fill the socket buffers and block the sender for good if nobody
    // drained them.
    std::thread reader([&] {
      std::string buffer(64 * 1024, '\0');
      // TCP keeps no frame boundaries, so the round's end is found by counting bytes.
      for (size_t left = frame.size() * static_cast<size_t>(packets); left > 0;) {
        const ssize_t got = ::recv(receiver_, &buffer[0], std::min(left, buffer.size()), 0);
        if (got <= 0) return;
        left -= static_cast<size_t>(got);
      }
    });
    for (int i = 0; i < packets; ++i) devserver::SendAll(sender_, frame.data(), frame.size());
    reader.join();
  }

 private:
  int listen_fd_, sender_, receiver_, from_, to_;
  std::thread thread_;
};

}  // namespace

int main() {
  devserver::MediaRelay relay;
  relay.Start();
  // Declared before the clients, so it is destroyed after them and their callbacks cannot outlive
  // it.
  Counter counter;
  wiremod::Client host(wiremod::Callbacks{Count, nullptr, nullptr, nullptr});
  wiremod::Client subscriber(wiremod::Callbacks{Count, nullptr, nullptr, nullptr});
  host.Connect("127.0.0.1", relay.port(), kHost);
  subscriber.Connect("127.0.0.1", relay.port(), kSubscriber);
  host.RegisterConfig(VYWIRE_CONFIG_HOST, "config", 6);
  host.Start();
  subscriber.OpenStream(kHost, &counter);
  subscriber.OpenPart(kHost, false);
  const std::string packet(kPacketBytes, 'v');
  // The same bytes per packet as the relay moves: frame header, from uid and channel.
  const std::string raw_frame(kPacketBytes + 10, 'v');
  RawForwarder forwarder;
  long sent = 0;

  vybench::CompareInterleaved(
      "media relay packets", 30, 2000,
      [&](int packets) {
        for (int i = 0; i < packets; ++i) host.Upload(VYWIRE_CHANNEL_VIDEO, packet.data(), kPacketBytes);
        sent += packets;
        // Waiting for delivery puts the whole path into the round's time and leaves no packets in
        // flight during the raw round that follows.
        counter.WaitFor(sent);
      },
      [&](int packets) { forwarder.Round(packets, raw_frame); });
  return 0;
}
