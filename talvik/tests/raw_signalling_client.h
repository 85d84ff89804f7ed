// A second client for end-to-end tests, beside the library (which is one per process): it speaks
// the signalling frames itself over blocking loopback sockets, signs in at both stand-in servers,
// sends requests and waits for their answers, and keeps every push it receives.
#pragma once

#include <google/protobuf/message_lite.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "peer/wire_frame.h"

namespace vytest {

class RawSignallingClient {
 public:
  enum class Server { kTerminalAccess, kMessageTransfer };

  RawSignallingClient(int tas_port, int mts_port);
  ~RawSignallingClient();
  RawSignallingClient(const RawSignallingClient&) = delete;
  RawSignallingClient& operator=(const RawSignallingClient&) = delete;

  // Signs in at the terminal access server with the account and password digest, then at the
  // message transfer server with the token it issued. False when either refuses.
  bool SignIn(const std::string& account, const std::string& digest);
  uint64_t user_id() const { return user_id_; }

  // Sends a request and waits for its answer; empty after the time-out.
  std::optional<devserver::WireFrame> Request(Server server, uint16_t cmd, const google::protobuf::MessageLite& body);

  // Waits for a push of the message transfer server that match accepts (pushes seen before
  // count too); empty after the time-out.
  std::optional<devserver::WireFrame> WaitForPush(const std::function<bool(const devserver::WireFrame&)>& match);

 private:
  struct Connection {
    int fd = -1;
    devserver::WireFrameReader reader;
  };

  Connection& Of(Server server) { return server == Server::kTerminalAccess ? tas_ : mts_; }
  // Reads what the connection sends until match accepts a frame or the time-out; pushes of the
  // message transfer server are kept on the way.
  std::optional<devserver::WireFrame> ReadUntil(Connection& connection,
                                                const std::function<bool(const devserver::WireFrame&)>& match);

  static constexpr std::chrono::seconds kPatience{10};

  Connection tas_;
  Connection mts_;
  uint64_t user_id_ = 0;
  uint32_t next_cseq_ = 1;
  std::vector<devserver::WireFrame> pushes_;
};

}  // namespace vytest
