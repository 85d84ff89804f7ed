// The recorder: what it writes into the stream configuration, what it refuses, and the
// packets and bit rates that come out of it.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include "kestrap/kestrap.h"
#include "kestrap/stream_format.h"
#include "log_capture.h"

using namespace kestrap_test;

namespace {

// A camera picture of packed RGB rows, top row first.
KR_Frame rgbPicture(std::vector<uint8_t>& rgb, int w, int h, int64_t pts) {
  KR_Frame f{};
  f.data[0] = rgb.data();
  // Holds the size of the whole buffer, not of one row: 480 * 360 * 3 = 518400 for the pictures
  // used here. The frame only borrows the buffer, so the vector must outlive it.
  f.linesize[0] = int(rgb.size());
  f.format = KR_RAW_RGB24;
  f.width = w;
  // The negative height marks the rows as running from top to bottom.
  f.height = -h;
  f.pts = pts;
  return f;
}

// Gives a recorder sources that merely count calls, while the tests push pictures and sound
// themselves. Encoded packets come back through onPacket, which adds them up under the lock and
// wakes waitFor.
struct RecorderRig {
  KR_AudioSourceOps audio{};
  KR_VideoSourceOps video{};
  KR_PreviewOps preview{};
  std::mutex lock;
  std::condition_variable changed;
  std::vector<KR_Packet> packets;  // data pointers cleared: only sizes and times are kept
  std::atomic<int> videoStarts{0}, videoStops{0}, previews{0}, closes{0};
  int64_t videoBytes = 0, audioBytes = 0;
  int videoPackets = 0, audioPackets = 0, keyFrames = 0;
  std::vector<bool> videoKeys;  // each video packet's key flag, in order

  RecorderRig() {
    audio.context = video.context = preview.context = this;
    // Accepts blocks of 1024 samples and nothing else, so a recorder asking for another size fails
    // to open its sound.
    audio.open = [](void*, int samples) { return samples == 1024 ? 0 : -1; };
    audio.start = [](void*) { return 0; };
    audio.stop = [](void*) { return 0; };
    audio.destroy = [](void*) {};
    video.open = [](void*) { return 0; };
    video.start = [](void* c) { ++static_cast<RecorderRig*>(c)->videoStarts; };
    video.stop = [](void* c) { ++static_cast<RecorderRig*>(c)->videoStops; };
    video.close = [](void* c) { ++static_cast<RecorderRig*>(c)->closes; };
    preview.create = [](void*) { return 0; };
    preview.display = [](void* c, const KR_Frame*) { ++static_cast<RecorderRig*>(c)->previews; };
    preview.destroy = [](void*) {};
  }

  static void onPacket(void* c, const KR_Packet* p) {
    auto* r = static_cast<RecorderRig*>(c);
    {
      std::lock_guard<std::mutex> hold(r->lock);
      (p->avType == 2 ? r->videoBytes : r->audioBytes) += p->size;
      (p->avType == 2 ? r->videoPackets : r->audioPackets) += 1;
      // The flag counts for video only; an audio packet adds 0 whatever its flag says.
      r->keyFrames += p->avType == 2 && p->keyFrame;
      if (p->avType == 2) r->videoKeys.push_back(p->keyFrame != 0);
    }
    // Signalled after the lock is released, so a woken waiter can take it at once.
    r->changed.notify_all();
  }

  // The recorder writes its codec data back into config, hence the non-const reference. A
  // previewFlag of 0 asks for a preview and -1 for none.
  KR_Recoder* create(std::array<uint8_t, 180>& config, int previewFlag = -1) {
    KR_RecoderParams p{};
    p.config = config.data();
    p.audioSource = &audio;
    p.videoSource = &video;
    p.preview = previewFlag;
    p.previewOps = &preview;
    p.onPacket = &RecorderRig::onPacket;
    p.onPacketContext = this;
    return KR_createRecoder(&p);
  }

  // Pushes one camera picture, a gradient moving a pixel a picture (noise would make every
  // picture a scene cut, and so a key frame), and waits for its packet.
  void encodePicture(KR_Recoder* r, int64_t pts, int index) {
    const int w = 480, h = 360;
    std::vector<uint8_t> rgb(w * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * 3; ++x) rgb[size_t(y * w * 3 + x)] = uint8_t(x / 3 + y + index);
    KR_Frame f = rgbPicture(rgb, w, h, pts);
    int before = 0;
    {
      // The count before the push gives the number to wait for, so this works at any point of a
      // recording. Waiting also keeps rgb alive until the picture's packet is out.
      std::lock_guard<std::mutex> hold(lock);
      before = videoPackets;
    }
    r->ops.recoder_push_video(r, &f);
    EXPECT_TRUE(waitFor(before + 1));
  }

  bool waitFor(int videoPacketCount) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(60), [&] { return videoPackets >= videoPacketCount; });
  }
};

// Bit 0 of flags asks for audio and bit 1 for video, so 3 means both and 0 neither. Only the head
// is filled in; creating a recorder adds the codec data.
std::array<uint8_t, 180> config(uint8_t flags, int vCodec = 1, int channels = 2, int fps = 12) {
  kestrap::StreamConfig c;
  c.version = 1;
  c.streamFlags = flags;
  c.aCodec = 0;
  c.aSampleRate = 48000;
  c.aChannels = channels;
  c.aBitRate = 64000;
  c.vCodec = vCodec;
  c.vWidth = 480;
  c.vHeight = 360;
  c.vFps = fps;
  c.vBitRate = 480000;
  return kestrap::writeStreamConfigHead(c);
}

}  // namespace

TEST(Recorder, CodecDataLayoutForEachKindOfStream) {
  struct Case {
    const char* name;
    uint8_t flags;
    int vCodec;
  } cases[] = {{"audio only", 1, 1}, {"video only", 2, 1}, {"both", 3, 1}, {"both with HEVC", 3, 2}};
  for (const Case& c : cases) {
    RecorderRig rig;
    auto record = config(c.flags, c.vCodec);
    KR_Recoder* r = rig.create(record);
    ASSERT_NE(r, nullptr) << c.name;
    // Reads back the same 180 bytes, which by now hold what the recorder wrote.
    auto read = kestrap::readStreamConfig(record.data(), 180);
    ASSERT_TRUE(read.config) << c.name;
    auto a = read.config->audioSection(), v = read.config->videoSection();
    if (c.flags & 1) {
      EXPECT_EQ(a.offset, 53) << c.name;
      EXPECT_GE(a.length, 2) << c.name;  // AAC AudioSpecificConfig
    }
    if (c.flags & 2) {
      // With a 2-byte audio section the video section starts at 53 + 2 + 1 = 56, the extra byte
      // being its length. Without audio it takes the place at 53.
      EXPECT_EQ(v.offset, c.flags & 1 ? 53 + a.length + 1 : 53) << c.name;
      EXPECT_GT(v.length, 8) << c.name;
      // The Annex B start code that precedes each parameter set.
      const uint8_t startCode[4] = {0, 0, 0, 1};
      EXPECT_EQ(std::memcmp(read.config->sectionData(v), startCode, 4), 0) << c.name;
    } else {
      EXPECT_EQ(record[53 + a.length], 0) << c.name;  // nothing after the audio section
    }
    EXPECT_EQ(r->ops.KR_recoderDestroy(r), 0) << c.name;
  }
}

TEST(Recorder, RefusedAndAcceptedConfigurations) {
  LogCapture log;
  RecorderRig rig;
  auto none = config(0);
  EXPECT_EQ(rig.create(none), nullptr);
  // The log is never cleared in this test, so each count covers everything since the start.
  EXPECT_EQ(log.count("KR_createRecoder param error"), 1);
  // The configuration refused above is accepted once a preview is asked for, since there is then
  // something to do.
  KR_Recoder* previewOnly = rig.create(none, 0);
  ASSERT_NE(previewOnly, nullptr);
  EXPECT_EQ(previewOnly->ops.recoder_start_video(previewOnly), -1);  // no encoder
  EXPECT_EQ(previewOnly->ops.recoder_start_preview(previewOnly), 0);
  EXPECT_EQ(previewOnly->ops.KR_recoderDestroy(previewOnly), 0);
  auto mono = config(1, 1, 1);
  EXPECT_EQ(rig.create(mono), nullptr);
  EXPECT_EQ(log.count("Encoder doesn't support the channel 1"), 1);
  EXPECT_EQ(KR_createRecoder(nullptr), nullptr);
  // A preview that cannot be made fails the creation after both threads started.
  rig.preview.create = [](void*) { return -1; };
  auto both = config(3);
  EXPECT_EQ(rig.create(both, 0), nullptr);
  EXPECT_EQ(log.count("create recoder failed"), 1);
}

TEST(Recorder, CameraFollowsVideoAndPreview) {
  RecorderRig rig;
  auto record = config(2);
  KR_Recoder* r = rig.create(record, 0);
  ASSERT_NE(r, nullptr);
  const KR_RecoderOps& o = r->ops;
  EXPECT_EQ(o.recoder_start(r), 0);
  EXPECT_EQ(o.recoder_start(r), -1);
  EXPECT_EQ(o.recoder_start_video(r), 0);
  // The camera is already running for the video, so this must not start it again; videoStarts is
  // still 1 at the end.
  EXPECT_EQ(o.recoder_start_preview(r), 0);
  EXPECT_EQ(o.recoder_stop_preview(r), 0);
  EXPECT_EQ(rig.videoStops, 0);  // video still encodes
  EXPECT_EQ(o.recoder_stop_video(r), 0);
  EXPECT_EQ(rig.videoStarts, 1);
  // The camera stops with its last user: stopping the preview left it running for the encoder, and
  // stopping the video ends it.
  EXPECT_EQ(rig.videoStops, 1);
  EXPECT_EQ(o.recoder_stop_video(r), -1);
  EXPECT_EQ(o.recoder_stop(r), 0);
  EXPECT_EQ(o.KR_recoderDestroy(r), 0);
  EXPECT_EQ(rig.closes, 1);
}

// A viewer who joins between two regular key frames gets one at once, from either encoder.
TEST(Recorder, KeyFrameAskedForComesWithTheNextPicture) {
  for (int vCodec : {kestrap::kVideoH264, kestrap::kVideoHevc}) {
    SCOPED_TRACE(vCodec == kestrap::kVideoH264 ? "H.264" : "HEVC");
    RecorderRig rig;
    auto record = config(2, vCodec);
    KR_Recoder* r = rig.create(record);
    ASSERT_NE(r, nullptr);
    const KR_RecoderOps& o = r->ops;
    o.recoder_start(r);
    o.recoder_start_video(r);
    int picture = 0;
    auto encode = [&](int count) {
      // picture lives outside the lambda, so the second call continues the time line: picture 1 is
      // at 83333 us and picture 3, the first after the request, at 250000.
      for (int i = 0; i < count; ++i, ++picture) rig.encodePicture(r, picture * 1000000 / 12, picture);
    };
    encode(3);
    EXPECT_EQ(o.recoder_force_key_frame(r), 0);
    EXPECT_EQ(o.recoder_force_key_frame(r), 0);  // asked twice before a picture: one key frame
    encode(3);
    EXPECT_EQ(o.KR_recoderDestroy(r), 0);
    // The first picture of a stream is a key frame anyway. Six pictures end before the next
    // regular one, due after ten, so the second true can come only from the request.
    EXPECT_EQ(rig.videoKeys, (std::vector<bool>{true, false, false, true, false, false}));
  }
  RecorderRig rig;
  auto audioOnly = config(1);
  KR_Recoder* r = rig.create(audioOnly);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ops.recoder_force_key_frame(r), -1) << "no picture to encode";
  EXPECT_EQ(r->ops.KR_recoderDestroy(r), 0);
}

TEST(Recorder, BitRatesOfTenSecondsInEachMode) {
  RecorderRig rig;
  const int fps = 12, seconds = 10, w = 480, h = 360;
  auto record = config(3, 1, 2, fps);
  KR_Recoder* r = rig.create(record, 0);
  ASSERT_NE(r, nullptr);
  const KR_RecoderOps& o = r->ops;
  o.recoder_start(r);
  o.recoder_start_audio(r);
  o.recoder_start_video(r);
  o.recoder_start_preview(r);
  std::mt19937 noise(7);
  std::vector<uint8_t> rgb(w * h * 3);
  std::vector<int16_t> pcm(1024 * 2);
  int pushed = 0;
  // pts is taken by reference, so the second measurement carries on where the first ended and time
  // never runs backwards for the encoder.
  auto encodeSeconds = [&](int64_t& pts) {
    int64_t startBytes = rig.videoBytes;
    for (int i = 0; i < seconds * fps; ++i, pts += 1000000 / fps) {
      // Noise hardly compresses, so the encoder has to spend its whole bit rate; an easy picture
      // would fall below the target and prove nothing.
      for (auto& b : rgb) b = uint8_t(noise());
      KR_Frame f = rgbPicture(rgb, w, h, pts);
      o.recoder_push_video(r, &f);
      ++pushed;
      // One picture at a time. pushed spans both measurements, just as videoPackets does, and so
      // reaches 240.
      EXPECT_TRUE(rig.waitFor(pushed));
      // At 12 pictures a second each needs 4000 samples. 4000 / 1024 gives 3, and one more block
      // makes 4096, slightly more than enough.
      for (int k = 0; k < 48000 / fps / 1024 + 1; ++k) {
        KR_Frame a{};
        a.data[0] = reinterpret_cast<uint8_t*>(pcm.data());
        a.linesize[0] = int(pcm.size() * 2);
        a.format = 1;  // signed 16-bit interleaved
        a.samples = 1024;
        a.pts = pts;
        o.recoder_push_audio(r, &a);
      }
    }
    std::lock_guard<std::mutex> hold(rig.lock);
    // Divides by the ten seconds of stream time that were pushed, not by how long the encoding
    // took.
    return double(rig.videoBytes - startBytes) * 8 / seconds;
  };
  int64_t pts = 0;
  double full = encodeSeconds(pts);
  // From here the recorder aims at a video rate of 260000 instead of the configured 480000,
  // without being restarted.
  EXPECT_EQ(o.recoder_connect_mic_on(r), 0);
  double linkMic = encodeSeconds(pts);
  // The tolerance of a fifth allows 384000 to 576000 here, and 208000 to 312000 for the lower
  // rate.
  EXPECT_NEAR(full, 480000, 0.2 * 480000);
  EXPECT_NEAR(linkMic, 260000, 0.2 * 260000);
  EXPECT_GT(rig.previews, 0);
  EXPECT_EQ(o.KR_recoderDestroy(r), 0);
  std::lock_guard<std::mutex> hold(rig.lock);
  EXPECT_GT(rig.audioPackets, 100);
  // 240 pictures give 24 regular key frames, and one fewer is tolerated, so at least 23.
  EXPECT_GE(rig.keyFrames, 2 * seconds * fps / 10 - 1);  // a key frame every 10 pictures
}
