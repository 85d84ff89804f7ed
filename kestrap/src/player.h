// The stream player: decodes one received stream on its own threads ("audios decode",
// "video decode", "video display"), hands PCM to the audio output as it comes and paces
// pictures onto the video output on the clock.
//
// Threads: operations come from the caller's control thread one at a time, ff_pushAV from
// the network thread; the packet and picture queues and the state words are all that the
// threads share. Every thread is joined before anything it uses is released.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "av_util.h"
#include "kestrap/kestrap.h"
#include "kestrap/stream_format.h"
#include "picture_timer.h"
#include "recording.h"
#include "shell.h"
#include "sync.h"

namespace kestrap {

using Clock = std::function<int64_t()>;

// Bounds of the queues between the network, the decoders and the display: at these sizes
// the oldest entries go (video packets up to the next key frame).
constexpr int kMaxAudioPackets = 200;
constexpr int kMaxVideoPackets = 300;
constexpr int kMaxPictures = 30;

struct QueuedPicture {
  KR_Frame* picture;
  int64_t pts;
};

class Player {
 public:
  // clock gives microseconds; the exported constructor passes the wall clock.
  static Player* create(const KR_PlayerParams* params, Clock clock);
  ~Player();

  KR_Player* face() { return &shell_.face; }
  static Player* of(KR_Player* p) { return Shell<KR_Player, Player>::of(p); }

  int play();
  int startAudio();
  int stopAudio();
  int startVideo();
  int stopVideo();
  int stop();
  int destroy();
  int pushAV(int type, const void* data, unsigned length);
  void dump();
  int startReport(const char* path);
  int startMP3(const char* path);
  int stopMP3();
  int startMP4(const char* path);
  int stopMP4();

 private:
  Player() = default;
  void fillOps();
  void audioThread();
  void videoDecodeThread();
  void displayThread();
  // Decoding a stream of video packets until v_status asks to stop; false to end the thread.
  void decodeVideoPackets(AVFrame* frame, PacketPtr& inHand, int& noPicture);
  void handAudioFrame(const AVFrame* frame);
  void handPicture(AVFrame* frame);
  KR_Frame* convertPicture(const AVFrame* frame);
  void queuePicture(KR_Frame* picture, int64_t pts);
  void freeAllPictures();
  void releaseRemaining();
  void queueVideoPacket(PacketPtr packet);
  void queueAudioPacket(PacketPtr packet);

  Shell<KR_Player, Player> shell_{{}, this};
  Clock clock_;
  StreamConfig config_;
  int framingMode_ = 1;
  KR_StreamOps streamOps_{};
  std::optional<KR_AudioOutputOps> audioOut_;
  std::optional<KR_VideoOutputOps> videoOut_;

  StateWord cStatus_{-1};
  StateWord aStatus_{-1};
  StateWord vStatus_{-1};
  std::atomic<int> aOpen_{0};
  StateWord vOpen_{0};
  std::atomic<bool> audioPlaying_{false};
  std::atomic<int> audioOutputResult_{0};
  StateWord videoStreamResult_{0};
  StateWord displayStartResult_{0};
  std::atomic<bool> displayFailed_{false};
  bool audioCreated_ = false;
  std::atomic<bool> displayCreated_{false};
  StateWord readyThreads_{0};
  EndGate ended_;
  int threadCount_ = 0;

  CodecPtr audioDecoder_;
  CodecPtr videoDecoder_;
  SwrPtr resampler_;
  SwsPtr scaler_;
  SyncQueue<PacketPtr> audioPackets_;
  SyncQueue<PacketPtr> videoPackets_;
  SyncQueue<QueuedPicture> pictures_;
  std::unique_ptr<PictureTimer> timer_;
  std::atomic<int> pixelFormat_{-1};

  std::atomic<int64_t> lastAudioPts_{0}, lastAudioTime_{0}, lastPicturePts_{0}, lastPictureTime_{0};
  std::atomic<int64_t> lastShownPts_{0}, lastShownTime_{0};

  std::mutex mp3Lock_;
  std::unique_ptr<Mp3Writer> mp3_;
  std::mutex mp4Lock_;
  std::unique_ptr<Mp4Writer> mp4_;
  std::unique_ptr<ReportKeeper> keeper_;

  Worker audioWorker_, videoWorker_, displayWorker_;
};

}  // namespace kestrap
