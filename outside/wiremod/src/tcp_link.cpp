/*
 * Carries frames over a TCP socket. ConnectTcp makes the connection within a time limit and starts
 * one reader thread, which cuts the received bytes into frames for the sink; senders write from
 * their own threads, one whole frame at a time. The shut_ flag tells a wanted end from a broken
 * connection, and only the latter is reported. The descriptor is closed by the link's destructor,
 * so it stays valid while a thread still holds the link.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "link.h"

namespace wiremod {

namespace {

constexpr int kConnectTimeoutMs = 3000;
// A relay that stops reading for this long is taken as gone rather than blocking the engine's
// encoder threads.
constexpr int kSendTimeoutMs = 3000;

// The socket is non-blocking only while connecting, which lets poll set the time limit; afterwards
// sends and reads block.
int ConnectWithTimeout(const sockaddr_in& address, std::string* error) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = "cannot open a socket";
    return -1;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    pollfd waiting{fd, POLLOUT, 0};
    int failure = errno;
    if (failure == EINPROGRESS) {
      // Stays as the failure if poll reports nothing. Otherwise SO_ERROR replaces it, with 0 for a
      // connection made, since a socket also becomes writable when connecting fails.
      failure = ETIMEDOUT;
      if (::poll(&waiting, 1, kConnectTimeoutMs) == 1) {
        socklen_t size = sizeof failure;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size);
      }
    }
    if (failure != 0) {
      ::close(fd);
      *error = "cannot connect: " + std::to_string(failure);
      return -1;
    }
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  // Whole seconds only: 3000 ms gives 3 s, while 3500 would also give 3.
  timeval send_timeout{kSendTimeoutMs / 1000, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send_timeout, sizeof send_timeout);
  return fd;
}

class TcpLink final : public Link, public std::enable_shared_from_this<TcpLink> {
 public:
  TcpLink(int fd, LinkSink* sink) : fd_(fd), sink_(sink) {}
  // The reader holds the link until it ends, so a link shut down from inside a callback stays
  // alive until that callback has returned.
  ~TcpLink() override {
    if (reader_.joinable()) reader_.detach();  // the last holder was the reader itself
    ::close(fd_);
  }

  // Apart from the constructor because shared_from_this needs a shared_ptr that already owns the
  // link.
  void Start() {
    auto self = shared_from_this();
    reader_ = std::thread([self] { self->Receive(); });
  }

  bool Send(const std::string& frame) override {
    // Held for the whole frame, so that frames of several threads do not mix on the wire.
    std::lock_guard<std::mutex> hold(send_lock_);
    if (shut_) return false;
    // The socket may take only a part: if 600 of 1000 bytes go out, the next round sends from 600.
    // MSG_NOSIGNAL turns a closed connection into an error instead of SIGPIPE.
    for (size_t at = 0; at < frame.size();) {
      const ssize_t sent = ::send(fd_, frame.data() + at, frame.size() - at, MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) {
        ::shutdown(fd_, SHUT_RDWR);  // a half-sent frame breaks the stream: let the reader see it
        return false;
      }
      at += static_cast<size_t>(sent);
    }
    return true;
  }

  void Shutdown() override {
    {
      std::lock_guard<std::mutex> hold(send_lock_);
      if (shut_) return;
      // Set before the socket is shut, so the reader woken by that does not report a loss.
      shut_ = true;
      ::shutdown(fd_, SHUT_RDWR);
    }
    // Joined without the lock, as a callback still running on the reader may be waiting for it in
    // Send.
    if (!OnReceiveThread() && reader_.joinable()) reader_.join();
  }

  bool OnReceiveThread() const override { return std::this_thread::get_id() == reader_id_.load(); }

 private:
  void Receive() {
    reader_id_ = std::this_thread::get_id();
    FrameCutter cutter;
    std::vector<Frame> frames;
    std::vector<char> buffer(64 * 1024);
    bool intact = true;
    while (intact && !shut_.load()) {
      const ssize_t got = ::recv(fd_, buffer.data(), buffer.size(), 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      frames.clear();
      // Frames cut before an oversized one are still delivered; then the loop ends and the loss is
      // reported.
      intact = cutter.Feed(buffer.data(), static_cast<size_t>(got), &frames);
      for (const Frame& frame : frames) {
        // A callback may have shut the link down, and the remaining frames of this read must not
        // follow.
        if (shut_.load()) break;
        sink_->OnFrame(frame);
      }
    }
    if (!shut_.load()) sink_->OnLinkLost();
  }

  const int fd_;
  LinkSink* const sink_;
  std::mutex send_lock_;
  std::atomic<bool> shut_{false};
  std::atomic<std::thread::id> reader_id_{};
  std::thread reader_;
};

}  // namespace

std::shared_ptr<Link> ConnectTcp(const std::string& ip, int port, LinkSink* sink, std::string* error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // The cast above can wrap, 70000 becoming 4464, but the port is checked here in full before the
  // address is used.
  if (port <= 0 || port > 65535 || ::inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) {
    *error = "not an IPv4 address and port: " + ip + ":" + std::to_string(port);
    return nullptr;
  }
  const int fd = ConnectWithTimeout(address, error);
  if (fd < 0) return nullptr;
  auto link = std::make_shared<TcpLink>(fd, sink);
  link->Start();
  return link;
}

}  // namespace wiremod
