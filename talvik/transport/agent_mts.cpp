/*
 * Runs the sign-in at the message transfer server and the group subscriptions that hang on it. A
 * kLogin item brings the credentials and appends a kConnect item; once connected, OnConnect or
 * OnTimer sends the request, and the answer sets the state to logged in and sends the groups
 * again. The group map is filled by watching requests in OnFrame, not by a direct call. Kick and
 * logout wipe credentials and groups, after which SendLoginRequest stays silent until a new
 * kLogin.
 */
#include "agent_mts.h"

#include <glog/logging.h>

#include <charconv>

#include "MessageTransferServer.pb.h"
#include "agent_mgr.h"
#include "agent_tas.h"
#include "clock.h"
#include "commands/command_table.h"
#include "send.h"

namespace vywire {
namespace {

// Both bounds are exclusive: 4000000001 to 4294967294 are reserved, 4000000000 and 4294967295 are
// not.
constexpr uint64_t kReservedAbove = 4000000000ull;
constexpr uint64_t kReservedBelow = 4294967295ull;

// True only when the whole text is one number that fits the type: an empty text, a leading blank,
// "12x" and an overflow all fail. For "12x" *out has already become 12, so it must not be used
// after false.
template <typename Number>
bool ParseDecimal(const std::string& text, Number* out) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *out);
  return !text.empty() && error == std::errc() && stop == end;
}

// Writes a group list request with the user id and the groups in the map's order.
void SendGroups(uint64_t user_id, const std::map<uint64_t, uint32_t>& groups) {
  vy_mts::RegisterInterestGroupIdRequest request;
  request.set_user_id(user_id);
  for (const auto& [number, type] : groups) {
    vy_im_group::GroupId* group = request.add_groupid_list();
    group->set_number(number);
    group->set_type(static_cast<vy_im_group::GroupType>(type));
    LOG(INFO) << "subscribe group " << number << " " << type << " " << user_id;
  }
  const std::string body = request.SerializePartialAsString();
  SendRequest(vycmd::kRegisterInterestGroupId, body.data(), static_cast<uint32_t>(body.size()), kModeRequest, 0);
}

}  // namespace

bool ParseMtsLoginText(const std::string& text, MtsLoginText* out) {
  const size_t first = text.find('|');
  if (first == std::string::npos) return false;
  const size_t second = text.find('|', first + 1);
  if (second == std::string::npos) return false;
  // Filled aside so that *out stays untouched on failure. "42|3|a|b" has its separators at 2 and 4
  // and gives user 42, terminal 3 and token "a|b".
  MtsLoginText parsed;
  if (!ParseDecimal(text.substr(0, first), &parsed.user_id) ||
      !ParseDecimal(text.substr(first + 1, second - first - 1), &parsed.terminal_type)) {
    return false;
  }
  parsed.token = text.substr(second + 1);
  *out = std::move(parsed);
  return true;
}

AgentMTS::AgentMTS() : AgentBase(kAgentMts) {}

AgentMTS::~AgentMTS() = default;

bool AgentMTS::IsReservedUserId(uint64_t user_id) { return user_id > kReservedAbove && user_id < kReservedBelow; }

bool AgentMTS::OnMessage(MessagePtr& message) {
  if (AgentBase::OnMessage(message)) return true;
  switch (message->Current().kind) {
    case kKickOffline: OnKickMessage(std::move(message)); break;
    case kLogout: OnLogoutMessage(std::move(message)); break;
    case kLogin: OnLoginMessage(std::move(message)); break;
    default:
      LOG(INFO) << "vywire::AgentMTS::OnMessage"
                << " default " << message->Current().kind;
      InternalMessage::Advance(std::move(message));
      break;
  }
  return true;
}

void AgentMTS::OnLoginMessage(MessagePtr message) {
  MtsLoginText login;
  if (!ParseMtsLoginText(message->Current().text, &login)) {
    LOG(INFO) << "user_id|terminal_type|token format error!";
    InternalMessage::Advance(std::move(message));
    return;
  }
  user_id_ = login.user_id;
  terminal_type_ = login.terminal_type;
  token_ = std::move(login.token);
  LOG(INFO) << GetName() << " " << user_id_ << " " << terminal_type_;
  // Appended after the credentials are stored, so they are in place when OnConnect signs in. A
  // malformed text has returned above, leaving the old credentials and asking for no connection.
  message->AddItem(kAgentMts, kConnect, std::string(), std::string());
  InternalMessage::Advance(std::move(message));
}

void AgentMTS::OnConnect() {
  AgentBase::OnConnect();
  if (state() == kStateConnected && !IsReservedUserId(user_id_)) SendLoginRequest();
}

void AgentMTS::OnTimer() {
  AgentBase::OnTimer();
  // Signs in from here whenever it rests connected: a reserved user id, or a reconnect whose
  // sign-in has not been answered in time.
  const uint32_t since_reconnect = vybase::NowTick() - last_reconnect_tick_;
  // The unsigned difference survives a wrap of the tick: 200 minus 4294967000 gives 496 ms. A
  // request that goes out changes the state to logging in, so the next timer call does not repeat
  // it.
  if (state() == kStateConnected && since_reconnect > AgentMgr::instance()->timing().reconnect_interval_ms) {
    SendLoginRequest();
  }
}

void AgentMTS::SendLoginRequest() {
  // Logging in is allowed too, because OnRequestTimeout repeats the request from that state. User
  // id 0, checked next, means that no credentials are held, as at the start and after ResetLogin.
  if (state() != kStateConnected && state() != kStateLoggingIn) return;
  if (user_id_ == 0) return;
  set_connect_state(kStateLoggingIn);
  vy_mts::LoginRequest request;
  request.set_user_id(user_id_);
  request.set_dev_type(terminal_type_);
  request.set_token(token_);
  const std::string body = request.SerializePartialAsString();
  SendRequest(vycmd::kMtsLogin, body.data(), static_cast<uint32_t>(body.size()), kModeRequest, 0);
}

void AgentMTS::OnFrame(const Packet& packet) {
  switch (packet.header.cmd_id) {
    case vycmd::kRegisterInterestGroupId: OnSubscribeGroups(packet); break;
    case vycmd::kUnRegisterInterestGroupId: OnUnsubscribeGroups(packet); break;
    default: break;
  }
  // The group requests above are recorded even without a socket, whereas a login frame counts only
  // while one is open.
  if (fd_ >= 0 && packet.header.cmd_id == vycmd::kMtsLogin) OnLoginResponse(packet);
}

void AgentMTS::OnSubscribeGroups(const Packet& packet) {
  // The host's own subscription, as it is written.
  if (packet.header.mode != kModeRequest) return;
  vy_mts::RegisterInterestGroupIdRequest request;
  if (!request.ParseFromArray(packet.body.data(), static_cast<int>(packet.body.size()))) return;
  for (const vy_im_group::GroupId& group : request.groupid_list()) {
    // emplace leaves an existing entry alone: group 7 first seen with type 1 stays type 1 until it
    // is unsubscribed.
    groups_.emplace(group.number(), static_cast<uint32_t>(group.type()));
    LOG(INFO) << "subscribe group " << group.number() << " " << group.type();
  }
}

void AgentMTS::OnUnsubscribeGroups(const Packet& packet) {
  if (packet.header.mode != kModeRequest) return;
  vy_mts::UnRegisterInterestGroupIdRequest request;
  if (!request.ParseFromArray(packet.body.data(), static_cast<int>(packet.body.size()))) return;
  for (const vy_im_group::GroupId& group : request.groupid_list()) {
    groups_.erase(group.number());
    LOG(INFO) << "unsubscribe group " << group.number() << " " << group.type();
  }
}

void AgentMTS::OnLoginResponse(const Packet& packet) {
  if (packet.header.mode != kModeAnswer) return;
  // Whatever the status: the host hears it through its callback, and the groups go out again.
  set_connect_state(kStateLoggedIn);
  Resubscribe();
  if (packet.header.error == kStatusOk) {
    LOG(INFO) << "===" << GetName() << " login successed " << user_id_;
  } else {
    LOG(INFO) << "===" << GetName() << " login failed " << user_id_ << " error=" << packet.header.error;
  }
}

void AgentMTS::Resubscribe() {
  if (!groups_.empty()) SendGroups(user_id_, groups_);
}

void AgentMTS::SendKeepAlive() {
  if (KeepAliveDue()) SendRequest(vycmd::kMtsKeepAlive, nullptr, 0, kModeRequest, 0);
}

void AgentMTS::OnRequestTimeout(const Packet& packet) {
  if (packet.header.cmd_id == vycmd::kMtsLogin) SendLoginRequest();
  // Sends the map as it is now, not the packet that timed out, so groups added or removed since
  // are taken into account.
  if (packet.header.cmd_id == vycmd::kRegisterInterestGroupId) Resubscribe();
}

// The zero id blocks SendLoginRequest, and clearing the groups keeps the next user from inheriting
// them.
void AgentMTS::ResetLogin() {
  user_id_ = 0;
  terminal_type_ = 0;
  token_.clear();
  groups_.clear();
}

void AgentMTS::OnKickMessage(MessagePtr message) {
  LOG(INFO) << "==" << GetName() << " KickUserOffline";
  // The next item takes the kick on to the event agent.
  InternalMessage::Advance(std::move(message));
  Close(kCloseKicked, "kickoffline");
  ResetLogin();
  set_connect_state(kStateInitialized);
}

void AgentMTS::OnLogoutMessage(MessagePtr message) {
  LOG(INFO) << "==" << GetName() << " UserLogout";
  // Wiped before the disconnect, so that no timer call can sign in again with the old credentials
  // meanwhile.
  ResetLogin();
  message->AddItem(kAgentMts, kDisconnect, std::string(), std::string());
  InternalMessage::Advance(std::move(message));
}

}  // namespace vywire
