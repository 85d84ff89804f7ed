/*
 * Copies a user's directory entry into the two protobuf messages that report presence, leaving the
 * server address fields unset unless the user is signed in.
 */
#include "signalling/presence_notice.h"

namespace devserver {

std::vector<uint64_t> PresenceNotice(const DirectoryData& data, const UserEntry& user,
                                     TerminalProtocol::FriendOnlineStateNotify& notify) {
  notify.set_user_id(user.profile.user_id);
  notify.set_terminal_type(user.presence.terminal_type);
  notify.set_online_state(user.presence.online_state);
  if (user.presence.signed_in) {
    notify.set_mts_ip(data.mts_host);
    notify.set_mts_port(data.mts_port);
  }
  // Only the ids are copied out, so the caller can send the notice after it has released the
  // directory's lock.
  std::vector<uint64_t> friends;
  for (const auto& [id, link] : user.friends) friends.push_back(id);
  return friends;
}

void FillOnlineState(const DirectoryData& data, const UserEntry& user, TerminalProtocol::UserOnlineStateInfo& info) {
  info.set_user_id(user.profile.user_id);
  info.set_online_state(user.presence.online_state);
  info.set_terminal_type(user.presence.terminal_type);
  info.set_has_camera(false);
  if (user.presence.signed_in) {
    info.set_mts_ip(data.mts_host);
    info.set_mts_port(data.mts_port);
  }
}

}  // namespace devserver
