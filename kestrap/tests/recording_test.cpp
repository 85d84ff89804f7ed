// Recordings of a player: MP4 copies from the next key frame, MP3 behind its cover, and the
// report files of the last 15 seconds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kestrap/kestrap.h"
#include "player_rig.h"
#include "stream_maker.h"

extern "C" {
#include <libavformat/avformat.h>
}

using namespace kestrap_test;

namespace {

// A private folder under $TMPDIR (or /tmp) that goes with everything in it when the test ends.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kestrap-XXXXXX";
    root_ = mkdtemp(pattern.data());
    path_ = root_ + "/" + name;
    mkdir(path_.c_str(), 0700);
  }
  ~TempFolder() { std::filesystem::remove_all(root_); }
  const std::string& path() const { return path_; }

 private:
  std::string root_, path_;
};

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

struct Opened {
  AVFormatContext* f = nullptr;
  explicit Opened(const std::string& path) {
    if (avformat_open_input(&f, path.c_str(), nullptr, nullptr) == 0) avformat_find_stream_info(f, nullptr);
  }
  ~Opened() { avformat_close_input(&f); }
};

int videoPackets(const MadeStream& s) {
  int n = 0;
  for (const auto& p : s.packets) n += p.avType == 2;
  return n;
}

void push(KR_Player* p, const MadeStream& s, size_t from, size_t to) {
  for (size_t i = from; i < to && i < s.packets.size(); ++i) {
    auto b = s.packets[i].framed();
    p->ops.ff_pushAV(p, 0, b.data(), unsigned(b.size()));
  }
}

// Long streams go in at the pace the audio is decoded: the player keeps 200 audio packets.
void pushPaced(KR_Player* p, const MadeStream& s, PlayerRig& rig) {
  size_t audioPackets = 0;
  for (const auto& m : s.packets) {
    auto b = m.framed();
    p->ops.ff_pushAV(p, 0, b.data(), unsigned(b.size()));
    if (m.avType == 1 && ++audioPackets % 100 == 0) {
      size_t decoded = (audioPackets - 50) * 1024 * 4;  // s16 stereo blocks of 1024 samples
      EXPECT_TRUE(rig.waitUntil([&] { return rig.pcm.size() >= decoded; }));
    }
  }
}

}  // namespace

TEST(Recording, Mp4StartsAtTheNextKeyFrameWithDtsZero) {
  MadeStream s = makeStream({1, true, 480, 360, 25, 2.0, 10});
  TempFolder folder("mp4");
  std::string path = folder.path() + "/record.mp4";
  PlayerRig rig;
  KR_Player* p = rig.createPlaying(s.config);
  ASSERT_NE(p, nullptr);
  push(p, s, 0, 20);  // mid-way through the first group of pictures
  ASSERT_EQ(p->ops.ff_startMP4(p, path.c_str()), 0);
  EXPECT_EQ(p->ops.ff_startMP4(p, path.c_str()), -1);
  push(p, s, 20, s.packets.size());
  EXPECT_EQ(p->ops.ff_stopMP4(p), 0);
  p->ops.ff_stop(p);
  p->ops.ff_destroy(p);

  Opened mp4(path);
  ASSERT_NE(mp4.f, nullptr);
  ASSERT_EQ(mp4.f->nb_streams, 2u);
  AVPacket* pkt = av_packet_alloc();
  bool firstVideo = true;
  int videoCount = 0, audioCount = 0;
  while (av_read_frame(mp4.f, pkt) == 0) {
    AVStream* st = mp4.f->streams[pkt->stream_index];
    if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      if (firstVideo) {
        EXPECT_TRUE(pkt->flags & AV_PKT_FLAG_KEY);
        EXPECT_EQ(pkt->dts, 0);
        firstVideo = false;
      }
      ++videoCount;
    } else {
      EXPECT_GE(pkt->dts, 0);
      ++audioCount;
    }
    av_packet_unref(pkt);
  }
  av_packet_free(&pkt);
  EXPECT_EQ(videoCount, 40);  // from the second key frame (picture 10) on
  EXPECT_GT(audioCount, 50);
}

TEST(Recording, Mp3WaitsForItsCover) {
  MadeStream s = makeStream({1, true, 480, 360, 25, 2.0, 10});
  TempFolder temp("mp3");
  const std::string& folder = temp.path();
  PlayerRig rig;
  KR_Player* p = rig.create(s.config);
  ASSERT_NE(p, nullptr);
  p->ops.ff_play(p);
  p->ops.ff_startAudio(p);
  ASSERT_EQ(p->ops.ff_startMP3(p, (folder + "/song.mp3").c_str()), 0);
  EXPECT_EQ(p->ops.ff_startMP3(p, (folder + "/other.mp3").c_str()), -1);
  push(p, s, 0, s.packets.size());  // video is not open: no cover, so no audio
  size_t audioBytes = referencePcm(s, 2, 48000).size();
  EXPECT_TRUE(rig.waitUntil([&] { return rig.pcm.size() >= audioBytes; }));
  p->ops.ff_startVideo(p);
  {
    std::lock_guard<std::mutex> hold(rig.lock);
    rig.pcm.clear();
  }
  // The first picture (the cover) is decoded before the audio of the second pass arrives.
  for (const auto& m : s.packets)
    if (m.avType == 2) {
      auto b = m.framed();
      p->ops.ff_pushAV(p, 0, b.data(), unsigned(b.size()));
    }
  EXPECT_TRUE(rig.waitUntil([&] { return rig.allocated >= 1; }));
  for (const auto& m : s.packets)
    if (m.avType == 1) {
      auto b = m.framed();
      p->ops.ff_pushAV(p, 0, b.data(), unsigned(b.size()));
    }
  EXPECT_TRUE(rig.waitUntil([&] { return rig.pcm.size() >= audioBytes; }));
  EXPECT_EQ(p->ops.ff_stopMP3(p), 0);
  p->ops.ff_stop(p);
  p->ops.ff_destroy(p);

  Opened mp3(folder + "/song.mp3");
  ASSERT_NE(mp3.f, nullptr);
  ASSERT_EQ(mp3.f->nb_streams, 2u);
  int covers = 0;
  for (unsigned i = 0; i < mp3.f->nb_streams; ++i)
    covers += (mp3.f->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
  EXPECT_EQ(covers, 1);
  // Only the second pass, after the cover, was recorded: about 2 s, not 4.
  double seconds = double(mp3.f->duration) / AV_TIME_BASE;
  EXPECT_GT(seconds, 1.0);
  EXPECT_LT(seconds, 3.0);
  EXPECT_FALSE(exists(folder + "/other.mp3"));
}

TEST(Recording, ReportHoldsTheLastFifteenSeconds) {
  MadeStream s = makeStream({1, true, 160, 120, 5, 20.0, 10});
  for (const char* folderName : {"report", "100%d %s"}) {
    TempFolder temp(folderName);
    const std::string& folder = temp.path();
    PlayerRig rig;
    KR_Player* p = rig.createPlaying(s.config);
    ASSERT_NE(p, nullptr);
    pushPaced(p, s, rig);
    size_t audioBytes = referencePcm(s, 2, 48000).size();
    EXPECT_TRUE(rig.waitUntil([&] { return rig.pcm.size() >= audioBytes; }));
    // The decoder may keep its last picture until it is flushed.
    EXPECT_TRUE(rig.waitUntil([&] { return rig.allocated >= videoPackets(s) - 1; }));
    std::string path = folder + "/path";
    EXPECT_EQ(p->ops.ff_startReport(p, path.c_str()), 0);
    p->ops.ff_stop(p);
    p->ops.ff_destroy(p);

    Opened mp3(path + ".mp3");
    ASSERT_NE(mp3.f, nullptr) << folder;
    EXPECT_NEAR(double(mp3.f->duration) / AV_TIME_BASE, 15.0, 1.0) << folder;
    for (int i = 1; i <= 15; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%02d.jpg", i);
      EXPECT_TRUE(exists(path + name)) << folder << " " << name;
    }
    EXPECT_FALSE(exists(path + "16.jpg")) << folder;
  }
}
