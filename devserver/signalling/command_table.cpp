/*
 * Gives command handlers their view of one request and keeps the table that maps commands to
 * handlers. The answering methods all end in Reply, which addresses the answer from the request,
 * while Push goes through the server to a user's connections.
 */
#include "signalling/command_table.h"

#include <stdexcept>

#include "proto/decode_body.h"
#include "signalling/signalling_server.h"

namespace devserver {

// Keeps references only, so an Exchange must not outlive the request or the session.
Exchange::Exchange(SignallingServer& server, Session& session, const WireFrame& request)
    : server_(server), session_(session), request_(request) {}

UserDirectory& Exchange::directory() { return server_.directory(); }

// On false the answer has already gone out, so the handler should just return; the same holds for
// IsSessionUser.
bool Exchange::Parse(google::protobuf::MessageLite& message) {
  if (vyproto::DecodeBody(message, request_.body)) return true;
  AnswerStatus(kStatusBadRequest);
  return false;
}

bool Exchange::IsSessionUser(uint64_t user_id) {
  if (user_id == session_.user_id) return true;
  AnswerStatus(kStatusForbidden);
  return false;
}

void Exchange::Answer(const google::protobuf::MessageLite& body, uint16_t status) {
  // Partial serialization skips the check for required fields, so an incomplete message can be
  // sent too.
  Reply(body.SerializePartialAsString(), status);
}

void Exchange::AnswerStatus(uint16_t status) { Reply(std::string(), status); }

void Exchange::AnswerOrStatus(uint16_t status, const google::protobuf::MessageLite& body) {
  if (status == kStatusOk) {
    Answer(body);
  } else {
    AnswerStatus(status);
  }
}

void Exchange::Reply(std::string body, uint16_t status) {
  if (request_.mode != kModeRequest) return;
  WireFrame answer;
  answer.mode = kModeAnswer;
  answer.cmd = request_.cmd;
  answer.client_kind = request_.client_kind;
  answer.status = status;
  answer.cseq = request_.cseq;
  answer.body = std::move(body);
  server_.Write(session_.id, answer);
}

uint32_t Exchange::Push(uint64_t user_id, uint16_t cmd, const google::protobuf::MessageLite& body, uint8_t mode) {
  return server_.PushOnServer(user_id, cmd, body.SerializePartialAsString(), mode);
}

void CommandTable::Add(uint16_t cmd, CommandHandler handler, Access access) {
  // emplace leaves an existing entry untouched, so a duplicate throws with the first handler still
  // in place.
  if (!entries_.emplace(cmd, Entry{std::move(handler), access}).second) {
    throw std::logic_error("command registered twice: " + std::to_string(cmd));
  }
}

const CommandTable::Entry* CommandTable::Find(uint16_t cmd) const {
  const auto it = entries_.find(cmd);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace devserver
