/*
 * Adds sign-in, keep-alive and group subscription handlers to the base server's command table,
 * then hands that table to InstallFeatures. A successful sign-in stores the user id in the
 * connection's session, and the subscription handlers check their requests against it.
 * Subscriptions stay in the user's directory entry until the user's last connection closes.
 */
#include "signalling/message_transfer_server.h"

#include "MessageTransferServer.pb.h"
#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/user_directory.h"

namespace devserver {

MessageTransferServer::MessageTransferServer(UserDirectory& directory) : SignallingServer("MTS", directory) {
  // Open to anyone because the base server refuses other commands while the session's user id is
  // 0, and this handler is what sets it.
  commands().Add(
      vycmd::kMtsLogin, [this](Exchange& e) { OnLogin(e); }, Access::kAnyone);
  commands().Add(vycmd::kRegisterInterestGroupId, [this](Exchange& e) { OnSubscribe(e); });
  commands().Add(vycmd::kUnRegisterInterestGroupId, [this](Exchange& e) { OnUnsubscribe(e); });
  commands().Add(vycmd::kMtsKeepAlive, [](Exchange& e) { e.AnswerStatus(kStatusOk); });
  InstallFeatures(Server::kMessageTransfer, commands());
}

// Stopping here, while this class still exists, lets the closing connections reach its
// OnSessionClosed.
MessageTransferServer::~MessageTransferServer() { Stop(); }

void MessageTransferServer::AnswerLoginsWith(uint16_t status) {
  RunOnServer([&] { forced_login_status_ = status; });
}

void MessageTransferServer::OnLogin(Exchange& exchange) {
  vy_mts::LoginRequest request;
  if (!exchange.Parse(request)) return;
  if (forced_login_status_ != 0) {
    exchange.AnswerStatus(forced_login_status_);
    return;
  }
  const bool valid = exchange.directory().With([&](DirectoryData& data) {
    const UserEntry* user = data.Find(request.user_id());
    // Without the empty check, a user with no token would match a request that carries none.
    return user && !user->token.empty() && user->token == request.token();
  });
  if (!valid) {
    exchange.AnswerStatus(kStatusUnauthorized);
    return;
  }
  exchange.session().user_id = request.user_id();
  exchange.session().terminal_type = request.dev_type();
  exchange.AnswerStatus(kStatusOk);
}

void MessageTransferServer::OnSubscribe(Exchange& exchange) {
  vy_mts::RegisterInterestGroupIdRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  exchange.directory().With([&](DirectoryData& data) {
    UserEntry* user = data.Find(request.user_id());
    if (!user) return;
    for (const vy_im_group::GroupId& group : request.groupid_list()) {
      // Keyed by number, so a repeated group keeps one entry with the latest type.
      user->groups[group.number()] = static_cast<uint32_t>(group.type());
    }
  });
  exchange.AnswerStatus(kStatusOk);
}

void MessageTransferServer::OnUnsubscribe(Exchange& exchange) {
  vy_mts::UnRegisterInterestGroupIdRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  exchange.directory().With([&](DirectoryData& data) {
    UserEntry* user = data.Find(request.user_id());
    if (!user) return;
    for (const vy_im_group::GroupId& group : request.groupid_list()) user->groups.erase(group.number());
  });
  exchange.AnswerStatus(kStatusOk);
}

// The closed connection is already off the list: of user 7's two connections, the first to close
// leaves the groups alone and the second clears them.
void MessageTransferServer::OnSessionClosed(const Session& session) {
  if (session.user_id == 0 || HasConnection(session.user_id)) return;
  directory().With([&](DirectoryData& data) {
    if (UserEntry* user = data.Find(session.user_id)) user->groups.clear();
  });
}

}  // namespace devserver
