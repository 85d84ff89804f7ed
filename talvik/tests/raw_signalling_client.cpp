/*
 * Talks to two servers over blocking loopback sockets from the caller's thread: a request is
 * encoded and written whole, then the same thread reads until the awaited frame comes or the wait
 * ends. Nothing reads in the background, so what arrives between calls stays in the socket until
 * the next Request or WaitForPush on that connection. Both go through ReadUntil, which files
 * pushes in pushes_ even while it looks for an answer. SignIn chains two Requests, the second
 * built from the user id and token that the first brought.
 */
#include "raw_signalling_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "MessageTransferServer.pb.h"
#include "commands/command_table.h"
#include "terminal_protocol.pb.h"

namespace vytest {

namespace {

constexpr uint16_t kClientKind = 4;
constexpr uint8_t kModeRequest = 1;
constexpr uint8_t kModeAnswer = 2;
constexpr uint16_t kStatusOk = 200;

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
  }
  return fd;
}

// send may take only part of the bytes, so the loop goes on from done. MSG_NOSIGNAL makes a write
// to a closed connection fail here instead of raising SIGPIPE, which by default ends the test
// process.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

RawSignallingClient::RawSignallingClient(int tas_port, int mts_port) {
  tas_.fd = Connect(tas_port);
  mts_.fd = Connect(mts_port);
}

RawSignallingClient::~RawSignallingClient() {
  close(tas_.fd);
  close(mts_.fd);
}

bool RawSignallingClient::SignIn(const std::string& account, const std::string& digest) {
  TerminalProtocol::LoginRequest login;
  login.set_login_name(account);
  login.set_login_type(1);
  login.set_password(digest);
  login.set_online_state(1);
  login.set_terminal_type(6);
  const auto answer = Request(Server::kTerminalAccess, vycmd::kLogin, login);
  TerminalProtocol::LoginResponse signed_in;
  // This verdict is the result code inside the body, where 0 means success; the second sign-in is
  // judged by the frame's status instead.
  if (!answer || !signed_in.ParseFromString(answer->body) || signed_in.result().code() != 0) return false;
  user_id_ = signed_in.user_id();

  vy_mts::LoginRequest mts_login;
  mts_login.set_user_id(user_id_);
  mts_login.set_dev_type(6);
  mts_login.set_token(signed_in.token());
  const auto mts_answer = Request(Server::kMessageTransfer, vycmd::kMtsLogin, mts_login);
  return mts_answer && mts_answer->status == kStatusOk;
}

std::optional<devserver::WireFrame> RawSignallingClient::Request(Server server, uint16_t cmd,
                                                                 const google::protobuf::MessageLite& body) {
  devserver::WireFrame frame;
  frame.mode = kModeRequest;
  frame.cmd = cmd;
  frame.client_kind = kClientKind;
  // One counter serves both connections; the answer is recognised by this number together with its
  // command.
  frame.cseq = next_cseq_++;
  frame.body = body.SerializePartialAsString();
  Connection& connection = Of(server);
  if (!WriteAll(connection.fd, devserver::EncodeWireFrame(frame))) return std::nullopt;
  return ReadUntil(connection, [&](const devserver::WireFrame& received) {
    return received.mode == kModeAnswer && received.cmd == cmd && received.cseq == frame.cseq;
  });
}

std::optional<devserver::WireFrame> RawSignallingClient::WaitForPush(
    const std::function<bool(const devserver::WireFrame&)>& match) {
  // Kept pushes are not removed, so a second call with the same match returns the same push again.
  for (const devserver::WireFrame& push : pushes_) {
    if (match(push)) return push;
  }
  return ReadUntil(
      mts_, [&](const devserver::WireFrame& received) { return received.mode != kModeAnswer && match(received); });
}

std::optional<devserver::WireFrame> RawSignallingClient::ReadUntil(
    Connection& connection, const std::function<bool(const devserver::WireFrame&)>& match) {
  // Fixed once, so a stream of unrelated frames cannot prolong the wait.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (true) {
    // Buffered frames come first: one recv may bring several, and poll does not report bytes
    // already taken from the socket.
    while (std::optional<devserver::WireFrame> frame = connection.reader.Next()) {
      const bool push = &connection == &mts_ && frame->mode != kModeAnswer;
      if (push) pushes_.push_back(*frame);
      if (match(*frame)) return frame;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || connection.reader.broken()) return std::nullopt;
    pollfd watch{connection.fd, POLLIN, 0};
    // On a time-out or an interrupted poll the loop works out the time left again and gives up
    // above.
    if (poll(&watch, 1, static_cast<int>(left.count())) <= 0) continue;
    char bytes[4096];
    const ssize_t n = recv(connection.fd, bytes, sizeof bytes, 0);
    // 0 means the peer closed the connection, a negative value an error; either ends the wait
    // early.
    if (n <= 0) return std::nullopt;
    connection.reader.Feed(bytes, static_cast<size_t>(n));
  }
}

}  // namespace vytest
