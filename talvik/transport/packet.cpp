/*
 * Stamps default-built packets with the current tick and logs stray answers by header and tick,
 * leaving the body out.
 */
#include "packet.h"

#include <glog/logging.h>

#include "clock.h"

namespace vywire {

Packet::Packet() : tick(vybase::NowTick()) {}

void LogUnexpectedResponse(const Packet& packet) {
  const PacketHeader& h = packet.header;
  // Without the cast the uint8_t mode would print as a character.
  LOG(INFO) << "#Recv an unexpected response - header:" << static_cast<int>(h.mode) << ' ' << std::hex << h.cmd_id
            << std::dec << ' ' << h.client_kind << ' ' << h.cseq << ' ' << h.error << ' ' << h.len << ' '
            << packet.tick;
}

}  // namespace vywire
