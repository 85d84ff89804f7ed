/*
 * Translates the current item of a message into a call of the packet handler, then advances the
 * message. Connection events go through ReportConnection with their own event codes, while frames,
 * time-outs and send failures hand over a packet. An unknown kind is logged and still advanced.
 */
#include "agent_mq.h"

#include <glog/logging.h>

#include "send.h"

namespace vywire {

AgentMQ::AgentMQ(IMessageHandler* handler) : AgentBase(kAgentMq), handler_(handler) {}

AgentMQ::~AgentMQ() = default;

bool AgentMQ::OnMessage(MessagePtr& message) {
  switch (message->Current().kind) {
    case kConnected: OnConnectedMessage(*message); break;
    case kConnectFailed: OnConnectFailedMessage(*message); break;
    // This handler takes the message over and advances it itself, so the code must return here:
    // the pointer is empty after the move and must not reach the Advance below.
    case kDisconnect: OnDisconnectMessage(std::move(message)); return true;
    case kKickOffline: OnKickOfflineMessage(*message); break;
    case kRecv: OnRecvMessage(*message); break;
    case kTimeOut: OnTimeOutMessage(*message); break;
    case kSendFailed: OnSendFailedMessage(*message); break;
    default: LOG(INFO) << "AgentMQ::OnMessage default"; break;
  }
  InternalMessage::Advance(std::move(message));
  return true;
}

void AgentMQ::ReportConnection(int32_t code, const MessageItem& item) {
  handler_->OnConnectionEvent(code, item.text.c_str(), item.packet.body.c_str());
}

void AgentMQ::OnConnectedMessage(const InternalMessage& message) {
  ReportConnection(kEventConnected, message.Current());
}

void AgentMQ::OnConnectFailedMessage(const InternalMessage& message) {
  ReportConnection(kEventConnectFailed, message.Current());
}

void AgentMQ::OnDisconnectMessage(MessagePtr message) {
  ReportConnection(kEventClosed, message->Current());
  InternalMessage::Advance(std::move(message));
}

void AgentMQ::OnKickOfflineMessage(const InternalMessage& message) {
  LOG(INFO) << "MQ "
            << "vywire::AgentMQ::OnKickOfflineMessage";
  ReportConnection(kEventKicked, message.Current());
}

void AgentMQ::OnRecvMessage(const InternalMessage& message) { handler_->OnPacket(message.Current().packet); }

// Takes the packet from the message's first item, not from the current one as OnRecvMessage does.
void AgentMQ::OnTimeOutMessage(const InternalMessage& message) { handler_->OnPacketTimeOut(message.Item(0).packet); }

void AgentMQ::OnSendFailedMessage(const InternalMessage& message) {
  handler_->OnPacketSendFailed(message.Item(0).packet);
}

}  // namespace vywire
