// The recorder: camera pictures and microphone blocks in, H.264/HEVC and AAC packets out
// through the caller's onPacket, with an optional preview of the scaled picture.
//
// Threads: operations on the caller's control thread, recoder_push_video on the camera
// thread, recoder_push_audio on the microphone thread, recoder_force_key_frame on any thread
// (the network's, when a viewer joins); one audio and one video encode thread
// ("audios decode", "video decode") call onPacket, possibly at the same time. The queues and
// state words are all they share; destroy joins both threads before freeing anything.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "av_util.h"
#include "camera_picture.h"
#include "kestrap/kestrap.h"
#include "kestrap/stream_format.h"
#include "shell.h"
#include "sync.h"

namespace kestrap {

// Bounds of the intake queues: the oldest goes when an encoder falls behind.
constexpr int kMaxCameraPictures = 60;
constexpr int kMaxMicBlocks = 100;
// The video bit rate from the first picture on, and in link-mic mode.
constexpr int kVideoBitRate = 480000;
constexpr int kLinkMicBitRate = 260000;

struct PcmBlock {
  std::vector<uint8_t> bytes;
  int format;
  int64_t pts;
};

class Recorder {
 public:
  static Recorder* create(KR_RecoderParams* params);
  ~Recorder();

  KR_Recoder* face() { return &shell_.face; }
  static Recorder* of(KR_Recoder* r) { return Shell<KR_Recoder, Recorder>::of(r); }

 private:
  Recorder() = default;
  void fillOps();
  bool openAudioEncoder();
  bool openVideoEncoder();
  void audioThread();
  void videoThread();
  void encodeAudioFrames(const PcmBlock& block);
  void encodeVideo(const BgrPicture& picture);
  void deliver(int avType, const AVPacket* packet, int64_t& lastPts);
  int destroy();
  int pushVideo(KR_Frame* picture);
  int pushAudio(KR_Frame* block);

  Shell<KR_Recoder, Recorder> shell_{{}, this};
  StreamConfig config_;
  KR_AudioSourceOps audioSource_{};
  KR_VideoSourceOps videoSource_{};
  KR_PreviewOps previewOps_{};
  void (*onPacket_)(void*, const KR_Packet*) = nullptr;
  void* onPacketContext_ = nullptr;
  bool hasAudioSource_ = false;

  StateWord state_{2};  // 2 stopped, 1 running, 3 destroying
  std::atomic<int> audioState_{-1};
  std::atomic<int> videoState_{-1};
  std::atomic<int> previewState_{-1};
  std::atomic<int> linkMic_{0};
  std::atomic<bool> keyFrameWanted_{false};  // set by any thread, taken by the next encoded picture
  StateWord videoThreadState_{-1};

  CodecPtr audioEncoder_;
  FramePtr audioFrame_;
  SwrPtr toPlanar_;
  std::vector<uint8_t> pending_;  // s16 interleaved samples waiting for a full encoder frame
  int64_t pendingPts_ = 0;
  CodecPtr videoEncoder_;
  FramePtr yuv_;
  SwsPtr scaler_;
  int appliedBitRate_ = 0;
  // Each encode thread's own packet and last pts.
  PacketPtr audioPacket_{av_packet_alloc()}, videoPacket_{av_packet_alloc()};
  int64_t lastAudioPts_ = AV_NOPTS_VALUE, lastVideoPts_ = AV_NOPTS_VALUE;
  SyncQueue<PcmBlock> audioQueue_;
  SyncQueue<BgrPicture> videoQueue_;

  Worker audioWorker_, videoWorker_;
  EndGate ended_;
  int threadCount_ = 0;
};

}  // namespace kestrap
