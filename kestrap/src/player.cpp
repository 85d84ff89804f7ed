// Player creation, operations, packet intake and the audio side.
#include "player.h"

#include <cstring>

#include "log.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace kestrap {
namespace {

// Bounds the wait for the threads in create and both waits in startVideo, which run one after the
// other, so a video start can take up to 20 seconds.
constexpr std::chrono::milliseconds kStartTimeout{10000};

// A stop asked of a thread that never started (or already ended) needs no waiting.
enum ThreadState { kRunning = 0, kStopAsked = 2, kDecodeStopped = 3, kStopped = 4, kNone = -1 };
// The values of cStatus_. Packets are taken in kPlaying alone, and ff_play is accepted from
// kCreated or kHalted.
enum PlayerState { kCreating = -1, kCreated = 0, kPlaying = 1, kHalted = 2, kDestroying = 3 };

}  // namespace

// Checks the parameters, opens the decoders, makes the audio output and then starts the threads.
// No failure return comes after an output has been made or a thread started, so letting the
// unique_ptr go is all the cleanup those returns need. Keep new failure returns above that point.
Player* Player::create(const KR_PlayerParams* params, Clock clock) {
  klog(AV_LOG_INFO, "##########################KR_createPlayer[%d]##########################\n",
       params ? params->index : -1);
  if (!params || !params->streamOps || (!params->audioOutput && !params->videoOutput)) {
    klog(AV_LOG_ERROR, "CP: parma error check parameter is null[%p] \n", static_cast<const void*>(params));
    return nullptr;
  }
  ConfigResult read = readStreamConfig(params->config, params->configLength);
  if (!read.config) {
    klog(AV_LOG_ERROR, "CP:Vy_streamConfig error [%d] field %s\n", read.refusal->code, read.refusal->field.c_str());
    return nullptr;
  }
  std::unique_ptr<Player> p(new Player);
  p->clock_ = std::move(clock);
  p->config_ = *read.config;
  const StreamConfig& c = p->config_;
  klog(AV_LOG_INFO,
       "StreamConfig->(version:%d a_codec:0x%x a_sampleRate:%d a_channels:%d v_codec:0x%x v_width:%d v_height:%d)\n",
       c.version, c.aCodec, c.aSampleRate, c.aChannels, c.vCodec, c.vWidth, c.vHeight);
  p->framingMode_ = c.version;
  // The operation tables are copied, so the caller's structures need not outlive this call; the
  // context in each is still handed back on later callbacks.
  p->streamOps_ = *params->streamOps;
  if (params->audioOutput) p->audioOut_ = *params->audioOutput;
  if (params->videoOutput) p->videoOut_ = *params->videoOutput;
  // A side without an output is not played; the record keeps its flags, which place the
  // codec sections.
  bool playAudio = c.hasAudio() && p->audioOut_;
  bool playVideo = c.hasVideo() && p->videoOut_;

  auto fail = [] {
    klog(AV_LOG_ERROR, "Create player : error [%d]\n", -1);
    klog(AV_LOG_ERROR, " Create player  failed\n");
    return nullptr;
  };
  // A side that has both a stream and an output must get its decoder, or the whole creation fails,
  // even if the other side could play alone.
  if (playAudio && !(p->audioDecoder_ = openStreamDecoder(c, true))) return fail();
  if (playVideo && !(p->videoDecoder_ = openStreamDecoder(c, false))) return fail();
  // Reached with no decoder when streams and outputs do not meet, such as a stream of audio alone
  // given just a video output.
  if (!p->audioDecoder_ && !p->videoDecoder_) return fail();

  p->keeper_ = std::make_unique<ReportKeeper>(c);
  p->cStatus_.set(kCreated);
  // The picture does not wait for the sound's output, nor goes with it: an output that cannot
  // be made leaves a player of video alone.
  if (p->audioDecoder_ && p->audioOut_->create(p->audioOut_->context, c.aChannels, c.aSampleRate) < 0) {
    klog(AV_LOG_ERROR, "CP: the audio output cannot be made\n");
    if (!p->videoDecoder_) return fail();
    p->audioDecoder_.reset();
  }
  // Has to follow the possible drop of the audio decoder above, because the audio and video
  // operations are filled in according to which decoders exist.
  p->fillOps();
  if (p->videoDecoder_) {
    p->timer_ = std::make_unique<PictureTimer>(p->videoOut_->bufferThreshold, p->framingMode_ == 1);
    // Set before the threads start: kNone counts as stopped in stop(), which would then not wait
    // for them.
    p->vStatus_.set(kRunning);
    // Must match the number of workers started, two for video and one for audio: create waits for
    // this many threads to report ready, and destroy for this many to arrive at the end gate.
    p->threadCount_ += 2;
    p->videoWorker_.start("video decode", [raw = p.get()] { raw->videoDecodeThread(); });
    p->displayWorker_.start("video display", [raw = p.get()] { raw->displayThread(); });
  }
  if (p->audioDecoder_) {
    p->aStatus_.set(kRunning);
    p->audioCreated_ = true;
    ++p->threadCount_;
    p->audioWorker_.start("audios decode", [raw = p.get()] { raw->audioThread(); });
  }
  int want = p->threadCount_;
  if (!p->readyThreads_.waitFor([want](int n) { return n >= want; }, kStartTimeout))
    klog(AV_LOG_ERROR, "##a1:%d,a2:%d,v1:%d,v2:%d\n", p->readyThreads_.get(), 0, 0, 0);
  klog(AV_LOG_INFO, "####################[%d]Create player(V2.0)  success:(v:%d-a:%d)##########################\n", 0,
       p->videoDecoder_ ? 1 : -1, p->audioDecoder_ ? 1 : -1);
  return p.release();
}

Player::~Player() = default;

// Fills the caller's table with lambdas that capture nothing, and so convert to plain function
// pointers, and that find the player again through of(). Where a null player is logged, the comma
// expression logs first and then yields -1. Operations of a side without a decoder are not
// assigned.
void Player::fillOps() {
  KR_PlayerOps& o = shell_.face.ops;
  o.ff_play = [](KR_Player* p) { return of(p) ? of(p)->play() : (klog(AV_LOG_INFO, "ff_play player is NULL!\n"), -1); };
  o.ff_stop = [](KR_Player* p) {
    return of(p) ? of(p)->stop() : (klog(AV_LOG_ERROR, "ff_stop player is NULL!\n"), -1);
  };
  o.ff_destroy = [](KR_Player* p) {
    return of(p) ? of(p)->destroy() : (klog(AV_LOG_ERROR, "ff_destroy player is NULL!\n"), -1);
  };
  // A null player answers -3, the same code pushAV gives when the player is not playing.
  o.ff_pushAV = [](KR_Player* p, int type, const void* data, unsigned length) {
    return of(p) ? of(p)->pushAV(type, data, length) : -3;
  };
  o.ff_dump = [](KR_Player* p) {
    if (of(p)) of(p)->dump();
  };
  o.ff_startReport = [](KR_Player* p, const char* path) { return of(p) ? of(p)->startReport(path) : -1; };
  o.ff_startMP4 = [](KR_Player* p, const char* path) { return of(p) ? of(p)->startMP4(path) : -1; };
  o.ff_stopMP4 = [](KR_Player* p) { return of(p) ? of(p)->stopMP4() : -1; };
  if (audioDecoder_) {
    o.ff_startAudio = [](KR_Player* p) {
      return of(p) ? of(p)->startAudio() : (klog(AV_LOG_INFO, "ff_play player is NULL!\n"), -1);
    };
    o.ff_stopAudio = [](KR_Player* p) {
      return of(p) ? of(p)->stopAudio() : (klog(AV_LOG_INFO, "ff_stopAudio player is NULL!\n"), -1);
    };
    o.ff_startMP3 = [](KR_Player* p, const char* path) { return of(p) ? of(p)->startMP3(path) : -1; };
    o.ff_stopMP3 = [](KR_Player* p) { return of(p) ? of(p)->stopMP3() : -1; };
  }
  if (videoDecoder_) {
    o.ff_startVideo = [](KR_Player* p) {
      return of(p) ? of(p)->startVideo() : (klog(AV_LOG_INFO, "ff_startVideo player is NULL!\n"), -1);
    };
    o.ff_stopVideo = [](KR_Player* p) {
      return of(p) ? of(p)->stopVideo() : (klog(AV_LOG_ERROR, "ff_stopVideo player is NULL!\n"), -1);
    };
  }
}

int Player::play() {
  klog(AV_LOG_INFO, "ff_play  enter!\n");
  int c = cStatus_.get();
  if (c != kCreated && c != kHalted) {
    klog(AV_LOG_INFO, "ff_play status(%d) error!\n", c);
    return -1;
  }
  // The stream is opened before the state changes: a refusal leaves the player in kCreated or
  // kHalted, from where ff_play can be tried again.
  if (streamOps_.open && streamOps_.open(streamOps_.context) != 0) {
    klog(AV_LOG_INFO, "ff_start stream open failed\n");
    return -1;
  }
  cStatus_.set(kPlaying);
  klog(AV_LOG_INFO, "ff_play  leave!\n");
  return 0;
}

int Player::startAudio() {
  klog(AV_LOG_INFO, "ff_startAudio enter!\n");
  int result = audioOut_->start(audioOut_->context);
  // Kept even on failure: while it is negative, audioThread sleeps instead of taking packets from
  // the queue.
  audioOutputResult_ = result;
  if (result >= 0) {
    // Audio that no thread would decode any more (after ff_stop) is not taken in.
    aOpen_ = aStatus_.get() == kRunning ? 1 : 0;
    audioPlaying_ = true;
  }
  return result;
}

// Stops the output but not the decoding: aOpen_ and aStatus_ are untouched, so packets are still
// taken in and decoded, and recordings and the report still get their PCM.
int Player::stopAudio() {
  klog(AV_LOG_INFO, "ff_stopAudio enter!\n");
  // Cleared before the output stops, so that handAudioFrame turns to recycling its blocks, where
  // the output can recycle.
  audioPlaying_ = false;
  int result = audioOut_->stop(audioOut_->context);
  audioOutputResult_ = result;
  return result;
}

int Player::startVideo() {
  klog(AV_LOG_INFO, "ff_startVideo enter!\n");
  if (vStatus_.get() == kNone || vOpen_.get() == 1 || cStatus_.get() != kPlaying || displayFailed_) {
    klog(AV_LOG_INFO, "ff_startVideo status v_status(%d) v_open(%d) c_status(%d)!\n", vStatus_.get(), vOpen_.get(),
         cStatus_.get());
    return -1;
  }
  // Zero means no answer yet. Both results must be cleared before video opens, or an answer left
  // from an earlier start would end the waits below at once.
  videoStreamResult_.set(0);
  displayStartResult_.set(0);
  vStatus_.set(kRunning);
  // Set last, since from here on pushAV queues video packets.
  vOpen_.set(1);
  bool known = videoStreamResult_.waitFor([](int r) { return r != 0; }, kStartTimeout) &&
               displayStartResult_.waitFor([](int r) { return r != 0; }, kStartTimeout);
  if (!known) {
    klog(AV_LOG_ERROR, "ff_startVideo leave *****error***********!\n");
    return -1;
  }
  klog(AV_LOG_INFO, "ff_startVideo leave!(%d:%d)\n", displayStartResult_.get(), videoStreamResult_.get());
  // An answer other than 1 from either side, though it ends the wait, counts as a failed start.
  return displayStartResult_.get() == 1 && videoStreamResult_.get() == 1 ? 0 : -1;
}

int Player::stopVideo() {
  klog(AV_LOG_INFO, "ff_stopVideo enter!\n");
  if (vStatus_.get() == kNone || !vOpen_.get() || cStatus_.get() != kPlaying) {
    klog(AV_LOG_ERROR, "ff_startVideo status v_status(%d) v_open(%d) c_status(%d)!\n", vStatus_.get(), vOpen_.get(),
         cStatus_.get());
    return -1;
  }
  // Closed first, so pushAV takes no more video while the side winds down.
  vOpen_.set(0);
  vStatus_.setUnless(kStopAsked, kStopped);
  if (!vStatus_.waitFor([](int v) { return v == kStopped; }, kThreadEndTimeout))
    klog(AV_LOG_ERROR, "ff_stopVideo leave *****error***********!\n");
  else
    klog(AV_LOG_INFO, "ff_stopVideo leave!\n");
  return 0;
}

// Closes the stream, refuses further packets and waits for both sides to stop. The threads of the
// video side are not joined here, and the player can be played again; destroy does the joining.
int Player::stop() {
  klog(AV_LOG_INFO, "ff_stop enter!\n");
  if (streamOps_.close) streamOps_.close(streamOps_.context);
  cStatus_.set(kHalted);
  // Both sides close: after a later ff_play video opens again with ff_startVideo, so that
  // ff_stopVideo can stop it; the audio thread ends for good at the first stop.
  aOpen_ = 0;
  vOpen_.set(0);
  if (audioDecoder_) aStatus_.setUnless(kStopAsked, kStopped);
  if (videoDecoder_) vStatus_.set(kStopAsked);
  // A side that was never started stays at kNone, so a player with one side does not sit out the
  // timeout for the other.
  auto stopped = [](int s) { return s == kStopped || s == kNone; };
  bool done = aStatus_.waitFor(stopped, kThreadEndTimeout) && vStatus_.waitFor(stopped, kThreadEndTimeout);
  klog(done ? AV_LOG_INFO : AV_LOG_ERROR, done ? "ff_stop leave!\n" : "ff_stop leave *****error***********!\n");
  return 0;
}

// Asks the threads to end, waits for all of them at the end gate, joins them, and then releases
// pictures, outputs, stream and the player itself, in that order. A return of 0 means the caller's
// pointer is dead, since the face it points to lies inside this object.
int Player::destroy() {
  klog(AV_LOG_INFO, "ff_destroy!\n");
  cStatus_.set(kDestroying);
  if (audioDecoder_) aStatus_.setUnless(kStopAsked, kStopped);
  if (videoDecoder_) vStatus_.set(kStopAsked);
  // Every thread has to be gone before the outputs they call and the queues they use are.
  if (!ended_.waitFor(threadCount_, kThreadEndTimeout)) {
    klog(AV_LOG_ERROR, "ff_destroy leave *****error***********!\n");
    audioWorker_.abandon();
    videoWorker_.abandon();
    displayWorker_.abandon();
    return -1;
  }
  // A thread arrives at the gate shortly before its function returns; the join covers that last
  // stretch.
  audioWorker_.join();
  videoWorker_.join();
  displayWorker_.join();
  // Pictures go while the video output still exists.
  freeAllPictures();
  if (displayCreated_) videoOut_->destroy(videoOut_->context);
  if (audioCreated_ && audioOut_->destroy) audioOut_->destroy(audioOut_->context);
  // Runs even if ff_stop has closed the stream already, so the callback can be called twice.
  if (streamOps_.close) streamOps_.close(streamOps_.context);
  // No member may be touched after this; klog uses none.
  delete this;
  klog(AV_LOG_INFO, "ff_destroy leave!\n");
  return 0;
}

// Returns 0 when the packet is queued, -3 when the player is not playing, -2 when neither side is
// open, and -1 when the packet is malformed, cannot be made or belongs to a side that is not open.
int Player::pushAV(int type, const void* data, unsigned length) {
  if (cStatus_.get() != kPlaying) {
    klog(AV_LOG_PANIC, "pushAV bug 111  !!!!\n");
    return -3;
  }
  if (aOpen_ != 1 && vOpen_.get() != 1) {
    klog(AV_LOG_DEBUG, "pushAV bug a_status(%d) and v_status(%d) error\n", aOpen_.load(), vOpen_.get());
    return -2;
  }
  std::optional<FramedPacket> framed = readFramedPacket(framingMode_, type, data, length);
  if (!framed) {
    klog(AV_LOG_WARNING, "pushAV refused a malformed packet of %u bytes\n", length);
    return -1;
  }
  bool audio = framed->avType == 1 && aOpen_ == 1 && audioDecoder_;
  bool video = framed->avType == 2 && vOpen_.get() == 1;
  if (audio || video) {
    PacketPtr packet = makePacket(framed->payload, framed->payloadLength, framed->pts, framed->dts, framed->keyFrame);
    if (!packet) return -1;
    {
      // The recording gets the packet before the queue does, because the queue takes ownership and
      // the decode thread may free it soon after. The lock keeps startMP4 and stopMP4 from
      // changing the writer meanwhile.
      std::lock_guard<std::mutex> hold(mp4Lock_);
      if (mp4_) audio ? mp4_->audioInput(packet.get()) : mp4_->videoInput(packet.get());
    }
    audio ? queueAudioPacket(std::move(packet)) : queueVideoPacket(std::move(packet));
    return 0;
  }
  klog(AV_LOG_DEBUG, "Pushing frame, either audio or video don't start(frame-av:%d)!\n", framed->avType);
  return -1;
}

void Player::queueAudioPacket(PacketPtr packet) {
  if (!packet) return;
  audioPackets_.withItems([&](std::deque<PacketPtr>& items) {
    // At 200 packets the oldest one makes room, so the length stays at 200.
    if (int(items.size()) >= kMaxAudioPackets) items.pop_front();
    items.push_back(std::move(packet));
  });
}

void Player::queueVideoPacket(PacketPtr packet) {
  if (!packet) return;
  videoPackets_.withItems([&](std::deque<PacketPtr>& items) {
    // With 300 packets queued and key frames at positions 0 and 50, the first 50 go and the new
    // packet makes 251. If no later key frame is queued, the queue empties and the new packet
    // stands alone.
    if (int(items.size()) >= kMaxVideoPackets) {
      // The oldest group of pictures goes whole: its later packets cannot decode without it.
      items.pop_front();
      while (!items.empty() && !(items.front()->flags & AV_PKT_FLAG_KEY)) items.pop_front();
    }
    items.push_back(std::move(packet));
  });
}

void Player::dump() {
  klog(AV_LOG_ERROR, "Dump info:c_status:%d ----------------------------------\n", cStatus_.get());
  if (audioDecoder_) {
    klog(AV_LOG_WARNING, "audio packet length=%d\n", audioPackets_.length());
    klog(AV_LOG_WARNING, "a_status:%d,a_open:%d\n", aStatus_.get(), aOpen_.load());
  }
  if (videoDecoder_) {
    klog(AV_LOG_WARNING, "v_status:%d,v_open:%d\n", vStatus_.get(), vOpen_.get());
    klog(AV_LOG_WARNING, "video packet length=%d\n", videoPackets_.length());
    klog(AV_LOG_WARNING, "video pic    length=%d\n", pictures_.length());
    klog(AV_LOG_WARNING, "v_lastFrameSystemTime=%lld\n", (long long)lastShownTime_.load());
    klog(AV_LOG_WARNING, "v_lastFramePTSTime   =%lld\n", (long long)lastShownPts_.load());
  }
  // Microseconds turned into milliseconds, positive when the picture is ahead: pts 2040000 against
  // 2000000 for the sound prints 40.
  klog(AV_LOG_ERROR, "Dump info:############cps v-a(%lldms)#################################\n\n",
       (long long)((lastPicturePts_ - lastAudioPts_) / 1000));
  klog(AV_LOG_ERROR, "Dump info:############sys v-a(%lldms)#################################\n\n",
       (long long)((lastPictureTime_ - lastAudioTime_) / 1000));
}

namespace {
// Takes a writer out under its lock and closes it outside, so feeding never waits on a close.
template <class Writer>
void closeWriter(std::mutex& lock, std::unique_ptr<Writer>& writer) {
  // Declared outside the inner block, so the writer is destroyed after the lock is released. An
  // empty writer passes through without effect, which is why stopping a recording that was never
  // started still returns 0.
  std::unique_ptr<Writer> closing;
  {
    std::lock_guard<std::mutex> hold(lock);
    closing = std::move(writer);
  }
}
}  // namespace

int Player::startMP4(const char* path) {
  klog(AV_LOG_INFO, "ff_startMP4 enter\n");
  std::lock_guard<std::mutex> hold(mp4Lock_);
  // A second start during a recording is refused and leaves the running one alone; a failed open
  // leaves mp4_ empty, so another path can be tried. The lock is held during the open, so pushAV
  // can wait here.
  if (mp4_ || !(mp4_ = Mp4Writer::open(config_, path))) return -1;
  klog(AV_LOG_INFO, "ff_startMP4 leave\n");
  return 0;
}

int Player::stopMP4() {
  klog(AV_LOG_INFO, "ff_stopMP4 enter\n");
  closeWriter(mp4Lock_, mp4_);
  klog(AV_LOG_INFO, "ff_stopMP4 leave\n");
  return 0;
}

int Player::startMP3(const char* path) {
  klog(AV_LOG_INFO, "ff_startMP3 enter\n");
  std::lock_guard<std::mutex> hold(mp3Lock_);
  // As with MP4, one recording at a time; here it is handAudioFrame that waits while the file
  // opens.
  if (mp3_ || !path || !(mp3_ = Mp3Writer::open(config_, path, videoDecoder_ != nullptr))) return -1;
  klog(AV_LOG_INFO, "ff_startMP3 leave\n");
  return 0;
}

int Player::stopMP3() {
  klog(AV_LOG_INFO, "ff_stopMP3 enter\n");
  closeWriter(mp3Lock_, mp3_);
  klog(AV_LOG_INFO, "ff_stopMP3 leave\n");
  return 0;
}

int Player::startReport(const char* path) {
  klog(AV_LOG_INFO, "ff_startReport enter\n");
  int result = keeper_->write(path);
  klog(AV_LOG_INFO, "ff_startReport leave\n");
  return result;
}

// Lives from create until the first stop or destroy: reports ready, decodes queued packets into
// handAudioFrame, then cleans up what it alone uses. It calls openAudio and closeAudio itself, so
// both run on this thread.
void Player::audioThread() {
  readyThreads_.add(1);
  klog(AV_LOG_INFO, "[%d]ADT run ...\n", 0);
  klog(AV_LOG_INFO, "[%d]ADT go to work\n", 0);
  if (streamOps_.openAudio) streamOps_.openAudio(streamOps_.context);
  FramePtr frame = makeFrame();
  int64_t lastPts = AV_NOPTS_VALUE, lastDts = AV_NOPTS_VALUE;
  while (aStatus_.get() != kStopAsked) {
    // The result is 0 until the first ff_startAudio, so the thread is ready to decode from the
    // beginning and idles here only after the output has returned an error.
    if (audioOutputResult_ < 0) {
      sleepMs(20);
      continue;
    }
    // The short wait lets the loop look at aStatus_ again about every 20 ms when no packets come.
    std::optional<PacketPtr> packet = audioPackets_.popWait(std::chrono::milliseconds(20));
    if (!packet) continue;
    AVPacket* pkt = packet->get();
    // A pts that does not advance is logged and the packet is decoded all the same: 980000 after
    // 1000000 shows as -20 ms.
    if (lastPts != AV_NOPTS_VALUE && pkt->pts <= lastPts)
      klog(AV_LOG_ERROR, "FF_threadDecodeAudio audio: key:%d  PTS-DIFF:%4lldms  DTS-DIFF:%4lldms  pts-dts=%lldus \n",
           pkt->flags & AV_PKT_FLAG_KEY, (long long)((pkt->pts - lastPts) / 1000),
           (long long)((pkt->dts - lastDts) / 1000), (long long)((pkt->pts - pkt->dts) / 1000));
    lastPts = pkt->pts;
    lastDts = pkt->dts;
    int frames = decodePacket(audioDecoder_.get(), pkt, frame.get(), [this](AVFrame* f) { handAudioFrame(f); });
    // A failed packet does not end the thread; it pauses and goes on with the next one.
    if (frames < 0) {
      klog(AV_LOG_WARNING, "ADT Decode audio failed\n");
      sleepMs(30);
    }
  }
  if (streamOps_.closeAudio) streamOps_.closeAudio(streamOps_.context);
  klog(AV_LOG_WARNING, "[%d]ADT exit main loop\n", 0);
  avcodec_flush_buffers(audioDecoder_.get());
  // Each popped packet is freed at once, so the empty body drains the queue.
  while (audioPackets_.tryPop()) {
  }
  resampler_.reset();
  // Lets stop() go on, so the decoder, queue and resampler are dealt with before it. The arrival
  // at the gate comes last, as destroy counts it as this thread's end.
  aStatus_.set(kStopped);
  klog(AV_LOG_INFO, "[%d]ADT destroy\n", 0);
  ended_.arrive();
}

// Asks the output for a block shaped like the frame. The output may answer with another format,
// rate or channel count, and the sound is then resampled to fit the block.
void Player::handAudioFrame(const AVFrame* frame) {
  KR_AudioBlock wanted{};
  wanted.format = frame->format;
  wanted.sampleRate = frame->sample_rate;
  wanted.channels = frame->ch_layout.nb_channels;
  wanted.samples = frame->nb_samples;
  KR_AudioBlock* block = audioOut_->getBlock(&wanted, audioOut_->context);
  if (!block) return;
  // The block's size is its capacity: nothing is written past it.
  int capacity = block->data ? block->size : 0;
  auto* out = static_cast<uint8_t*>(block->data);
  int bytes = 0;
  // Once a resampler exists, later frames go through it even if the block matches, until
  // audioThread drops it.
  if (block->format == wanted.format && block->channels == wanted.channels && block->sampleRate == wanted.sampleRate &&
      !resampler_) {
    bytes = copyPcm(frame, out, capacity);
    klog(AV_LOG_WARNING, "#3 pcm-size(copy)=%u\n", unsigned(bytes));
  } else {
    if (!resampler_) {
      klog(AV_LOG_WARNING, "Formate change!\n");
      resampler_ = makeResampler(frame->ch_layout, AVSampleFormat(frame->format), frame->sample_rate, block->channels,
                                 AVSampleFormat(block->format), block->sampleRate);
    }
    if (!resampler_) {
      klog(AV_LOG_WARNING, "Cannot create sample rels!\n");
      if (audioOut_->recycleBlock) audioOut_->recycleBlock(block, audioOut_->context);
      return;
    }
    bytes = resampleInto(resampler_.get(), frame, out, capacity, block->channels, AVSampleFormat(block->format));
  }
  // Changes meaning here, from the block's capacity to the bytes actually written.
  block->size = bytes;
  block->fill = 0;
  block->samples = frame->nb_samples;
  lastAudioPts_ = frame->pts;
  lastAudioTime_ = clock_();
  // Points into the block without copying, so the recording and the report must be fed before the
  // block is handed back to the output below.
  PcmView pcm{out, bytes, block->format, block->channels, block->sampleRate, frame->pts};
  {
    std::lock_guard<std::mutex> hold(mp3Lock_);
    if (mp3_) mp3_->audioInput(pcm);
  }
  keeper_->audioInput(pcm);
  // A stopped output still gets decoded audio back as recycled blocks, never queued to play.
  if (audioPlaying_ || !audioOut_->recycleBlock)
    audioOut_->pushBlock(block, audioOut_->context);
  else
    audioOut_->recycleBlock(block, audioOut_->context);
}

}  // namespace kestrap
