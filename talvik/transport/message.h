// The unit of work between threads and agents: an ordered list of hops, each naming the
// agent that handles it. A message has one owner at a time (its creator, a group queue, an
// agent, or an agent's table of pending requests) and no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "packet.h"

namespace vywire {

enum InternalKind : int32_t {
  kSetAddress = 100,
  kConnected = 101,
  kSend = 102,
  kRecv = 103,
  kTimeOut = 104,
  kDisconnect = 105,
  kSendFailed = 106,
  kConnectFailed = 107,
  kKickOffline = 108,
  kLogout = 109,
  kLogin = 112,
  kConnect = 113,
};

// Error codes a message can end with.
constexpr int32_t kErrorNoAgent = 404;
constexpr int32_t kErrorTimeOut = 408;

struct MessageItem {
  std::string agent;  // "TAS", "MTS", "MQ" or empty
  int32_t kind = 0;
  std::string text;
  Packet packet;
};

class InternalMessage;
using MessagePtr = std::unique_ptr<InternalMessage>;

class InternalMessage {
 public:
  InternalMessage();
  explicit InternalMessage(MessageItem first);
  InternalMessage(const InternalMessage&) = delete;
  InternalMessage& operator=(const InternalMessage&) = delete;
  // Logs the message's age, error, hops and error text.
  ~InternalMessage();

  void AddItem(std::string agent, int32_t kind, std::string text, std::string body);
  void AddItem(std::string agent, int32_t kind, std::string text, Packet packet);

  bool HasCurrent() const { return hop_ < items_.size(); }
  MessageItem& Current() { return items_[hop_]; }
  const MessageItem& Current() const { return items_[hop_]; }
  MessageItem& Item(size_t position) { return items_[position]; }
  const MessageItem& Item(size_t position) const { return items_[position]; }
  size_t size() const { return items_.size(); }
  size_t hop() const { return hop_; }

  void SetError(int32_t code) { error_ = code; }
  int32_t error() const { return error_; }
  void SetErrorText(std::string text) { error_text_ = std::move(text); }
  const std::string& ErrorText() const { return error_text_; }

  // The destruction log line: "Message:(age error)" then "[kind 0x%04x mode]" per item,
  // then the error text; at most 1023 characters, cut beyond.
  std::string Summary() const;

  // Done with the current item: moves to the next and posts the message to that item's
  // agent (true), or destroys it when there is none (false).
  static bool Advance(MessagePtr message);

 private:
  std::vector<MessageItem> items_;
  size_t hop_ = 0;
  uint32_t created_;
  int32_t error_ = 0;
  std::string error_text_;
};

}  // namespace vywire
