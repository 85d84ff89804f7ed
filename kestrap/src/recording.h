// Recordings of a player: the received packets copied into MP4, the decoded audio encoded
// to MP3 with the first picture as cover, and the report keeper's last 15 seconds of audio
// (MP3) and pictures (one JPEG a second).
//
// Threads: the MP4 inputs run on the network thread and the MP3 inputs on the decode
// threads, each under the player's lock for that writer; the keeper guards itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "av_util.h"
#include "kestrap/stream_format.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
}

namespace kestrap {

struct FormatContextClose {
  void operator()(AVFormatContext* f) const;
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatContextClose>;

// One block of converted PCM as the player hands it on.
struct PcmView {
  const uint8_t* data;
  int bytes;
  int format;
  int channels;
  int sampleRate;
  int64_t pts;
};

class Mp4Writer {
 public:
  static std::unique_ptr<Mp4Writer> open(const StreamConfig& config, const char* path);
  ~Mp4Writer();
  int videoInput(const AVPacket* packet);
  int audioInput(const AVPacket* packet);

 private:
  int write(const AVPacket* packet, AVStream* stream);
  FormatPtr out_;
  AVStream* audio_ = nullptr;
  AVStream* video_ = nullptr;
  int64_t baseDts_ = AV_NOPTS_VALUE;
};

class Mp3Writer {
 public:
  // withCover: the first picture given is written as the cover before any audio.
  static std::unique_ptr<Mp3Writer> open(const StreamConfig& config, const std::string& path, bool withCover);
  ~Mp3Writer();
  int pictureInput(const AVFrame* picture);
  int audioInput(const PcmView& pcm);

 private:
  void encodeFrames(bool flush);
  FormatPtr out_;
  AVStream* audio_ = nullptr;
  AVStream* cover_ = nullptr;
  CodecPtr encoder_;
  CodecPtr coverEncoder_;
  FramePtr frame_;
  FramePtr picture_;
  SwsPtr scaler_;
  SwrPtr resampler_;
  int resamplerFormat_ = -1, resamplerChannels_ = 0, resamplerRate_ = 0;
  AVAudioFifo* fifo_ = nullptr;
  PacketPtr packet_{av_packet_alloc()};
  int64_t samplesWritten_ = 0;
  bool coverWritten_ = false;
};

// Writes pictures as path01.jpg, path02.jpg, ... ('%' in the path is taken literally).
class JpegSeries {
 public:
  static std::unique_ptr<JpegSeries> open(const StreamConfig& config, const std::string& path);
  ~JpegSeries();
  int write(const AVFrame* picture);

 private:
  FormatPtr out_;
  AVStream* stream_ = nullptr;
  CodecPtr encoder_;
  FramePtr picture_;
  SwsPtr scaler_;
  PacketPtr packet_{av_packet_alloc()};
  int64_t index_ = 0;
};

class ReportKeeper {
 public:
  static constexpr int64_t kAudioSpanUs = 15000000;
  static constexpr int64_t kPictureStepUs = 1000000;
  static constexpr int kMaxPictures = 15;

  explicit ReportKeeper(const StreamConfig& config);
  int audioInput(const PcmView& pcm);
  int pictureInput(const AVFrame* picture);
  // path.mp3 and path01.jpg .. path15.jpg; the keeper starts collecting again afterwards.
  int write(const char* path);

 private:
  struct Block {
    std::vector<uint8_t> bytes;
    PcmView view;  // format, channels, rate and pts of the bytes
  };
  StreamConfig config_;
  std::atomic<bool> accepting_{true};
  std::mutex lock_;
  std::deque<Block> audio_;
  std::deque<FramePtr> pictures_;
  int64_t audioReference_ = AV_NOPTS_VALUE;
  int64_t lastPicturePts_ = AV_NOPTS_VALUE;
};

}  // namespace kestrap
