// The message transfer server of the stand-in service: sign-in with the token the terminal
// access server issued, keep-alives, and the groups a user subscribes (kept in the directory).
// Messages and history come from the features.
#pragma once

#include <cstdint>

#include "signalling/signalling_server.h"

namespace devserver {

class MessageTransferServer final : public SignallingServer {
 public:
  explicit MessageTransferServer(UserDirectory& directory);
  ~MessageTransferServer() override;

  // Sign-ins are answered with this status from now on, whatever their token (16951: signed in
  // already, 16952: busy); 0 checks them again.
  void AnswerLoginsWith(uint16_t status);

 protected:
  void OnSessionClosed(const Session& session) override;

 private:
  void OnLogin(Exchange& exchange);
  void OnSubscribe(Exchange& exchange);
  void OnUnsubscribe(Exchange& exchange);

  uint16_t forced_login_status_ = 0;  // server thread only (the control runs there)
};

}  // namespace devserver
