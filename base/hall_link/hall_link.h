// What the agent library and the hall program agree on for their local-socket link.
//
// The agent library listens on a local socket at a full path in a private folder and starts
// the hall program with one argument, "/tokenuserid:<user id>", and two environment variables:
// the socket's path and a random one-time key. The hall connects and sends the key as its first
// line; only then is the connection the current one and gets "/token:<session token>". The key
// admits one connection of the process the client started, once; the hall wipes it from the
// environment it started with. Neither the token nor the key ever appears on a command line or
// in a socket name.
//
// Texts travel as lines: UTF-8, ended by "\n"; a newline inside a text travels as a space. A
// line longer than kMaxLineBytes closes the connection.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hall_link {

// Environment variables of the hall program.
inline constexpr char kSocketPathEnv[] = "VY_HALL_SOCKET";
inline constexpr char kKeyEnv[] = "VY_HALL_KEY";

// The hall program's only argument: this prefix and the user id in decimal.
inline constexpr char kUserIdArgument[] = "/tokenuserid:";
// The text that hands the hall a session token: this prefix and the token.
inline constexpr char kTokenPrefix[] = "/token:";

inline constexpr int kMaxLineBytes = 64 * 1024;

// One text as it goes on the wire.
QByteArray encodeLine(const QString& text);

// Cuts received bytes into texts; keeps an unfinished line for the next bytes.
class LineReader {
 public:
  // Appends the texts completed by bytes to lines. False when a line grew beyond
  // kMaxLineBytes: the stream is broken and the reader keeps nothing.
  bool feed(const QByteArray& bytes, QStringList& lines);

 private:
  QByteArray pending_;
};

}  // namespace hall_link
