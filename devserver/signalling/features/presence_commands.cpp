// Online states on the stand-in terminal access server: asking for users' states, and changing
// one's own, which every friend hears of through a push (as of a sign-in and a sign-out).
#include <cstdint>
#include <vector>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/features/signed_in_user.h"
#include "signalling/presence_notice.h"
#include "terminal_protocol.pb.h"

namespace devserver {
namespace {

namespace tp = TerminalProtocol;

// Users that are not known are left out; users who are not signed in are reported offline,
// without an address.
void GetUserOnlineState(Exchange& exchange) {
  tp::GetUserOnlineStateRequest request;
  if (!exchange.Parse(request)) return;
  tp::GetUserOnlineStateResponse response;
  exchange.directory().With([&](DirectoryData& data) {
    for (const uint64_t id : request.user_id()) {
      if (const UserEntry* user = data.Find(id)) FillOnlineState(data, *user, *response.add_user_info());
    }
  });
  exchange.Answer(response);
}

void ChangeOnlineState(Exchange& exchange) {
  tp::ChangeOnlineStateRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  tp::FriendOnlineStateNotify notify;
  const std::vector<uint64_t> friends = exchange.directory().With([&](DirectoryData& data) {
    UserEntry& me = SignedInUser(data, exchange);
    me.presence = Presence{true, request.online_state(), request.terminal_type()};
    return PresenceNotice(data, me, notify);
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
