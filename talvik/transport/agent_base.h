// A named endpoint of the internal message network and, for the server agents, one TCP
// connection to a signalling server: address, connection state, requests awaiting answers,
// frames cut out of the byte stream, time-outs, reconnects and the idle watch.
//
// Threads: construction and SetGroup happen on the starting thread before the worker
// threads run; every other member runs under the registry lock of the agent's group: inside
// the group's loop (poller callbacks, queue drain, timer) on its worker thread, or, for a
// frame to send, on the thread that posts it while the loop sleeps (AgentGroup::Post). No two
// of them overlap.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "message.h"
#include "socket.h"

namespace vywire {

class AgentGroup;

enum ConnectState : int32_t {
  kStateNone = 0,
  kStateInitialized = 1,
  kStateConnecting = 2,
  kStateConnected = 3,
  kStateDisconnected = 4,
  kStateReconnecting = 5,
  kStateLoggingIn = 6,
  kStateLoggedIn = 7,
};

// Close codes of the connection agents, beside errno values and 0 for the peer's close.
constexpr int kCloseLogout = -1;
constexpr int kCloseReplaced = -2;  // a new connect over an open socket
constexpr int kCloseIdle = 400;
constexpr int kCloseFrameTooLarge = 413;

class AgentBase : public Socket {
 public:
  // The size of one read from the socket.
  static constexpr int kReadBlock = 256 * 1024;

  explicit AgentBase(std::string name);
  // Leaves its group; requests still pending end with it.
  ~AgentBase() override;

  void OnRead() override;
  void Close(int code, const std::string& text) override;
  std::pair<int, int> Connect(const std::string& host, int port) override;

  // Handles the message whose current item names this agent. Takes the message (and
  // returns true) for kSetAddress, kSend, kDisconnect and kConnect; returns false and
  // leaves it for a derived agent otherwise.
  virtual bool OnMessage(MessagePtr& message);
  // Called by the group about once per timer period.
  virtual void OnTimer();
  // Called at the end of every Connect.
  virtual void OnConnect();

  std::string GetName() const { return name_; }
  int32_t state() const { return state_; }
  static const char* StateText(int32_t state);
  void SetGroup(AgentGroup* group) { group_ = group; }
  AgentGroup* group() const { return group_; }
  size_t pending_requests() const { return pending_.size(); }
  const std::vector<std::string>& address_list() const { return address_list_; }

 protected:
  static bool IsRequestFrame(const Packet& packet);
  // Cuts every complete frame off the input and hands each on; `tick` is when they were read.
  void ParseFrames(uint32_t tick);
  // How a cut ended: the input holds no complete frame; it starts with a frame too large to
  // wait for (the stream is lost); or more frames may follow (a batch is full, or a large body
  // goes on alone).
  enum class CutEnd { kNeedMore, kBroken, kMore };
  // Cuts the complete frames at the front of the input, at most kCutBatch, into the first
  // packets of cut_ and takes their bytes off the input; returns how many. One tight loop,
  // nothing handed on in it: a read can hold thousands of small frames.
  size_t CutFrames(uint32_t tick, CutEnd* end);
  virtual void OnRequest(const Packet& packet);
  virtual void OnResponse(const Packet& packet);
  virtual void SendFrame(MessagePtr message);
  virtual void SetAddress(MessagePtr message);
  virtual bool ParseAddress(const std::string& text);
  virtual void OnSendMessage(MessagePtr message);
  virtual void OnConnectMessage(MessagePtr message);
  virtual void OnDisconnectMessage(MessagePtr message);
  virtual void Reconnect();

  // Hooks for the server agents; nothing here.
  virtual void OnFrame(const Packet& /*packet*/) {}
  virtual void SendLoginRequest() {}
  virtual void SendKeepAlive() {}
  virtual void OnRequestTimeout(const Packet& /*packet*/) {}
  virtual void ResetLogin() {}

  // True once a keep-alive period has passed since the last keep-alive (and restarts the
  // period): the common test of the server agents' SendKeepAlive.
  bool KeepAliveDue();
  void TrySwitchAddress();
  void set_connect_state(int32_t state);
  void WriteFrame(const Packet& packet);
  // Tells the event agent: one item for "MQ" with this agent's name and "host:port\n".
  void PostEvent(InternalKind kind);

  uint32_t last_keepalive_tick_;
  uint32_t reconnect_attempts_ = 0;
  uint32_t last_reconnect_tick_ = 0;

 private:
  // Frames cut out of the input and not yet handed on; the packets are kept for the next read.
  // A small batch stays in the nearest cache.
  static constexpr size_t kCutBatch = 16;
  std::vector<Packet> cut_;

  AgentGroup* group_ = nullptr;
  std::map<uint32_t, MessagePtr> pending_;
  std::string name_;
  int32_t state_ = kStateNone;
  std::vector<std::string> address_list_;
};

// Splits "host_port" with a port of 1 to 65535; false for any other form.
bool ParseHostPort(const std::string& text, std::string* host, int* port);

}  // namespace vywire
