// The message transfer agent "MTS": signs in at the message transfer server with the
// credentials the terminal access agent hands it, keeps the connection alive, and remembers the
// groups the host subscribed so that every new sign-in subscribes them again.
//
// Threads: constructed on the starting thread; everything else runs under the main group's
// registry lock, mostly on its worker thread (see AgentBase).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "agent_base.h"

namespace vywire {

// Commands this agent sends or watches.

class AgentMTS : public AgentBase {
 public:
  AgentMTS();
  ~AgentMTS() override;

  bool OnMessage(MessagePtr& message) override;
  void OnTimer() override;
  void OnConnect() override;

  // User ids the message transfer server signs in only from the timer, never on connect.
  static bool IsReservedUserId(uint64_t user_id);

 protected:
  void OnFrame(const Packet& packet) override;
  void SendLoginRequest() override;
  void SendKeepAlive() override;
  void OnRequestTimeout(const Packet& packet) override;
  void ResetLogin() override;

 private:
  void OnLoginMessage(MessagePtr message);
  void OnLogoutMessage(MessagePtr message);
  void OnKickMessage(MessagePtr message);
  void OnLoginResponse(const Packet& packet);
  void OnSubscribeGroups(const Packet& packet);
  void OnUnsubscribeGroups(const Packet& packet);
  void Resubscribe();

  uint64_t user_id_ = 0;
  uint32_t terminal_type_ = 0;
  std::string token_;  // never logged
  // Group number -> group type, in ascending number order; a number keeps its first type.
  std::map<uint64_t, uint32_t> groups_;
};

// The sign-in text "user_id|terminal_type|token". Only the first two "|" separate: the token
// is the whole rest, "|" included. False when a separator is missing or a number is not decimal.
struct MtsLoginText {
  uint64_t user_id = 0;
  uint32_t terminal_type = 0;
  std::string token;
};
bool ParseMtsLoginText(const std::string& text, MtsLoginText* out);

}  // namespace vywire
