// The event agent "MQ": turns connection events, received frames, time-outs and send
// failures into calls of the packet handler. It has no connection.
//
// Threads: constructed on the starting thread; everything else runs on the worker thread of
// its group (the extra group), so every handler call, and every host callback behind it,
// runs there one at a time.
#pragma once

#include "agent_base.h"
#include "message_handler.h"

namespace vywire {

class AgentMQ : public AgentBase {
 public:
  // The handler is not owned and must outlive the agent.
  explicit AgentMQ(IMessageHandler* handler);
  ~AgentMQ() override;

  // Every kind ends here: the item for "MQ" is always the last of its message.
  bool OnMessage(MessagePtr& message) override;

 protected:
  void OnDisconnectMessage(MessagePtr message) override;

 private:
  void OnConnectedMessage(const InternalMessage& message);
  void OnConnectFailedMessage(const InternalMessage& message);
  void OnKickOfflineMessage(const InternalMessage& message);
  void OnRecvMessage(const InternalMessage& message);
  void OnTimeOutMessage(const InternalMessage& message);
  void OnSendFailedMessage(const InternalMessage& message);
  void ReportConnection(int32_t code, const MessageItem& item);

  IMessageHandler* const handler_;
};

}  // namespace vywire
