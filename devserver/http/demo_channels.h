// The demo world's channels, as vy-http-standin serves them and end-to-end tests use them: the
// signalling stand-in's demo rooms (signalling/demo_users.h) with their anchors, Alice's stage
// (80001), Bob's den (80002) and Carol's café (80003, no short number, a built-in picture); each
// anchor's own channel; Bob's favourite (80003) and recent (80001, then 80003) channels; two
// recommended live shows and two shows on demand. Their pictures are put on the image host under
// the names the lists give (vy-http-standin replaces them with the ones drawn at build time).
#pragma once

#include "http_stand_in.h"

#include <cstdint>
#include <string>

namespace devserver {

inline constexpr std::uint64_t kDemoStage = 80001;
inline constexpr std::uint64_t kDemoDen = 80002;
inline constexpr std::uint64_t kDemoCafe = 80003;

// `api` serves the lists, `images` the pictures (one server may do both).
void PutDemoChannels(HttpStandIn& api, HttpStandIn& images, std::uint64_t bob);

// A PNG picture of width x height: a vertical gradient between two colours (0xRRGGBB) with a
// lighter disc in its middle.
std::string DemoPicture(int width, int height, std::uint32_t top, std::uint32_t bottom);

}  // namespace devserver
