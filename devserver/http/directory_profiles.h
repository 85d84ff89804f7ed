// The HTTP stand-in's user cards and profile edits backed by the signalling stand-in's directory,
// so that a client sees over HTTP the same users it signs in as. A card carries every key the
// service's card has; members set with SetCardMember replace what the directory would give (a
// test shapes odd cards this way: "null" texts, "http" logos, numbers beyond 32 bits).
//
// Threads: any thread but a signalling server's own, outside the directory's lock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "http_stand_in.h"

namespace devserver {

class UserDirectory;

// The card's "result" object, or none for an unknown user.
std::optional<std::string> DirectoryCard(UserDirectory& directory, std::uint64_t user_id);

// Replaces one member of the user's card; raw_json is the member's JSON value as written
// ("\"text\"", "12", "null").
void SetCardMember(UserDirectory& directory, std::uint64_t user_id, const std::string& key,
                   const std::string& raw_json);

// An accepted edit of the form's fields (as the client posts them) onto the user's card.
void ApplyCardEdit(UserDirectory& directory, std::uint64_t user_id, const std::map<std::string, std::string>& fields);

// Points the stand-in's user cards and edits at the directory.
void ServeDirectoryCards(HttpStandIn& http, UserDirectory& directory);

}  // namespace devserver
