// What the client and the hall program agree on to open their local link. The client makes a
// private folder under $XDG_RUNTIME_DIR, listens there on a full socket path, and starts the
// hall program with the only argument "/tokenuserid:<id>" and these two variables set: the
// socket path and a random one-time key. The hall program reads and unsets both at start,
// connects, and sends the key as its first line; the client answers with "/token:<token>".
// Every message both ways is one UTF-8 line ended by "\n".
#pragma once

#include <cstddef>

namespace hall_link {

// Full path of the client's local server socket.
inline constexpr char kSocketVariable[] = "VY_HALL_SOCKET";
// The one-time key the hall program proves itself with; one line of printable text.
inline constexpr char kKeyVariable[] = "VY_HALL_KEY";

// The hall program's only argument: this prefix and the decimal user id.
inline constexpr char kUserIdArgument[] = "/tokenuserid:";
// The client's first line (and any later token change): this prefix and the session token.
inline constexpr char kTokenPrefix[] = "/token:";

// A line longer than this (without its "\n") closes the link.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

}  // namespace hall_link
