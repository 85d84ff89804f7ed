// Entry points that turn a command into an internal message for the worker threads.
// Every function here may run on any thread at once; none of them waits for the network (a
// request may be written on the calling thread when the connection's worker sleeps, without
// blocking; see AgentGroup).
#pragma once

#include <cstdint>
#include <string>

namespace vywire {

// Agent names.
extern const char kAgentTas[];  // "TAS"
extern const char kAgentMts[];  // "MTS"
extern const char kAgentMq[];   // "MQ"

// The connection a command travels on, as the command table has it: "TAS", "MTS", or empty for
// a number without a row (no agent: the message ends with error 404).
std::string AgentNameOf(uint16_t cmd_id);

// Process-wide sequence numbers: 1, 2, ..., 0xFFFFFFFE, 0, 1, ...
uint32_t NextSequence();
// The number issued after previous: 0xFFFFFFFF is never issued.
uint32_t SequenceAfter(uint32_t previous);

// Frames body behind a header and posts it to the agent of cmd_id. Modes 1 and 9 draw a
// fresh cseq and carry error 0; any other mode keeps the given cseq and carries 200.
// Returns the frame's cseq at once.
uint32_t SendRequest(uint16_t cmd_id, const void* body, uint32_t body_len, uint8_t mode, uint32_t cseq);
// The same, as a login (the terminal access agent keeps the login data) or a logout. A login
// before the client kind is set (the library's start sets it) is refused: 0, nothing queued.
uint32_t SendLogin(uint16_t cmd_id, const void* body, uint32_t body_len, uint8_t mode, uint32_t cseq);
uint32_t SendLogout(uint16_t cmd_id, const void* body, uint32_t body_len, uint8_t mode, uint32_t cseq);

// Hands the terminal access agent its server address: "host_port", or such entries
// joined by ";".
void SetAddress(const std::string& text);

}  // namespace vywire
