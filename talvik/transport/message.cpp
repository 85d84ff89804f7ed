/*
 * Carries a message along its list of hops and writes one log line when it dies. Advance steps to
 * the next item and gives the message to AgentMgr, or lets it be destroyed once the items run out.
 * The destructor logs Summary, so a message leaves its trace however it ends.
 */
#include "message.h"

#include <glog/logging.h>

#include <cstdio>

#include "agent_mgr.h"
#include "clock.h"

namespace vywire {
namespace {
constexpr size_t kSummaryLimit = 1024;  // including the terminating zero
}

InternalMessage::InternalMessage() : created_(vybase::NowTick()) {}

InternalMessage::InternalMessage(MessageItem first) : InternalMessage() { items_.push_back(std::move(first)); }

InternalMessage::~InternalMessage() { LOG(INFO) << Summary(); }

void InternalMessage::AddItem(std::string agent, int32_t kind, std::string text, std::string body) {
  Packet packet;
  packet.body = std::move(body);
  AddItem(std::move(agent), kind, std::move(text), std::move(packet));
}

void InternalMessage::AddItem(std::string agent, int32_t kind, std::string text, Packet packet) {
  items_.push_back(MessageItem{std::move(agent), kind, std::move(text), std::move(packet)});
}

std::string InternalMessage::Summary() const {
  char line[kSummaryLimit];
  size_t used = 0;
  auto add = [&](int written) {
    // snprintf returns the length it wanted, not what fitted, so used is capped at the last byte:
    // at 1000 with 40 more wanted it becomes 1023, and later calls still have one byte for the
    // zero.
    if (written > 0) used = std::min(used + static_cast<size_t>(written), sizeof line - 1);
  };
  add(std::snprintf(line, sizeof line, "Message:(%u %d)", vybase::NowTick() - created_, error_));
  for (const MessageItem& item : items_) {
    add(std::snprintf(line + used, sizeof line - used, "[%u 0x%04x %d]", static_cast<unsigned>(item.kind),
                      item.packet.header.cmd_id, item.packet.header.mode));
  }
  add(std::snprintf(line + used, sizeof line - used, "%s", error_text_.c_str()));
  return std::string(line, used);
}

bool InternalMessage::Advance(MessagePtr message) {
  if (!message) return false;
  ++message->hop_;
  // Returning here drops the by-value pointer, which runs the destructor and its log line.
  if (!message->HasCurrent()) return false;  // destroyed here
  AgentMgr::instance()->Post(std::move(message));
  return true;
}

}  // namespace vywire
