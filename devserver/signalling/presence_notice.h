// What a user's friends hear when she signs in, changes her state or signs out: her state, with
// the message transfer server's address only while she is signed in. The online-state answer
// reports a user the same way.
//
// Threads: call under the directory's lock (inside UserDirectory::With).
#pragma once

#include <cstdint>
#include <vector>

#include "signalling/user_directory.h"
#include "terminal_protocol.pb.h"

namespace devserver {

// Fills the push of user's present state; returns the friends to send it to.
std::vector<uint64_t> PresenceNotice(const DirectoryData& data, const UserEntry& user,
                                     TerminalProtocol::FriendOnlineStateNotify& notify);

// One entry of an online-state answer.
void FillOnlineState(const DirectoryData& data, const UserEntry& user, TerminalProtocol::UserOnlineStateInfo& info);

}  // namespace devserver
