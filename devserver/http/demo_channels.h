// The demo world's channels, as vy-http-standin serves them and end-to-end tests use them: the
// signalling stand-in's demo rooms (signalling/demo_users.h) with their anchors, Alice's stage
// (80001), Bob's den (80002) and Carol's café (80003, no short number, a built-in picture); each
// anchor's own channel; Bob's favourite (80003) and recent (80001, then 80003) channels; the one
// live show recommended, Carol's, and two shows on demand. The pictures the lists name are those
// drawn at build time (PutDrawnPictures).
#pragma once

#include "http_stand_in.h"

#include <cstdint>

namespace devserver {

inline constexpr std::uint64_t kDemoStage = 80001;
inline constexpr std::uint64_t kDemoDen = 80002;
inline constexpr std::uint64_t kDemoCafe = 80003;

// `api` serves the lists.
void PutDemoChannels(HttpStandIn& api, std::uint64_t bob);

// Puts every picture of the demo world drawn at build time (make_demo_pictures.py: heads, groups,
// gifts, channels and tiles) on the image host under its path in the drawing's folder
// ("head_10001.png", "car/scooter.png"), in place of any placeholder of the same name; how many.
int PutDrawnPictures(HttpStandIn& images);

}  // namespace devserver
