// Online states on the stand-in terminal access server: asking for users' states, and changing
// one's own, which every friend hears of through a push.
#include <cstdint>
#include <vector>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/signed_in_user.h"
#include "terminal_protocol.pb.h"

namespace devserver {
namespace {

namespace tp = TerminalProtocol;

// Users that are not known are left out.
void GetUserOnlineState(Exchange& exchange) {
  tp::GetUserOnlineStateRequest request;
  if (!exchange.Parse(request)) return;
  tp::GetUserOnlineStateResponse response;
  exchange.directory().With([&](DirectoryData& data) {
    for (const uint64_t id : request.user_id()) {
      const UserEntry* user = data.Find(id);
      if (!user) continue;
      tp::UserOnlineStateInfo* info = response.add_user_info();
      info->set_user_id(id);
      info->set_online_state(user->presence.online_state);
      info->set_terminal_type(user->presence.terminal_type);
      info->set_has_camera(false);
      if (user->presence.online_state != 0) {
        info->set_mts_ip(data.mts_host);
        info->set_mts_port(data.mts_port);
      }
    }
  });
  exchange.Answer(response);
}

void ChangeOnlineState(Exchange& exchange) {
  tp::ChangeOnlineStateRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::FriendOnlineStateNotify notify;
  notify.set_user_id(request.user_id());
  notify.set_terminal_type(request.terminal_type());
  notify.set_online_state(request.online_state());
  std::vector<uint64_t> friends;
  exchange.directory().With([&](DirectoryData& data) {
    UserEntry& me = SignedInUser(data, exchange);
    me.presence = Presence{request.online_state(), request.terminal_type()};
    for (const auto& [id, link] : me.friends) friends.push_back(id);
    notify.set_mts_ip(data.mts_host);
    notify.set_mts_port(data.mts_port);
  });
  exchange.AnswerStatus(kStatusOk);
  for (const uint64_t id : friends) exchange.Push(id, vycmd::kFriendOnlineState, notify);
}

void AddPresenceCommands(CommandTable& table) {
  table.Add(vycmd::kGetUserOnlineState, &GetUserOnlineState);
  table.Add(vycmd::kChangeOnlineState, &ChangeOnlineState);
}

const FeatureRegistration kPresence(Server::kTerminalAccess, &AddPresenceCommands);

}  // namespace
}  // namespace devserver
