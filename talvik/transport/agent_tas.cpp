/*
 * Signs the user in at the terminal access server and passes the result on to "MTS". A kLogin item
 * fills the login record and leads through a kConnect item to SendLoginRequest; OnFrame picks up
 * the answer, and a good one posts the server address and credentials as one message. Time-outs
 * and reconnects rebuild the request from the record. Kick and logout clear it, and with an empty
 * record no request is sent.
 */
#include "agent_tas.h"

#include <glog/logging.h>

#include "agent_mgr.h"
#include "clock.h"
#include "commands/command_table.h"
#include "send.h"
#include "terminal_protocol.pb.h"

namespace vywire {
namespace {

// Result code of a kick that ends this sign-in.
constexpr uint32_t kKickedElsewhere = 1;

}  // namespace

AgentTAS::AgentTAS() : AgentBase(kAgentTas) {}

AgentTAS::~AgentTAS() = default;

bool AgentTAS::OnMessage(MessagePtr& message) {
  // The base class gets the message first; only what it declines is sorted out here. Each branch
  // below moves the message on, so the result is true in every case.
  if (AgentBase::OnMessage(message)) return true;
  switch (message->Current().kind) {
    case kLogout: OnLogoutMessage(std::move(message)); break;
    case kLogin: OnLoginMessage(std::move(message)); break;
    default:
      LOG(INFO) << GetName() << " "
                << "vywire::AgentTAS::OnMessage"
                << " default " << message->Current().kind;
      InternalMessage::Advance(std::move(message));
      break;
  }
  return true;
}

void AgentTAS::OnLoginMessage(MessagePtr message) {
  // Refers into the message, so it is read and copied before AddItem and Advance change that
  // message. A body that does not parse stores nothing and asks for no connection.
  const Packet& frame = message->Current().packet;
  TerminalProtocol::LoginRequest request;
  if (request.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size()))) {
    login_.login_name = request.login_name();
    login_.password = request.password();
    login_.login_type = request.login_type();
    login_.online_state = request.online_state();
    login_.terminal_type = request.terminal_type();
    host_login_frame_ = frame;
    LOG(INFO) << "==TAS login " << login_.login_name << " " << login_.login_type << " " << login_.online_state;
    message->AddItem(kAgentTas, kConnect, std::string(), std::string());
  }
  InternalMessage::Advance(std::move(message));
}

void AgentTAS::OnConnectMessage(MessagePtr message) {
  // After a reconnect the agent rests in "connected" while its sign-in is under way, and stays
  // there when that sign-in is refused; a new sign-in from the host is sent there as well.
  if (state() == kStateConnected && fd_ >= 0) {
    // The open socket is reused, so the base class is passed by. The record already holds the new
    // data, because OnLoginMessage fills it before it appends the kConnect item.
    SendLoginRequest();
    InternalMessage::Advance(std::move(message));
    return;
  }
  AgentBase::OnConnectMessage(std::move(message));
}

void AgentTAS::OnConnect() {
  AgentBase::OnConnect();
  if (state() == kStateConnected) SendLoginRequest();
}

void AgentTAS::SendLoginRequest() {
  if (state() != kStateConnected && state() != kStateLoggingIn) return;
  if (login_.login_name.empty() || login_.password.empty()) return;
  set_connect_state(kStateLoggingIn);
  TerminalProtocol::LoginRequest request;
  request.set_login_name(login_.login_name);
  request.set_password(login_.password);
  request.set_login_type(login_.login_type);
  request.set_online_state(login_.online_state);
  request.set_terminal_type(login_.terminal_type);
  WriteLoginFrame(request.SerializePartialAsString());
}

void AgentTAS::WriteLoginFrame(std::string body) {
  if (!host_login_frame_) {
    SendRequest(vycmd::kLogin, body.data(), static_cast<uint32_t>(body.size()), kModeRequest, 0);
    return;
  }
  // The host's frame keeps its header and number; only the body is written anew.
  Packet frame = std::move(*host_login_frame_);
  // Moving out of an optional leaves it engaged, so it must be reset; otherwise the next sign-in
  // would take this branch again with a moved-from frame.
  host_login_frame_.reset();
  frame.body = std::move(body);
  // The length must follow the new body, which need not be as long as the host's.
  frame.header.len = static_cast<uint32_t>(frame.body.size());
  frame.tick = vybase::NowTick();
  AgentMgr::instance()->Post(
      std::make_unique<InternalMessage>(MessageItem{kAgentTas, kSend, std::string(), std::move(frame)}));
}

void AgentTAS::OnFrame(const Packet& packet) {
  if (fd_ < 0) return;
  switch (packet.header.cmd_id) {
    case vycmd::kLogin: OnLoginResponse(packet); break;
    case vycmd::kKickOffline: OnKickUserOffline(packet); break;
    default: break;
  }
}

void AgentTAS::OnLoginResponse(const Packet& packet) {
  // The request this agent writes passes here too.
  if (packet.header.mode != kModeAnswer) return;
  TerminalProtocol::LoginResponse response;
  // A refused or unreadable answer leaves the state and the record as they are.
  if (!response.ParseFromArray(packet.body.data(), static_cast<int>(packet.body.size())) ||
      response.result().code() != 0)
    return;
  set_connect_state(kStateLoggedIn);
  login_.user_id = response.user_id();
  login_.token = response.token();
  LOG(INFO) << "===TAS login successed! " << login_.user_id;

  auto handoff = std::make_unique<InternalMessage>();
  // The address goes first, because the kLogin item behind it makes the other agent append a
  // kConnect. User 42, terminal 3 and token "a|b" travel as "42|3|a|b".
  handoff->AddItem(kAgentMts, kSetAddress, response.mts_ip() + "_" + std::to_string(response.mts_port()),
                   std::string());
  handoff->AddItem(kAgentMts, kLogin,
                   std::to_string(login_.user_id) + "|" + std::to_string(login_.terminal_type) + "|" + login_.token,
                   std::string());
  AgentMgr::instance()->Post(std::move(handoff));
}

void AgentTAS::OnKickUserOffline(const Packet& packet) {
  if (packet.header.mode != kModeRequest) return;
  TerminalProtocol::KickUserOffline kick;
  if (!kick.ParseFromArray(packet.body.data(), static_cast<int>(packet.body.size())) ||
      kick.result().code() != kKickedElsewhere)
    return;
  const std::string remote = kick.ip() + ":" + std::to_string(kick.port());
  LOG(INFO) << "==TAS KickUserOffline " << login_.user_id << " remote_addr=" << remote;

  // One message carries both notices: "MTS" handles its item and advances the message to "MQ".
  auto notice = std::make_unique<InternalMessage>();
  notice->AddItem(kAgentMts, kKickOffline, remote, std::string());
  notice->AddItem(kAgentMq, kKickOffline, remote, std::string());
  AgentMgr::instance()->Post(std::move(notice));

  Close(kCloseKicked, "kickoffline");
  ResetLogin();
  set_connect_state(kStateInitialized);
}

void AgentTAS::SendKeepAlive() {
  if (!KeepAliveDue()) return;
  TerminalProtocol::KeepaliveRequest request;
  request.set_user_id(login_.user_id);
  const std::string body = request.SerializePartialAsString();
  SendRequest(vycmd::kKeepAlive, body.data(), static_cast<uint32_t>(body.size()), kModeRequest, 0);
}

void AgentTAS::OnRequestTimeout(const Packet& packet) {
  if (packet.header.cmd_id == vycmd::kLogin) SendLoginRequest();
}

// Drops the kept host frame too, so that a later sign-in cannot go out under an old number.
void AgentTAS::ResetLogin() {
  login_ = LoginRecord();
  host_login_frame_.reset();
}

void AgentTAS::OnLogoutMessage(MessagePtr message) {
  LOG(INFO) << "==" << GetName() << " UserLogout";
  ResetLogin();
  // Nothing is written for a sign-out: both connections are closed instead.
  message->AddItem(kAgentTas, kDisconnect, std::string(), std::string());
  // A message holding just this kLogout grows to TAS kDisconnect, MTS kLogout and, appended there,
  // MTS kDisconnect, so one message closes both connections in turn.
  message->AddItem(kAgentMts, kLogout, std::string(), std::string());
  InternalMessage::Advance(std::move(message));
}

}  // namespace vywire
