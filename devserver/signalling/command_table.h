// What a feature of a stand-in server registers: one handler per command, and the exchange a
// handler works with (the request, its connection, the directory, the answer and pushes).
//
// Threads: a table is filled before its server starts and only read afterwards; handlers and
// exchanges run on the server's thread.
#pragma once

#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "peer/wire_frame.h"

namespace devserver {

class SignallingServer;
class UserDirectory;

// Frame statuses of the stand-ins' answers.
constexpr uint16_t kStatusOk = 200;
constexpr uint16_t kStatusBadRequest = 400;    // the body does not decode
constexpr uint16_t kStatusUnauthorized = 401;  // not signed in, or a token that is not valid
constexpr uint16_t kStatusForbidden = 403;     // about another user, or not allowed
constexpr uint16_t kStatusNotFound = 404;      // no such user, friend, branch or command

constexpr uint8_t kModeRequest = 1;
constexpr uint8_t kModeAnswer = 2;
constexpr uint8_t kModeOneWay = 9;

// One connection of a client.
struct Session {
  int id = 0;            // 1 for a server's first connection, 2 for its next, ...
  uint64_t user_id = 0;  // 0 until signed in
  uint32_t terminal_type = 0;
};

class Exchange {
 public:
  Exchange(SignallingServer& server, Session& session, const WireFrame& request);

  const WireFrame& request() const { return request_; }
  Session& session() { return session_; }
  UserDirectory& directory();

  // Decodes the body strictly (a missing required field fails); on failure answers 400.
  bool Parse(google::protobuf::MessageLite& message);
  // True when user_id is the user signed in on this connection; otherwise answers 403.
  bool IsSessionUser(uint64_t user_id);
  // Answers a request of mode 1 (mode 2, its command and sequence number); nothing for mode 9.
  void Answer(const google::protobuf::MessageLite& body, uint16_t status = kStatusOk);
  void AnswerStatus(uint16_t status);
  // The body when status is 200; otherwise the status alone, with no body.
  void AnswerOrStatus(uint16_t status, const google::protobuf::MessageLite& body);
  // A request of the server to every connection of user on this server. Returns the sequence
  // number it carries, 0 when the user has no connection here.
  uint32_t Push(uint64_t user_id, uint16_t cmd, const google::protobuf::MessageLite& body, uint8_t mode = kModeRequest);

 private:
  void Reply(std::string body, uint16_t status);

  SignallingServer& server_;
  Session& session_;
  const WireFrame& request_;
};

using CommandHandler = std::function<void(Exchange&)>;

enum class Access { kSignedIn, kAnyone };

class CommandTable {
 public:
  struct Entry {
    CommandHandler handler;
    Access access;
  };

  // One handler per command: registering a command twice throws std::logic_error.
  void Add(uint16_t cmd, CommandHandler handler, Access access = Access::kSignedIn);
  // Null when the command has no handler.
  const Entry* Find(uint16_t cmd) const;

 private:
  std::map<uint16_t, Entry> entries_;
};

}  // namespace devserver
