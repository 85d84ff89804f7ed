/*
 * Opens a TCP connection, then reads and writes it without blocking. Connect resolves the host and
 * tries its addresses in turn; Send writes what the kernel takes and queues the rest in output_,
 * which OnWrite flushes when the poller finds the socket writable. Hard errors and the peer's
 * close end in Close, which resets the descriptor and records the reason.
 */
#include "socket.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "clock.h"
#include "error_text.h"

namespace vywire {
namespace {

// These errors mean "try again later" and must not close the connection.
bool IsTransient(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

bool SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits for a non-blocking connect to finish; the socket error, or ETIMEDOUT.
int AwaitConnect(int fd, uint32_t timeout_ms) {
  const uint32_t begun = vybase::MonotonicTick();
  for (;;) {
    // Measured afresh each round, so a poll cut short by a signal waits only for the time left.
    const uint32_t spent = vybase::MonotonicTick() - begun;
    if (spent >= timeout_ms) return ETIMEDOUT;
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(timeout_ms - spent));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return errno;
    if (ready == 0) return ETIMEDOUT;
    int error = 0;
    socklen_t size = sizeof error;
    // A failed connect also ends the poll, so only SO_ERROR tells success (0) from failure.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
  }
}

}  // namespace

Socket::Socket() : last_receive_tick_(vybase::NowTick()) {}

Socket::~Socket() {
  if (fd_ >= 0) ::close(fd_);
}

std::pair<int, int> Socket::Connect(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int resolved = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (resolved != 0) {
    LOG(INFO) << "vywire::Socket::Connect getaddrinfo " << host << ": " << gai_strerror(resolved);
    return {-1, resolved};
  }
  // Each address gets the full connect time-out: with 5000 ms, two silent addresses take about 10
  // seconds.
  for (addrinfo* a = found; a; a = a->ai_next) {
    fd_ = ConnectOne(*a);
    if (fd_ >= 0) break;
  }
  freeaddrinfo(found);
  if (fd_ < 0) return {-1, -1};
  return {fd_, 0};
}

int Socket::ConnectOne(const addrinfo& address) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) {
    last_error_ = errno;
    return -1;
  }
  int error = 0;
  if (!SetNonBlocking(fd)) {
    error = errno;
  } else if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    // EINPROGRESS is the normal result of a non-blocking connect that has started but not
    // finished.
    error = errno == EINPROGRESS ? AwaitConnect(fd, connect_timeout_ms_) : errno;
  }
  if (error != 0) {
    last_error_ = error;
    last_error_text_ = vybase::ErrorText(error);
    ::close(fd);
    return -1;
  }
  // Frames are written whole; waiting to coalesce them only delays answers.
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

void Socket::Close(int code, const std::string& text) {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  // Set even when the descriptor was already closed, so the latest call's reason stands.
  last_error_ = code;
  last_error_text_ = text;
  LOG(INFO) << "Socket::Close error:" << code << " desc:" << text;
}

long Socket::WriteSome(const uint8_t* data, size_t len) {
  // MSG_NOSIGNAL: a peer that closed gives EPIPE instead of killing the process.
  return ::send(fd_, data, len, MSG_NOSIGNAL);
}

int Socket::Send(const uint8_t* data, int len) {
  if (fd_ < 0) return len > 0 ? -1 : 0;
  // Queued bytes go first; new data written ahead of them would break the order of the stream.
  if (output_.pending() > 0) {
    const long sent = WriteSome(output_.data(), output_.pending());
    if (sent < 0 && !IsTransient(errno)) {
      // Saved at once, because the calls that follow may change errno.
      const int error = errno;
      output_.clear();
      Close(error, "vywire::Socket::Send");
      return -1;
    }
    // With 1000 bytes queued and 300 taken, 700 stay and the new data joins behind them. It counts
    // as accepted, so len is returned although none of it has been written yet.
    if (sent < 0 || static_cast<size_t>(sent) < output_.pending()) {
      if (sent > 0) output_.consume(static_cast<size_t>(sent));
      if (len > 0) output_.append(data, static_cast<size_t>(len));
      return len > 0 ? len : 0;
    }
    output_.clear();
  }
  if (len <= 0) return 0;
  const long sent = WriteSome(data, static_cast<size_t>(len));
  if (sent < 0) {
    if (!IsTransient(errno)) {
      const int error = errno;
      output_.clear();
      Close(error, "vywire::Socket::Send");
      return -1;
    }
    output_.append(data, static_cast<size_t>(len));
  } else if (sent < len) {
    // Only the unsent tail is queued: of 500 bytes with 200 taken, the last 300.
    output_.append(data + sent, static_cast<size_t>(len - sent));
  }
  return len;
}

int Socket::Recv(uint8_t* buffer, int size) {
  if (size <= 0 || fd_ < 0) return 0;
  const long got = ::recv(fd_, buffer, static_cast<size_t>(size), 0);
  if (got > 0) return static_cast<int>(got);
  // On a stream socket, zero bytes for a non-zero request means the peer has ended its side.
  if (got == 0) {
    Close(0, "recv 0 byte");
    return 0;
  }
  if (!IsTransient(errno)) Close(errno, "vywire::Socket::Recv");
  return 0;
}

// A null, empty Send adds nothing and only flushes the queue.
int Socket::OnWrite() { return output_.pending() > 0 ? Send(nullptr, 0) : 0; }

void Socket::OnException() { Close(-1, "OnException"); }

}  // namespace vywire
