// The terminal access agent "TAS": keeps the user's sign-in data, signs in at the terminal
// access server, keeps the connection alive, hears the kick that ends the sign-in, and after a
// successful sign-in hands the message transfer agent its server address and credentials.
//
// Threads: constructed on the starting thread; everything else runs under the main group's
// registry lock, mostly on its worker thread (see AgentBase).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "agent_base.h"

namespace vywire {

// Commands this agent sends or watches.

// Close code of both server agents when the user was signed in elsewhere.
constexpr int kCloseKicked = 100;

class AgentTAS : public AgentBase {
 public:
  AgentTAS();
  ~AgentTAS() override;

  bool OnMessage(MessagePtr& message) override;
  void OnConnect() override;

 protected:
  void OnFrame(const Packet& packet) override;
  void SendLoginRequest() override;
  void SendKeepAlive() override;
  void OnRequestTimeout(const Packet& packet) override;
  void ResetLogin() override;
  void OnConnectMessage(MessagePtr message) override;

 private:
  void OnLoginMessage(MessagePtr message);
  void OnLogoutMessage(MessagePtr message);
  void OnLoginResponse(const Packet& packet);
  void OnKickUserOffline(const Packet& packet);
  // The first sign-in frame after a sign-in call goes out under the number that call returned,
  // so the host can match the answer; later ones (time-outs, reconnects) draw fresh numbers.
  void WriteLoginFrame(std::string body);

  struct LoginRecord {
    std::string login_name;
    std::string password;  // the digest: never logged
    uint32_t login_type = 0;
    uint32_t online_state = 0;
    uint32_t terminal_type = 0;
    uint64_t user_id = 0;
    std::string token;  // never logged
  };
  LoginRecord login_;
  // The host's own sign-in frame, until its number has been used.
  std::optional<Packet> host_login_frame_;
};

}  // namespace vywire
