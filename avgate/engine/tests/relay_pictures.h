// A host's pictures at the media relay, and the video rate his encoder keeps.
//
// The encoder runs at a constant frame rate: it gives each picture its layout's rate divided by
// the frame rate the host announced, however many pictures come. The bytes a second at the relay
// follow the pictures the camera delivers instead: a busy machine holds a virtual camera back
// (under AddressSanitizer it delivers from 30 down to 5 a second), and a host that took a rate
// measured while the camera ran slower than it does now sends above its layout's rate. The mean
// picture size times the announced frame rate reads the rate the encoder was given through both,
// over a number of pictures rather than a time: its rate control evens out over its own time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "kestrap/stream_format.h"
#include "media/media_relay.h"

struct RelayPictures {
  uint64_t count = 0;  // pictures the host uploaded
  double bytes = 0;
  int announcedFps = 0;  // of the stream configuration the host registered; 0 without one

  double meanBytes() const { return count ? bytes / double(count) : 0; }
  // The rate the encoder keeps, in kb/s.
  double encodedKbps() const { return meanBytes() * 8 * announcedFps / 1000; }
};

// Enough pictures for an encoder's rate: 180 are 6 s or more of the encoder's own time at any
// announced rate up to the profiles' 30, over which its rate-control buffer of one second keeps
// its rate within a sixth above the one it was given. Fewer let a higher rate pass for a layout's:
// the link-mic layout's camera pictures, encoded at the full layout's 480 kb/s instead of its 260,
// come to some 400 kb/s, within the third above 260 that 90 pictures would allow.
constexpr uint64_t kRatePictures = 180;
// The most a rate read over kRatePictures lies above the one the encoder was given.
constexpr double kRateSlack = 1.25;
// The link-mic layout's rate, in kb/s.
constexpr double kLinkMicKbps = 260;

// The frame rate of the stream configuration the user's host registered; 0 while he hosts none.
inline int AnnouncedFps(devserver::MediaRelay& relay, uint32_t uid) {
  const std::string config = relay.HostConfig(uid);
  const kestrap::ConfigResult read = kestrap::readStreamConfig(config.data(), static_cast<int>(config.size()));
  return read.config ? read.config->vFps : 0;
}

// The user's next pictures at the relay, until count more came or the limit passed (a deadline
// for a host that stopped, not a measure: the pictures are what is read).
inline RelayPictures PicturesAtRelay(devserver::MediaRelay& relay, uint32_t uid, uint64_t count = kRatePictures,
                                     std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  const devserver::MediaCounters before = relay.Counters(uid);
  devserver::MediaCounters after = before;
  while (after.video_packets_in - before.video_packets_in < count && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    after = relay.Counters(uid);
  }
  RelayPictures pictures;
  pictures.count = after.video_packets_in - before.video_packets_in;
  pictures.bytes = double(after.video_bytes_in - before.video_bytes_in);
  pictures.announcedFps = AnnouncedFps(relay, uid);
  return pictures;
}

// The user's pictures once his encoder took a new rate in: its rate-control buffer holds one
// second of the encoder's own time, as many pictures as the frame rate he announced, which are
// let pass first.
inline RelayPictures PicturesAtNewRate(devserver::MediaRelay& relay, uint32_t uid) {
  PicturesAtRelay(relay, uid, static_cast<uint64_t>(std::max(AnnouncedFps(relay, uid), 1)));
  return PicturesAtRelay(relay, uid);
}

// A host's pictures in the link-mic layout against his pictures in the full one: smaller (sizes, not
// bytes a second: a busy machine lets the camera deliver fewer pictures a second, not smaller ones)
// and at the link-mic layout's rate.
inline void ExpectLinkMicPictures(const RelayPictures& full, const RelayPictures& linkMic) {
  std::printf("pictures average %.0f bytes (%.0f kb/s encoded), with the link-mic layout %.0f bytes (%.0f kb/s)\n",
              full.meanBytes(), full.encodedKbps(), linkMic.meanBytes(), linkMic.encodedKbps());
  EXPECT_GT(linkMic.meanBytes(), 0) << "link-mic pictures reach the relay";
  EXPECT_LT(linkMic.meanBytes(), full.meanBytes()) << "link-mic pictures are smaller";
  EXPECT_LT(linkMic.encodedKbps(), kLinkMicKbps * kRateSlack) << "at the link-mic layout's rate";
}
