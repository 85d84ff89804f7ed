/*
 * Camera pictures and sound blocks arrive on the callers' threads, wait in bounded queues and are
 * encoded on one thread per medium. create opens encoders and sources, starts the threads and
 * returns null if a step fails. The handle's operations then steer the work through state_ and the
 * audio, video and preview states. pushVideo and pushAudio fill the queues while state_ is
 * kRunning; videoThread and audioThread drain them through encodeVideo and encodeAudioFrames into
 * deliver, which calls onPacket_. destroy ends both loops and frees the object once the threads
 * have arrived at ended_.
 */
#include "recorder.h"

#include <cstring>

#include "log.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace kestrap {
namespace {
// Values of state_. Pushes get through in kRunning alone. kStopped also holds videoThread back
// from its queue, while audioThread goes on draining what is already there. Start asks for
// kStopped and stop for kRunning, so neither leads out of kDestroying.
enum State { kRunning = 1, kStopped = 2, kDestroying = 3 };
}

Recorder* Recorder::create(KR_RecoderParams* params) {
  klog(AV_LOG_ERROR, "PIX_FMT_RGB565LE=%d,PIX_FMT_RGBA=%d\n", AV_PIX_FMT_RGB565LE, AV_PIX_FMT_RGBA);
  // A null params gives an empty result, so usable is false and the condition below stops at its
  // first term without touching params.
  ConfigResult read = params ? readStreamConfig(params->config, kConfigSize) : ConfigResult{};
  bool usable = read.config && (read.config->streamFlags || params->preview != -1);
  if (!usable || (read.config->hasAudio() && !params->audioSource) ||
      ((read.config->hasVideo() || params->preview != -1) && !params->videoSource) ||
      (params->preview != -1 && !params->previewOps) || !params->onPacket) {
    klog(AV_LOG_ERROR, "KR_createRecoder param error\n");
    if (read.refusal) klog(AV_LOG_ERROR, "KR_createRecoder field %s\n", read.refusal->field.c_str());
    return nullptr;
  }
  std::unique_ptr<Recorder> r(new Recorder);
  r->config_ = *read.config;
  const StreamConfig& c = r->config_;
  // The operation tables are copied, so the caller's structs may go once create returns. The
  // context pointers are used for as long as the recorder lives.
  r->onPacket_ = params->onPacket;
  r->onPacketContext_ = params->onPacketContext;
  if (params->audioSource) r->audioSource_ = *params->audioSource;
  if (params->videoSource) r->videoSource_ = *params->videoSource;
  if (params->previewOps) r->previewOps_ = *params->previewOps;
  r->fillOps();

  if (c.hasAudio()) {
    if (!r->openAudioEncoder()) {
      klog(AV_LOG_ERROR, "init audio encoder failed\n");
      return nullptr;
    }
    // The three states begin at -1, meaning absent; 0 is idle and 1 is running. The start
    // operations ask for 0, so an absent part refuses to start.
    r->audioState_ = 0;
    // The source is told the encoder's frame size, which is known only after openAudioEncoder has
    // opened the codec.
    if (r->audioSource_.open(r->audioSource_.context, r->audioEncoder_->frame_size) != 0) return nullptr;
    r->hasAudioSource_ = true;
  }
  bool preview = params->preview != -1;
  if (c.hasVideo() || preview) {
    if (c.hasVideo()) {
      if (!r->openVideoEncoder()) {
        klog(AV_LOG_ERROR, "init video encoder failed\n");
        if (r->hasAudioSource_) r->audioSource_.destroy(r->audioSource_.context);
        return nullptr;
      }
      r->videoState_ = 0;
    }
    // Must be set before the video thread starts, because videoThread looks once, at its
    // beginning, whether there is a preview to create and later destroy.
    if (preview) r->previewState_ = 0;
  }
  // Set-up data goes into the caller's record before any thread runs.
  auto record = c.bytes;
  const AVCodecContext *a = r->audioEncoder_.get(), *v = r->videoEncoder_.get();
  // An absent encoder passes null and 0. The data goes into a copy of the record, so if it does
  // not fit, the caller's bytes stay as they were.
  if (!writeCodecData(record, c.streamFlags, a ? a->extradata : nullptr, a ? a->extradata_size : 0,
                      v ? v->extradata : nullptr, v ? v->extradata_size : 0)) {
    klog(AV_LOG_ERROR, "KR_createRecoder codec set-up data does not fit the stream configuration\n");
    if (r->hasAudioSource_) r->audioSource_.destroy(r->audioSource_.context);
    return nullptr;
  }
  std::memcpy(params->config, record.data(), kConfigSize);
  r->config_.bytes = record;

  if (c.hasAudio()) {
    // destroy waits on ended_ for threadCount_ arrivals, so the count must match the threads
    // started. The lambda's bare pointer owns nothing; destroy has to join the thread before
    // freeing.
    ++r->threadCount_;
    r->audioWorker_.start("audios decode", [raw = r.get()] { raw->audioThread(); });
  }
  if (c.hasVideo() || preview) {
    ++r->threadCount_;
    r->videoWorker_.start("video decode", [raw = r.get()] { raw->videoThread(); });
    // videoThread reports 0 once preview and camera are open and 1 if either fails. A wait that
    // runs out leaves -1, which counts as a failure too.
    r->videoThreadState_.waitFor([](int s) { return s != -1; }, kThreadEndTimeout);
    if (r->videoThreadState_.get() != 0) {
      klog(AV_LOG_ERROR, "create recoder failed\n");
      // Ownership is given up first because destroy deletes the object itself; a unique_ptr still
      // holding it would free it again.
      r.release()->destroy();  // joins the threads, then frees
      return nullptr;
    }
  }
  klog(AV_LOG_ERROR, "create recoder ok,(a%d:v%d)\n", c.hasAudio() ? 1 : 0, c.hasVideo() || preview ? 1 : 0);
  return r.release();
}

Recorder::~Recorder() = default;

// Lambdas without captures convert to the C interface's plain function pointers, and of(p) leads
// from the handle back to the recorder. A start or stop in the wrong state returns -1 and changes
// nothing.
void Recorder::fillOps() {
  KR_RecoderOps& o = shell_.face.ops;
  o.recoder_start = [](KR_Recoder* p) {
    Recorder* r = of(p);
    if (!r || r->state_.get() != kStopped) return -1;
    r->state_.set(kRunning);
    return 0;
  };
  o.recoder_stop = [](KR_Recoder* p) {
    Recorder* r = of(p);
    if (!r || r->state_.get() != kRunning) return -1;
    r->state_.set(kStopped);
    return 0;
  };
  o.recoder_start_audio = [](KR_Recoder* p) {
    Recorder* r = of(p);
    if (!r || r->audioState_ != 0) return -1;
    r->audioState_ = 1;
    int result = r->audioSource_.start(r->audioSource_.context);
    if (result != 0) r->audioState_ = 0;
    return result;
  };
  o.recoder_stop_audio = [](KR_Recoder* p) {
    Recorder* r = of(p);
    if (!r || r->audioState_ != 1) return -1;
    int result = r->audioSource_.stop(r->audioSource_.context);
    r->audioState_ = 0;
    return result;
  };
  // The camera runs while video encoding or the preview is on: the first starts it, the
  // last stops it.
  o.recoder_start_video = [](KR_Recoder* p) {
    Recorder* r = of(p);
    if (!r || r->videoState_ != 0) return -1;
    r->videoState_ = 1;
    // With the preview on, the camera already runs and is not started again. If the preview then
    // stops, videoState_ is 1 and keeps the camera going until recoder_stop_video.
    if (r->previewState_ != 1) r->videoSource_.start(r->videoSource_.context);
    return 0;
  };
  o.recoder_stop_video = [](KR_Recoder* p) {
    Recorder* r = of(p);
    if (!r || r->videoState_ != 1) return -1;
    r->videoState_ = 0;
    if (r->previewState_ != 1) r->videoSource_.stop(r->videoSource_.context);
    return 0;
  };
  o.recoder_start_preview = [](KR_Recoder* p) {
    Recorder* r = of(p);
    if (!r || r->previewState_ != 0) return -1;
    r->previewState_ = 1;
    if (r->videoState_ != 1) r->videoSource_.start(r->videoSource_.context);
    return 0;
  };
  o.recoder_stop_preview = [](KR_Recoder* p) {
    Recorder* r = of(p);
    if (!r || r->previewState_ != 1) return -1;
    if (r->videoState_ != 1) r->videoSource_.stop(r->videoSource_.context);
    r->previewState_ = 0;
    return 0;
  };
  o.recoder_connect_mic_on = [](KR_Recoder* p) { return of(p) ? (of(p)->linkMic_ = 1, 0) : -1; };
  o.recoder_connect_mic_off = [](KR_Recoder* p) { return of(p) ? (of(p)->linkMic_ = 0, 0) : -1; };
  o.KR_recoderDestroy = [](KR_Recoder* p) { return of(p) ? of(p)->destroy() : -1; };
  o.recoder_push_video = [](KR_Recoder* p, KR_Frame* f) { return of(p) && f ? of(p)->pushVideo(f) : 0; };
  o.recoder_push_audio = [](KR_Recoder* p, KR_Frame* f) { return of(p) && f ? of(p)->pushAudio(f) : 0; };
  // Leaves a mark for encodeVideo and does not touch the encoder, which the video thread is using.
  // Several requests before the next encoded picture give one key frame.
  o.recoder_force_key_frame = [](KR_Recoder* p) {
    Recorder* r = of(p);
    if (!r || !r->videoEncoder_) return -1;
    r->keyFrameWanted_ = true;
    return 0;
  };
}

bool Recorder::openAudioEncoder() {
  // AAC may be given by the format's own code or by FFmpeg's id. Both ask for FFmpeg's encoder by
  // name, as a lookup by id could return a different AAC encoder.
  const AVCodec* codec = config_.aCodec == kAudioAac || config_.aCodec == AV_CODEC_ID_AAC
                             ? avcodec_find_encoder_by_name("aac")
                             : avcodec_find_encoder(AVCodecID(config_.aCodec));
  if (!codec) {
    klog(AV_LOG_ERROR, "Codec not found\n");
    return false;
  }
  klog(AV_LOG_DEBUG, "codec name=%s\n", codec->name);
  audioEncoder_.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = audioEncoder_.get();
  // Puts the codec's set-up bytes in extradata, where create picks them up for the caller's
  // record.
  c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  c->bit_rate = config_.aBitRate;
  c->time_base = {1, 1000000};
  // The encoder takes its own first format (planar float for AAC); blocks arrive as s16.
  c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  if (codec->supported_samplerates) {
    bool known = false;
    for (const int* r = codec->supported_samplerates; *r; ++r) known |= *r == config_.aSampleRate;
    if (!known) {
      klog(AV_LOG_ERROR, "Encoder doesn't support the sample rate %d\n", config_.aSampleRate);
      return false;
    }
  }
  // encodeAudioFrames counts 4 bytes per sample pair, two channels of 16 bits; another channel
  // count would cut the frames in the wrong places.
  if (config_.aChannels != 2) {
    klog(AV_LOG_ERROR, "Encoder doesn't support the channel %d\n", config_.aChannels);
    return false;
  }
  c->sample_rate = config_.aSampleRate;
  av_channel_layout_default(&c->ch_layout, 2);
  c->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
  if (avcodec_open2(c, codec, nullptr) < 0) {
    klog(AV_LOG_ERROR, "Could not open codec\n");
    return false;
  }
  audioFrame_ = makeFrame();
  // avcodec_open2 fills in frame_size, so the frame and the converter can only be made after it.
  audioFrame_->nb_samples = c->frame_size;
  audioFrame_->format = c->sample_fmt;
  av_channel_layout_copy(&audioFrame_->ch_layout, &c->ch_layout);
  klog(AV_LOG_DEBUG, "nb_samples %d\n", c->frame_size);
  if (av_frame_get_buffer(audioFrame_.get(), 0) < 0) {
    klog(AV_LOG_ERROR, "Could not setup audio frame\n");
    return false;
  }
  // Both rates are equal, so only the sample format changes: frame_size samples in give frame_size
  // samples out.
  toPlanar_ = makeResampler(c->ch_layout, AV_SAMPLE_FMT_S16, c->sample_rate, 2, c->sample_fmt, c->sample_rate);
  if (!toPlanar_) {
    klog(AV_LOG_ERROR, "Cannot create sample rels!\n");
    return false;
  }
  klog(AV_LOG_DEBUG, "init_audio_encode ok\n");
  return true;
}

bool Recorder::openVideoEncoder() {
  AVCodecID id = config_.vCodec == kVideoH264   ? AV_CODEC_ID_H264
                 : config_.vCodec == kVideoHevc ? AV_CODEC_ID_HEVC
                                                : AVCodecID(config_.vCodec);
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) {
    klog(AV_LOG_ERROR, "Codec not found\n");
    return false;
  }
  klog(AV_LOG_DEBUG, "codec name=%s,exist_fmt %p\n", codec->name, static_cast<const void*>(codec->pix_fmts));
  videoEncoder_.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = videoEncoder_.get();
  int64_t b = config_.vBitRate;
  c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  c->bit_rate = b;
  // Equal limits ask for a constant rate. The buffer holds one second of it and starts three
  // quarters full: at 480000 bit/s, 480000 and 360000 bits. HEVC raises the buffer below to four
  // seconds, 1920000 bits.
  c->rc_min_rate = c->rc_max_rate = b;
  c->rc_buffer_size = int(b);
  c->rc_initial_buffer_occupancy = int(b * 3 / 4);
  c->bit_rate_tolerance = int(b);
  c->width = config_.vWidth;
  c->height = config_.vHeight;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->framerate = {config_.vFps, 1};
  // Without B-frames no picture has to wait for a later one before it can be encoded.
  c->max_b_frames = 0;
  if (id == AV_CODEC_ID_HEVC) {
    c->time_base = {1, config_.vFps};
    c->rc_buffer_size = int(4 * b);
    c->thread_count = 1;
    av_opt_set(c->priv_data, "tune", "zerolatency", 0);
    // No encoder banner in the set-up data: it would not fit the stream configuration.
    av_opt_set(c->priv_data, "x265-params", "info=0:log-level=error", 0);
    // A key frame asked for must be one a new viewer can start from.
    av_opt_set(c->priv_data, "forced-idr", "1", 0);
    klog(AV_LOG_DEBUG, "h265  h265h265h265h265h265h265h265h265h265h265h265h265h265h265h265h265h265h265\n");
  } else {
    c->time_base = {1, 1000000};
    if (id == AV_CODEC_ID_H264) {
      c->gop_size = 10;
      c->profile = FF_PROFILE_H264_MAIN;
      c->level = 30;
      c->thread_count = 0;
      av_opt_set(c->priv_data, "tune", "zerolatency", 0);
      av_opt_set(c->priv_data, "forced-idr", "1", 0);
      if (av_opt_set(c->priv_data, "vfr", "0", 0) < 0)
        klog(AV_LOG_INFO, "the H.264 encoder has no \"vfr\" option; going on without it\n");
    }
  }
  if (avcodec_open2(c, codec, nullptr) < 0) {
    klog(AV_LOG_ERROR, "Could not open codec\n");
    return false;
  }
  // encodeVideo compares its target with this value: outside link-mic mode a stream opened at
  // 480000 is left alone, one opened at 800000 drops to 480000 at its first picture.
  appliedBitRate_ = int(b);
  klog(AV_LOG_DEBUG, "init encodec ok\n");
  return true;
}

int Recorder::pushVideo(KR_Frame* picture) {
  if (state_.get() != kRunning) return 0;
  picture->linkMicCrop = linkMic_;
  // The conversion runs on the camera thread before the queue is locked, so it does not hold up
  // the encoder. A picture that cannot be converted is dropped, and the result is 0 as for a
  // queued one.
  std::optional<BgrPicture> bgr = cameraToBgr(*picture, linkMic_ == 1);
  if (!bgr) return 0;
  videoQueue_.withItems([&](std::deque<BgrPicture>& items) {
    if (int(items.size()) >= kMaxCameraPictures) items.pop_front();
    items.push_back(std::move(*bgr));
  });
  return 0;
}

int Recorder::pushAudio(KR_Frame* block) {
  if (state_.get() != kRunning || !block->data[0] || block->linesize[0] <= 0) return 0;
  // linesize[0] is the block's length in bytes. The copy lets the microphone reuse its buffer as
  // soon as the call returns.
  PcmBlock copy{std::vector<uint8_t>(block->data[0], block->data[0] + block->linesize[0]), block->format, block->pts};
  audioQueue_.withItems([&](std::deque<PcmBlock>& items) {
    if (int(items.size()) >= kMaxMicBlocks) items.pop_front();
    items.push_back(std::move(copy));
  });
  return 0;
}

void Recorder::deliver(int avType, const AVPacket* packet, int64_t& lastPts) {
  if (lastPts != AV_NOPTS_VALUE && packet->pts <= lastPts) {
    klog(AV_LOG_ERROR, "%s: key:%d  PTS-DIFF:%4lldms  pts-dts-%8lldus\n", avType == 1 ? "Audio" : "Video",
         packet->flags & AV_PKT_FLAG_KEY, (long long)((packet->pts - lastPts) / 1000),
         (long long)(packet->pts - packet->dts));
  }
  // A pts that fails to rise is logged, but the packet still goes out. lastPts belongs to the
  // calling thread's stream, so audio and video are not compared with each other.
  lastPts = packet->pts;
  // out lives on this stack and points into the packet, so the receiver must copy what it needs
  // after the callback.
  KR_Packet out{avType,       packet->pts, packet->dts, (packet->flags & AV_PKT_FLAG_KEY) ? 1 : 0,
                packet->size, packet->data};
  onPacket_(onPacketContext_, &out);
}

void Recorder::encodeAudioFrames(const PcmBlock& block) {
  // Blocks are signed 16-bit interleaved stereo; others have no conversion and are dropped.
  if (block.format != AV_SAMPLE_FMT_S16) return;
  AVCodecContext* c = audioEncoder_.get();
  // With 1024-sample frames this is 4096 bytes. A 6000-byte block gives one frame and leaves 1904
  // in pending_; the next makes 7904, which gives one more and leaves 3808.
  const int frameBytes = c->frame_size * 4;
  // A block's pts is taken only when nothing is left over. Otherwise the waiting samples are
  // older, and pendingPts_ already stands at the first of them.
  if (pending_.empty()) pendingPts_ = block.pts;
  // Bytes after the last whole sample pair are cut off, as they would shift the channels of the
  // blocks that follow.
  pending_.insert(pending_.end(), block.bytes.begin(), block.bytes.end() - block.bytes.size() % 4);
  size_t used = 0;
  while (pending_.size() - used >= size_t(frameBytes)) {
    // The encoder may still hold the previous frame's buffer; writing into it would change samples
    // it has yet to use.
    if (av_frame_make_writable(audioFrame_.get()) < 0) return;
    const uint8_t* in = pending_.data() + used;
    swr_convert(toPlanar_.get(), audioFrame_->data, c->frame_size, &in, c->frame_size);
    audioFrame_->pts = pendingPts_;
    // 1024 samples at 48000 Hz move the pts on by 21333 microseconds.
    pendingPts_ += int64_t(c->frame_size) * 1000000 / c->sample_rate;
    used += frameBytes;
    int r = encodeFrame(c, audioFrame_.get(), audioPacket_.get(), [&](AVPacket* p) { deliver(1, p, lastAudioPts_); });
    if (r < 0) klog(AV_LOG_ERROR, "Error encoding audio frame\n");
  }
  pending_.erase(pending_.begin(), pending_.begin() + long(used));
}

void Recorder::audioThread() {
  while (state_.get() != kDestroying) {
    // The wait is short so that a silent microphone cannot keep the thread from seeing
    // kDestroying.
    std::optional<PcmBlock> block = audioQueue_.popWait(std::chrono::milliseconds(30));
    if (!block) continue;
    encodeAudioFrames(*block);
  }
  ended_.arrive();
}

void Recorder::encodeVideo(const BgrPicture& picture) {
  AVCodecContext* c = videoEncoder_.get();
  // From the first picture on the rate follows the mode, with one second of buffer.
  int rate = linkMic_ == 1 ? kLinkMicBitRate : kVideoBitRate;
  if (rate != appliedBitRate_) {
    c->bit_rate = c->rc_min_rate = c->rc_max_rate = rate;
    c->rc_buffer_size = c->bit_rate_tolerance = rate;
    c->rc_initial_buffer_occupancy = rate * 3 / 4;
    appliedBitRate_ = rate;
  }
  yuv_->pts = picture.pts;
  // exchange reads and clears the request in one step, so one that arrives during encoding is kept
  // for the next picture.
  yuv_->pict_type = keyFrameWanted_.exchange(false) ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  if (encodeFrame(c, yuv_.get(), videoPacket_.get(), [&](AVPacket* p) { deliver(2, p, lastVideoPts_); }) < 0)
    klog(AV_LOG_ERROR, "Error encoding frame\n");
}

void Recorder::videoThread() {
  klog(AV_LOG_DEBUG, "FF_threadEncoderVideo\n");
  bool preview = previewState_ != -1;
  if (preview && previewOps_.create(previewOps_.context) != 0) {
    // create is waiting for this value. The thread also arrives at ended_ on its way out, or
    // destroy would wait its whole timeout for it.
    videoThreadState_.set(1);
    ended_.arrive();
    return;
  }
  if (videoSource_.open(videoSource_.context) != 0) {
    if (preview) previewOps_.destroy(previewOps_.context);
    videoThreadState_.set(1);
    ended_.arrive();
    return;
  }
  videoThreadState_.set(0);
  yuv_ = makeFrame();
  yuv_->format = AV_PIX_FMT_YUV420P;
  yuv_->width = config_.vWidth;
  yuv_->height = config_.vHeight;
  // The size comes from the configuration even for a preview alone. If no frame can be made, the
  // loop is skipped and the thread waits for kDestroying before closing the camera and preview.
  bool usable = config_.vWidth > 0 && config_.vHeight > 0 && av_frame_get_buffer(yuv_.get(), 32) >= 0;
  if (!usable) klog(AV_LOG_ERROR, "Could not allocate video frame\n");
  while (usable && state_.get() != kDestroying) {
    // Pictures queued before the stop stay in the queue until the recorder is started again.
    if (state_.get() == kStopped) {
      sleepMs(20);
      continue;
    }
    std::optional<BgrPicture> picture = videoQueue_.popWait(std::chrono::milliseconds(30));
    if (!picture) continue;
    // The scaler follows each picture's own size (link-mic pictures are half as wide).
    scaler_.reset(sws_getCachedContext(scaler_.release(), picture->width, picture->height, AV_PIX_FMT_BGR24,
                                       config_.vWidth, config_.vHeight, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr,
                                       nullptr));
    // release gave the old context to sws_getCachedContext, which frees it when the picture size
    // changes. A failure ends the loop, but the thread stays until destroy.
    if (!scaler_ || av_frame_make_writable(yuv_.get()) < 0) break;
    const uint8_t* src[1] = {picture->pixels.data()};
    int srcStride[1] = {picture->linesize};
    sws_scale(scaler_.get(), src, srcStride, 0, picture->height, yuv_->data, yuv_->linesize);
    if (previewState_ == 1) {
      // shown borrows the planes of yuv_, and the next picture is scaled into the same frame, so
      // display must copy what it wants to keep.
      KR_Frame shown{};
      for (int i = 0; i < 3; ++i) {
        shown.data[i] = yuv_->data[i];
        shown.linesize[i] = yuv_->linesize[i];
      }
      shown.format = AV_PIX_FMT_YUV420P;
      shown.width = config_.vWidth;
      shown.height = config_.vHeight;
      shown.pts = picture->pts;
      previewOps_.display(previewOps_.context, &shown);
    }
    // Pictures leave the queue even while encoding is off, so a later start does not begin with
    // old ones.
    if (videoState_ == 1 && videoEncoder_) encodeVideo(*picture);
  }
  while (state_.get() != kDestroying) sleepMs(20);
  videoSource_.close(videoSource_.context);
  if (preview) previewOps_.destroy(previewOps_.context);
  klog(AV_LOG_DEBUG, "FF_threadEncoderVideo  exit\n");
  ended_.arrive();
}

int Recorder::destroy() {
  klog(AV_LOG_INFO, "KR_recoderDestroy enter!\n");
  // Comes first because both encode loops run until they see this value.
  state_.set(kDestroying);
  if (hasAudioSource_ && audioSource_.destroy) audioSource_.destroy(audioSource_.context);
  // After a timeout a thread may still be using the members, so the workers are let go and the
  // object is not freed.
  if (!ended_.waitFor(threadCount_, kThreadEndTimeout)) {
    klog(AV_LOG_ERROR, "KR_recoderDestroy leave *****error***********!\n");
    audioWorker_.abandon();
    videoWorker_.abandon();
    return -1;
  }
  audioWorker_.join();
  videoWorker_.join();
  // The handle is part of this object and dies with it; no member may be touched from here on.
  delete this;
  klog(AV_LOG_INFO, "KR_recoderDestroy leave!\n");
  return 0;
}

}  // namespace kestrap
