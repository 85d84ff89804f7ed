// The terminal access server of the stand-in service: sign-in against the directory (account
// or number, and the password digest), the hand-off to the message transfer server, keep-alives,
// and the kick. A sign-in of an account signed in on another connection kicks that one (code 1).
// Friends hear of a sign-in and of the last connection's end as a state push. Friends, branches,
// profiles and the rest come from the features.
#pragma once

#include <cstdint>
#include <string>

#include "signalling/signalling_server.h"

namespace devserver {

// Result codes of a sign-in answer.
constexpr uint32_t kLoginAccepted = 0;
constexpr uint32_t kLoginWrongPassword = 2;  // unknown account, or a digest that does not match
constexpr uint32_t kKickSignedInElsewhere = 1;

class TerminalAccessServer final : public SignallingServer {
 public:
  explicit TerminalAccessServer(UserDirectory& directory);
  ~TerminalAccessServer() override;

  // Sign-ins are answered with this result code from now on; 0 checks them again.
  void RefuseLogins(uint32_t code);
  // Sign-ins from now on are given this token; empty gives random ones again.
  void IssueToken(std::string token);
  // Tells the user's connections that a sign-in from ip:port took over. With code 1 the user's
  // token stops being valid. The push's sequence number, or 0 when the user is not connected.
  uint32_t Kick(uint64_t user_id, const std::string& ip, uint32_t port, uint32_t code = kKickSignedInElsewhere);

 protected:
  void OnSessionClosed(const Session& session) override;

 private:
  void OnLogin(Exchange& exchange);
  void OnKeepAlive(Exchange& exchange);
  // Pushes the user's present state to her friends (a sign-in, or her last connection gone).
  void TellFriendsOfPresence(uint64_t user_id);

  // Server thread only (the controls run there).
  uint32_t refusal_ = kLoginAccepted;
  std::string fixed_token_;
};

}  // namespace devserver
