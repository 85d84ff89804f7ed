// The send step shared by every request slot and every acknowledgement.
#pragma once

#include <google/protobuf/message_lite.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/frame_sender.h"

namespace talvik {

// Serializes the message, sends it as a request awaiting an answer, writes the "send cmd:" line
// to standard output and returns the sequence number as the request slots return it (the
// unsigned number passed back in 32 bits).
int32_t SendRequestMessage(FrameSender& sender, FrameRoute route, uint16_t cmd_id,
                           const google::protobuf::MessageLite& message);

// The standard-output line of a sent request: a line break, then "send cmd:" with the command in
// lower-case hexadecimal, " seq:" and " len:" with the sequence number and the body length in
// octal, then a line break.
std::string SendLine(uint16_t cmd_id, uint32_t cseq, size_t body_len);

// Acknowledges a request the server sent: an answer frame with the request's command and
// sequence number and no body.
void SendAcknowledgement(FrameSender& sender, uint16_t cmd_id, uint32_t cseq);

}  // namespace talvik
