// Start, stop, restart and destroy a player in every state: its threads end, its outputs are
// released once, nothing leaks (ASan) and nothing races (TSan).
#include <gtest/gtest.h>

#include "kestrap/kestrap.h"
#include "player_rig.h"
#include "stream_maker.h"

using namespace kestrap_test;

namespace {

// The static local makes the stream once, so later players are built from the same bytes.
const std::vector<uint8_t>& config() {
  static const std::vector<uint8_t> c = makeStream({1, true, 480, 360, 25, 0.2, 10}).config;
  return c;
}

struct Sequence {
  const char* name;
  bool audio;
  bool video;
  bool failVideo;
  std::vector<int> steps;  // slot numbers of KR_PlayerOps, run in order before ff_destroy
  // results[i] is what steps[i] must return, so both lists need the same length.
  std::vector<int> results;
};

int run(KR_Player* p, int slot) {
  const KR_PlayerOps& o = p->ops;
  switch (slot) {
    case 0: return o.ff_play(p);
    case 1: return o.ff_startAudio(p);
    case 2: return o.ff_startVideo(p);
    case 3: return o.ff_stopAudio(p);
    case 4: return o.ff_stopVideo(p);
    case 5: return o.ff_stop(p);
  }
  // No table row expects -99, so a mistyped slot number fails the test instead of passing
  // unnoticed.
  return -99;
}

}  // namespace

// Each row drives a fresh player into a state and destroys it from there. For example {0, 2, 4, 4}
// plays, starts video, stops it and stops it again, and the last call must return -1.
TEST(PlayerLifecycle, EveryStateEndsItsThreads) {
  const Sequence sequences[] = {
      {"created", true, true, false, {}, {}},
      {"playing", true, true, false, {0}, {0}},
      {"both sides open", true, true, false, {0, 1, 2}, {0, 0, 0}},
      {"stopped", true, true, false, {0, 1, 2, 5}, {0, 0, 0, 0}},
      {"video stopped and started again", true, true, false, {0, 2, 4, 2, 4, 2}, {0, 0, 0, 0, 0, 0}},
      {"stop video twice", true, true, false, {0, 2, 4, 4}, {0, 0, 0, -1}},
      {"restarted after stop", true, true, false, {0, 1, 2, 5, 0, 2, 5, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"audio stopped", true, true, false, {0, 1, 3, 1}, {0, 0, 0, 0}},
      {"audio only", true, false, false, {0, 1, 5}, {0, 0, 0}},
      {"video only", false, true, false, {0, 2, 5, 0, 2}, {0, 0, 0, 0, 0}},
      {"display never created", true, true, true, {0, 2, 5}, {0, -1, 0}},
      {"video before play", true, true, false, {2, 0}, {-1, 0}},
  };
  // Taken before the first player exists, so that each later check compares with a process holding
  // no player threads.
  int baseline = threadCount();
  for (const Sequence& s : sequences) {
    PlayerRig rig;
    // Must be set before the rig creates the player, because video.create reads it when called.
    rig.failVideoCreate = s.failVideo;
    KR_Player* p = rig.create(config(), s.audio, s.video);
    ASSERT_NE(p, nullptr) << s.name;
    for (size_t i = 0; i < s.steps.size(); ++i) EXPECT_EQ(run(p, s.steps[i]), s.results[i]) << s.name << " step " << i;
    EXPECT_EQ(p->ops.ff_destroy(p), 0) << s.name;
    EXPECT_TRUE(threadsBackTo(baseline)) << s.name;
    EXPECT_EQ(rig.audioDestroys, s.audio ? 1 : 0) << s.name;
    // A display whose create returned -1 must not be destroyed, so the "display never created" row
    // expects 0.
    EXPECT_EQ(rig.videoDestroys, s.video && !s.failVideo ? 1 : 0) << s.name;
    // Holds even for rows that never call ff_stop: destroying the player has to close what is
    // still open.
    EXPECT_EQ(rig.audioOpens, rig.audioCloses) << s.name;
    EXPECT_EQ(rig.videoOpens, rig.videoCloses) << s.name;
  }
}

TEST(PlayerLifecycle, TwoHundredCreateDestroyCycles) {
  int baseline = threadCount();
  for (int i = 0; i < 200; ++i) {
    PlayerRig rig;
    KR_Player* p = rig.create(config());
    ASSERT_NE(p, nullptr);
    // Odd cycles are destroyed while playing with audio open, even ones straight after creation.
    if (i % 2) {
      p->ops.ff_play(p);
      p->ops.ff_startAudio(p);
    }
    ASSERT_EQ(p->ops.ff_destroy(p), 0);
  }
  EXPECT_TRUE(threadsBackTo(baseline));
}
