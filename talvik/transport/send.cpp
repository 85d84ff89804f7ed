/*
 * Builds a framed packet from a command, wraps it in a one-item message and posts it through
 * AgentMgr. The send, login and logout entry points share one Post helper and differ in the item's
 * kind, while the address goes out as plain item text. The command table picks the agent, and a
 * process-wide counter under its own lock numbers the requests.
 */
#include "send.h"

#include <mutex>

#include "agent_mgr.h"
#include "clock.h"
#include "commands/command_table.h"
#include "message.h"

namespace vywire {

const char kAgentTas[] = "TAS";
const char kAgentMts[] = "MTS";
const char kAgentMq[] = "MQ";

namespace {

std::mutex g_sequence_lock;
uint32_t g_sequence = 0;

uint32_t Post(int32_t kind, uint16_t cmd_id, const void* body, uint32_t body_len, uint8_t mode, uint32_t cseq) {
  MessageItem item;
  item.agent = AgentNameOf(cmd_id);
  item.kind = kind;
  const bool request = mode == kModeRequest || mode == kModeOneWay;
  PacketHeader& h = item.packet.header;
  h.magic[0] = 'K';
  h.magic[1] = 'O';
  h.version = kFrameVersion;
  h.len = body_len;
  h.mode = mode;
  h.cmd_id = cmd_id;
  AgentMgr* manager = AgentMgr::instance();
  h.client_kind = static_cast<uint16_t>(manager->client_kind());
  h.error = request ? 0 : kStatusOk;
  // An answer must carry the cseq of the request it answers, so only requests draw a new number.
  h.cseq = request ? NextSequence() : cseq;
  if (body_len > 0 && body) item.packet.body.assign(static_cast<const char*>(body), body_len);
  // The length follows the bytes really stored: a null body with body_len 10 goes out with len 0,
  // so the header never announces bytes that are not there.
  item.packet.header.len = static_cast<uint32_t>(item.packet.body.size());
  item.packet.tick = vybase::NowTick();
  // Taken before the item is moved into the message, which another thread may own once it is
  // posted.
  const uint32_t issued = h.cseq;
  manager->Post(std::make_unique<InternalMessage>(std::move(item)));
  return issued;
}

}  // namespace

std::string AgentNameOf(uint16_t cmd_id) {
  const vycmd::Command* command = vycmd::Find(cmd_id);
  if (command == nullptr) return std::string();
  // Any row whose server is not kTas goes to the MTS agent.
  return command->server == vycmd::Server::kTas ? kAgentTas : kAgentMts;
}

uint32_t SequenceAfter(uint32_t previous) {
  const uint32_t next = previous + 1;
  // After 0xFFFFFFFE the sum is 0xFFFFFFFF, which is skipped, so 0 follows and then 1.
  return next == 0xFFFFFFFFu ? 0 : next;
}

uint32_t NextSequence() {
  std::lock_guard<std::mutex> lock(g_sequence_lock);
  g_sequence = SequenceAfter(g_sequence);
  return g_sequence;
}

uint32_t SendRequest(uint16_t cmd_id, const void* body, uint32_t body_len, uint8_t mode, uint32_t cseq) {
  return Post(kSend, cmd_id, body, body_len, mode, cseq);
}

uint32_t SendLogin(uint16_t cmd_id, const void* body, uint32_t body_len, uint8_t mode, uint32_t cseq) {
  // Until the library's start sets the client kind, a login would go out with kind 0, which
  // the server takes for another client.
  if (AgentMgr::instance()->client_kind() == 0) return 0;
  return Post(kLogin, cmd_id, body, body_len, mode, cseq);
}

uint32_t SendLogout(uint16_t cmd_id, const void* body, uint32_t body_len, uint8_t mode, uint32_t cseq) {
  return Post(kLogout, cmd_id, body, body_len, mode, cseq);
}

void SetAddress(const std::string& text) {
  MessageItem item;
  item.agent = kAgentTas;
  item.kind = kSetAddress;
  item.text = text;
  AgentMgr::instance()->Post(std::make_unique<InternalMessage>(std::move(item)));
}

}  // namespace vywire
