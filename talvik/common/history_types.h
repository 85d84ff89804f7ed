// The kinds of stored message that the history requests ask for and that their answers repeat:
// chat contents, and the friend and group notices stored while the user was away. An answer is
// told apart by the first kind it repeats.
#pragma once

#include <cstdint>

namespace talvik {

// Text, picture, voice and the other chat contents.
constexpr uint32_t kChatMessageTypes[] = {0, 1, 2, 3, 4, 5, 6};
constexpr uint32_t kLastChatMessageType = 6;

// Stored notices.
constexpr uint32_t kNoticeFriendAdded = 5001;       // a friendship was made
constexpr uint32_t kNoticeJoinGroupVerify = 5002;   // someone asks to join a group the user manages
constexpr uint32_t kNoticeFriendVerify = 5003;      // someone asks to become a friend
constexpr uint32_t kNoticeJoinGroupOutcome = 5004;  // the outcome of the user's own join request
constexpr uint32_t kStoredNoticeTypes[] = {kNoticeFriendAdded, kNoticeJoinGroupVerify, kNoticeFriendVerify,
                                           kNoticeJoinGroupOutcome};

inline bool IsChatMessageType(uint32_t type) { return type <= kLastChatMessageType; }

}  // namespace talvik
