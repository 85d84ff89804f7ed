// The stream player end to end: packets in through ff_pushAV, PCM and pictures out through
// recording outputs, and the life cycle of its threads.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "kestrap/kestrap.h"
#include "log_capture.h"
#include "player_rig.h"
#include "stream_maker.h"

using namespace kestrap_test;

namespace {

// Made once and shared by the tests; one that alters the configuration works on a copy.
const MadeStream& h264Stream() {
  static const MadeStream s = makeStream({1, true, 480, 360, 25, 1.0, 10});
  return s;
}

// An avType of 0 pushes every packet, 1 only audio and 2 only video, in stream order. Each push
// must be accepted, so the sides concerned have to be open already.
void pushAll(KR_Player* p, const MadeStream& s, int avType = 0) {
  for (const MadePacket& m : s.packets) {
    if (avType && m.avType != avType) continue;
    auto bytes = m.framed();
    EXPECT_EQ(p->ops.ff_pushAV(p, 0, bytes.data(), unsigned(bytes.size())), 0);
  }
}

}  // namespace

TEST(Player, RefusedConfigurationsAndParameters) {
  LogCapture log;
  PlayerRig rig;
  std::vector<uint8_t> config = h264Stream().config;
  // Byte 4 is the version field, as the log line expected below confirms.
  config[4] = 2;
  EXPECT_EQ(rig.create(config), nullptr);
  EXPECT_EQ(log.count("CP:Vy_streamConfig error [-1] field version"), 1);
  // One byte short of the 16 that the headerless test passes successfully.
  EXPECT_EQ(rig.create(std::vector<uint8_t>(15)), nullptr);
  EXPECT_EQ(KR_createPlayer(nullptr), nullptr);
  KR_PlayerParams p = rig.params(h264Stream().config, false, false);
  EXPECT_EQ(KR_createPlayer(&p), nullptr);
  // The log is not cleared in this test, so this is the total over all four refused creations
  // above.
  EXPECT_EQ(log.count("CP: parma error"), 2);
}

TEST(Player, PushResultsBeforeAndAfterOpening) {
  LogCapture log;
  PlayerRig rig;
  KR_Player* p = rig.create(h264Stream().config);
  ASSERT_NE(p, nullptr);
  // The stream interleaves its packets, so if the first one is video the second is taken to be
  // audio.
  auto audio = h264Stream().packets[0].avType == 1 ? h264Stream().packets[0] : h264Stream().packets[1];
  auto good = audio.framed();
  // The same packet gets three answers as the player advances: -3 before ff_play, -2 while playing
  // with neither side open, and 0 once audio is started.
  EXPECT_EQ(p->ops.ff_pushAV(p, 0, good.data(), unsigned(good.size())), -3);
  EXPECT_EQ(p->ops.ff_play(p), 0);
  EXPECT_EQ(p->ops.ff_play(p), -1);
  EXPECT_EQ(p->ops.ff_pushAV(p, 0, good.data(), unsigned(good.size())), -2);
  EXPECT_EQ(p->ops.ff_startAudio(p), 0);

  std::vector<uint8_t> bytes = good;
  // Forty bytes cover the longest length in the table, 30, so each push reads inside the buffer
  // whatever the packet's own size.
  bytes.resize(40, 0);
  struct Case {
    const char* name;
    unsigned length;
    bool spoilMagic;
    int result;
  } cases[] = {{"8 bytes", 8, false, -1},
               {"9 bytes", 9, false, -1},
               {"24 bytes", 24, false, -1},
               {"25 bytes", 25, false, 0},
               {"bad magic", 30, true, -1}};
  // The first four cases differ only in length and place the limit exactly: 24 bytes are refused
  // and 25 accepted. The last is long enough, so its refusal comes from the spoiled first byte.
  for (const Case& c : cases) {
    std::vector<uint8_t> b = bytes;
    if (c.spoilMagic) b[0] = 'X';
    // Leaves just this case's lines to count, as each refusal must log once.
    log.clear();
    EXPECT_EQ(p->ops.ff_pushAV(p, 0, b.data(), c.length), c.result) << c.name;
    if (c.result) {
      EXPECT_EQ(log.count("pushAV"), 1) << c.name;
    }
  }
  // Video while only audio is open.
  for (const MadePacket& m : h264Stream().packets)
    if (m.avType == 2) {
      auto v = m.framed();
      EXPECT_EQ(p->ops.ff_pushAV(p, 0, v.data(), unsigned(v.size())), -1);
      break;
    }
  EXPECT_EQ(p->ops.ff_stop(p), 0);
  EXPECT_EQ(p->ops.ff_destroy(p), 0);
}

class PlayerCodecs : public ::testing::TestWithParam<int> {};

TEST_P(PlayerCodecs, AudioEqualsARawDecodeConvertedAlike) {
  PlayerRig rig;
  // Static, so the stream is made on the first run and reused by the second, whichever codec is
  // being tested.
  static const MadeStream hevc = makeStream({2, true, 480, 360, 25, 1.0, 10});
  const MadeStream& s = GetParam() == 2 ? hevc : h264Stream();
  // Stereo at 48000 matches the rig's default output. The byte comparison below works only while
  // the two agree.
  std::vector<uint8_t> expected = referencePcm(s, 2, 48000);
  ASSERT_FALSE(expected.empty());
  KR_Player* p = rig.createPlaying(s.config);
  ASSERT_NE(p, nullptr);
  pushAll(p, s);
  EXPECT_TRUE(rig.waitUntil([&] { return rig.pcm.size() >= expected.size(); }));
  EXPECT_TRUE(rig.waitUntil([&] { return !rig.shown.empty(); }));
  EXPECT_EQ(p->ops.ff_stop(p), 0);
  EXPECT_EQ(p->ops.ff_destroy(p), 0);
  // pcm is read without the lock here because ff_destroy has already ended the player's threads.
  // The wait above asks only for enough bytes; this also catches surplus or altered ones.
  EXPECT_EQ(rig.pcm, expected);
  EXPECT_EQ(rig.overruns, 0);
  EXPECT_EQ(rig.livePictures, 0);
  EXPECT_EQ(rig.audioDestroys, 1);
  EXPECT_EQ(rig.videoDestroys, 1);
}

// The values are video codec numbers: 1 for H.264, 2 for HEVC.
INSTANTIATE_TEST_SUITE_P(H264AndHevc, PlayerCodecs, ::testing::Values(1, 2));

TEST(Player, ResampledAudioStaysInsideEachBlock) {
  PlayerRig rig;
  // getBlock reads these two fields for each block, and the reference decode below must be given
  // the same pair.
  rig.outChannels = 1;
  rig.outRate = 44100;
  const MadeStream& s = h264Stream();
  std::vector<uint8_t> expected = referencePcm(s, 1, 44100);
  KR_Player* p = rig.create(s.config, true, false);
  ASSERT_NE(p, nullptr);
  // Without a video output the slot is null rather than a function that fails, so callers have to
  // test it before calling.
  EXPECT_EQ(p->ops.ff_startVideo, nullptr);
  ASSERT_EQ(p->ops.ff_play(p), 0);
  ASSERT_EQ(p->ops.ff_startAudio(p), 0);
  pushAll(p, s, 1);
  EXPECT_TRUE(rig.waitUntil([&] { return rig.pcm.size() >= expected.size(); }));
  p->ops.ff_stop(p);
  p->ops.ff_destroy(p);
  EXPECT_EQ(rig.pcm, expected);
  EXPECT_EQ(rig.overruns, 0);
}

TEST(Player, HevcPicturesScaledToTheOutput) {
  PlayerRig rig;
  // A non-zero width makes allocPicture return 240x180 pictures for 480x360 decoded ones, which
  // forces the player to scale and convert.
  rig.pictureWidth = 240;
  rig.pictureHeight = 180;
  rig.pictureFormat = 3;  // packed BGR
  MadeStream s = makeStream({2, false, 480, 360, 25, 1.0, 10});
  KR_Player* p = rig.create(s.config, false, true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ops.ff_startAudio, nullptr);
  ASSERT_EQ(p->ops.ff_play(p), 0);
  ASSERT_EQ(p->ops.ff_startVideo(p), 0);
  pushAll(p, s);
  EXPECT_TRUE(rig.waitUntil([&] { return rig.shown.size() >= 10; }));
  p->ops.ff_stop(p);
  p->ops.ff_destroy(p);
  EXPECT_EQ(rig.livePictures, 0);
}

TEST(Player, StoppedAudioOutputGetsItsBlocksBack) {
  PlayerRig rig;
  const MadeStream& s = h264Stream();
  KR_Player* p = rig.create(s.config, true, false);
  ASSERT_NE(p, nullptr);
  p->ops.ff_play(p);
  p->ops.ff_startAudio(p);
  // Stopping the output does not close the audio side: packets are still accepted and decoded, but
  // their blocks go to recycleBlock instead of pushBlock.
  EXPECT_EQ(p->ops.ff_stopAudio(p), 0);
  pushAll(p, s, 1);
  // Waiting for recycled blocks proves that sound was decoded, so the empty pcm below means it was
  // withheld.
  EXPECT_TRUE(rig.waitUntil([&] { return rig.recycled >= 40; }));
  EXPECT_TRUE(rig.pcm.empty());
  p->ops.ff_stop(p);
  p->ops.ff_destroy(p);
}

// The picture does not go with a sound output that cannot be made; a player of sound alone does.
TEST(Player, AnAudioOutputThatCannotBeMadeLeavesThePicture) {
  PlayerRig rig;
  rig.failAudioCreate = true;
  const MadeStream& s = h264Stream();
  EXPECT_EQ(rig.create(s.config, true, false), nullptr) << "nothing left to play";
  KR_Player* p = rig.create(s.config);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ops.ff_startAudio, nullptr) << "no sound offered";
  EXPECT_EQ(p->ops.ff_play(p), 0);
  ASSERT_EQ(p->ops.ff_startVideo(p), 0);
  pushAll(p, s, 2);
  EXPECT_TRUE(rig.waitUntil([&] { return !rig.shown.empty(); }));
  p->ops.ff_stop(p);
  EXPECT_EQ(p->ops.ff_destroy(p), 0);
  EXPECT_EQ(rig.audioDestroys, 0) << "nothing made to destroy";
}

TEST(Player, VideoBeforeTheFirstKeyFrameIsNotDecoded) {
  PlayerRig rig;
  const MadeStream& s = h264Stream();
  KR_Player* p = rig.create(s.config, false, true);
  p->ops.ff_play(p);
  ASSERT_EQ(p->ops.ff_startVideo(p), 0);
  // Starting a side that is already open is refused.
  EXPECT_EQ(p->ops.ff_startVideo(p), -1);
  int skipped = 0;
  bool started = false;
  int64_t firstShownPts = -1;
  for (const MadePacket& m : s.packets) {
    if (m.avType != 2) continue;
    // The first key frame only raises skipped and is left out; the pictures after it are pushed
    // although they depend on it. The second key frame finds skipped at 1, sets started and gives
    // the pts that must be shown first.
    if (!started && m.key && skipped > 0) started = true, firstShownPts = m.pts;
    if (m.key && !started) {
      ++skipped;
      continue;  // the stream is joined after its first key frame
    }
    auto b = m.framed();
    p->ops.ff_pushAV(p, 0, b.data(), unsigned(b.size()));
  }
  EXPECT_TRUE(rig.waitUntil([&] { return !rig.shown.empty(); }));
  {
    // The player is still running and may append to shown, so the lock is needed.
    std::lock_guard<std::mutex> hold(rig.lock);
    EXPECT_EQ(rig.shown.front().pts, firstShownPts);
  }
  p->ops.ff_stop(p);
  p->ops.ff_destroy(p);
}

TEST(Player, HeaderlessStreamShowsPicturesAtOnce) {
  PlayerRig rig;
  rig.video.bufferThreshold = 100000000;  // never enough for timing: headerless ignores it
  const MadeStream& s = h264Stream();
  // Sixteen zero bytes select the headerless mode, in which ff_pushAV takes the packet kind from
  // its type argument.
  KR_Player* p = rig.create(std::vector<uint8_t>(16), false, true);
  ASSERT_NE(p, nullptr);
  p->ops.ff_play(p);
  ASSERT_EQ(p->ops.ff_startVideo(p), 0);
  // Headerless: the type says video key (1) or video (2); 8 trailing bytes are not payload.
  // Without set-up data in the record, the parameter sets travel in the first key frame.
  std::vector<uint8_t> parameterSets(s.config.begin() + 56, s.config.begin() + 56 + s.config[55]);
  for (const MadePacket& m : s.packets) {
    if (m.avType != 2) continue;
    std::vector<uint8_t> b = m.payload;
    if (!parameterSets.empty()) b.insert(b.begin(), parameterSets.begin(), parameterSets.end());
    // Emptied after the first video packet, so the later ones carry only their own payload.
    parameterSets.clear();
    b.insert(b.end(), 8, 0);
    EXPECT_EQ(p->ops.ff_pushAV(p, m.key ? 1 : 2, b.data(), unsigned(b.size())), 0);
  }
  EXPECT_TRUE(rig.waitUntil([&] { return !rig.shown.empty(); }, std::chrono::seconds(30)));
  p->ops.ff_stop(p);
  p->ops.ff_destroy(p);
}

TEST(Player, GarbagePayloadsBehindGoodHeadersAreSurvived) {
  PlayerRig rig;
  KR_Player* p = rig.createPlaying(h264Stream().config);
  ASSERT_NE(p, nullptr);
  // The fixed seed gives the same garbage on every run, so a failure can be repeated.
  std::mt19937 random(11);
  // Each packet the audio decoder refuses costs its thread a 30 ms pause: a hundred will do.
  for (int i = 0; i < 100; ++i) {
    // Types alternate between audio (1) and video (2), with 1 to 3000 random bytes. Every seventh
    // packet is flagged as a key frame; i = 7 is the first of these that is video, and lets
    // garbage past the wait for a key frame.
    MadePacket m{1 + i % 2, i % 7 == 0, 0, 0, std::vector<uint8_t>(1 + random() % 3000)};
    for (auto& b : m.payload) b = uint8_t(random());
    auto bytes = m.framed();
    // Accepted because the header is sound; the payload is not judged at the push.
    EXPECT_EQ(p->ops.ff_pushAV(p, 0, bytes.data(), unsigned(bytes.size())), 0);
  }
  // A good stream still plays after the garbage.
  pushAll(p, h264Stream());
  EXPECT_TRUE(rig.waitUntil([&] { return !rig.shown.empty() && !rig.pcm.empty(); }));
  EXPECT_EQ(p->ops.ff_stop(p), 0);
  EXPECT_EQ(p->ops.ff_destroy(p), 0);
  EXPECT_EQ(rig.overruns, 0);
}
