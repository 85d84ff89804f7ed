/*
 * Answers sign-ins and keep-alives and keeps each user's presence in the directory in step with
 * her connections. A sign-in checks the digest, kicks an older connection, stores token and
 * presence, answers, and then tells friends; the end of the last connection resets the presence
 * and tells them too. Pushes are made outside With, so the directory's lock is not held while
 * writing. The two controls change their fields on the server's thread, where the handlers read
 * them, so those need no lock.
 */
#include "signalling/terminal_access_server.h"

#include <cstdio>
#include <random>
#include <vector>

#include "commands/command_table.h"
#include "signalling/feature_registry.h"
#include "signalling/presence_notice.h"
#include "signalling/terminal_result.h"
#include "signalling/user_directory.h"

namespace devserver {
namespace {

namespace tp = TerminalProtocol;

std::string RandomToken() {
  std::random_device random;
  char text[33];
  // Round i writes 8 digits at 8 * i and a zero that the next round overwrites; the last zero
  // lands in text[32], hence 33 bytes.
  for (int i = 0; i < 4; ++i) std::snprintf(text + 8 * i, 9, "%08x", random());
  return std::string(text, 32);
}

}  // namespace

TerminalAccessServer::TerminalAccessServer(UserDirectory& directory) : SignallingServer("TAS", directory) {
  // Open to anyone, since a connection is not signed in until this handler has run.
  commands().Add(
      vycmd::kLogin, [this](Exchange& e) { OnLogin(e); }, Access::kAnyone);
  commands().Add(vycmd::kKeepAlive, [this](Exchange& e) { OnKeepAlive(e); });
  InstallFeatures(Server::kTerminalAccess, commands());
}

TerminalAccessServer::~TerminalAccessServer() { Stop(); }

void TerminalAccessServer::RefuseLogins(uint32_t code) {
  RunOnServer([&] { refusal_ = code; });
}

void TerminalAccessServer::IssueToken(std::string token) {
  RunOnServer([&] { fixed_token_ = std::move(token); });
}

uint32_t TerminalAccessServer::Kick(uint64_t user_id, const std::string& ip, uint32_t port, uint32_t code) {
  tp::KickUserOffline kick;
  SetResult(kick.mutable_result(), code, "您的账号已在别处登录");
  kick.set_ip(ip);
  kick.set_port(port);
  uint32_t cseq = 0;
  RunOnServer([&] {
    // Only code 1 ends the token, and it does so before the push, so a client that has heard of
    // the kick finds the old token already refused.
    if (code == kKickSignedInElsewhere) {
      directory().With([&](DirectoryData& data) {
        if (UserEntry* user = data.Find(user_id)) user->token.clear();
      });
    }
    cseq = PushOnServer(user_id, vycmd::kKickOffline, kick.SerializeAsString(), kModeRequest);
  });
  return cseq;
}

void TerminalAccessServer::OnLogin(Exchange& exchange) {
  tp::LoginRequest request;
  if (!exchange.Parse(request)) return;
  tp::LoginResponse response;
  if (refusal_ != kLoginAccepted) {
    SetResult(response.mutable_result(), refusal_, "sign-in refused");
    exchange.Answer(response);
    return;
  }
  // A sign-in of an account that is signed in on another connection takes over: that connection
  // is kicked (which ends its token) before this one gets a token of its own.
  const uint64_t existing = exchange.directory().With([&](DirectoryData& data) -> uint64_t {
    UserEntry* user = data.FindByLogin(request.login_name());
    // A wrong digest gives 0 here, so a failed sign-in kicks nobody.
    return user && user->profile.password_digest == request.password() ? user->profile.user_id : 0;
  });
  // This session does not carry the id yet, so HasConnection finds another connection; signing in
  // again on the same one kicks nothing.
  if (existing != 0 && existing != exchange.session().user_id && HasConnection(existing)) {
    Kick(existing, kHost, static_cast<uint32_t>(port()));
  }
  const uint64_t user_id = exchange.directory().With([&](DirectoryData& data) -> uint64_t {
    UserEntry* user = data.FindByLogin(request.login_name());
    if (!user || user->profile.password_digest != request.password()) return 0;
    // A fixed token wins; otherwise one still stored is handed out again, and a new one is made
    // only after a kick or for a first sign-in.
    if (!fixed_token_.empty()) {
      user->token = fixed_token_;
    } else if (user->token.empty()) {
      user->token = RandomToken();
    }
    user->presence = Presence{true, request.online_state(), request.terminal_type()};
    const UserProfile& profile = user->profile;
    SetResult(response.mutable_result(), kLoginAccepted, "ok");
    response.set_user_id(profile.user_id);
    response.set_vy_number(profile.vy_number);
    response.set_nick_name(profile.nick_name);
    response.set_avatar_id(std::to_string(profile.avatar_id));
    response.set_avatar(profile.avatar);
    response.set_token(user->token);
    response.set_mts_ip(data.mts_host);
    response.set_mts_port(data.mts_port);
    return profile.user_id;
  });
  // 0 can stand for failure because AddUser refuses a user with id 0.
  if (user_id == 0) {
    SetResult(response.mutable_result(), kLoginWrongPassword, "账号或密码错误");
  } else {
    exchange.session().user_id = user_id;
    exchange.session().terminal_type = request.terminal_type();
  }
  exchange.Answer(response);
  if (user_id != 0) TellFriendsOfPresence(user_id);
}

void TerminalAccessServer::OnKeepAlive(Exchange& exchange) {
  tp::KeepaliveRequest request;
  if (!exchange.Parse(request) || !exchange.IsSessionUser(request.user_id())) return;
  exchange.AnswerStatus(kStatusOk);
}

void TerminalAccessServer::OnSessionClosed(const Session& session) {
  if (session.user_id == 0 || HasConnection(session.user_id)) return;
  // Only the presence goes back to its offline default; the token outlives the connection.
  directory().With([&](DirectoryData& data) {
    if (UserEntry* user = data.Find(session.user_id)) user->presence = Presence{};
  });
  // A service that goes away tells no one of the users it drops.
  if (stopping()) return;
  TellFriendsOfPresence(session.user_id);
  EndSessionFeatures(Server::kTerminalAccess, directory(), session.user_id);
}

void TerminalAccessServer::TellFriendsOfPresence(uint64_t user_id) {
  tp::FriendOnlineStateNotify notify;
  const std::vector<uint64_t> friends = directory().With([&](DirectoryData& data) {
    const UserEntry* user = data.Find(user_id);
    return user ? PresenceNotice(data, *user, notify) : std::vector<uint64_t>();
  });
  const std::string body = notify.SerializeAsString();
  // The notice is serialized once for all friends; one who is not connected here is passed over.
  for (const uint64_t id : friends) PushOnServer(id, vycmd::kFriendOnlineState, body, kModeRequest);
}

}  // namespace devserver
