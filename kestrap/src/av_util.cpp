/*
 * Wraps the FFmpeg calls for decoding, encoding and resampling behind owning handles and plain
 * return values. A decoder is built in steps: openDecoder allocates it and sets options, the
 * caller adds extradata and stream parameters, and avcodec_open2 comes last. decodePacket and
 * encodeFrame then push one unit in and pull out whatever is ready through the caller's callback.
 * PCM leaves through resampleInto or copyPcm, which both cap their output at the caller's
 * capacity.
 */
#include "av_util.h"

#include <algorithm>
#include <cstring>

#include "log.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

namespace kestrap {

// The payload is copied, so the caller's buffer may go as soon as this returns; a failed
// allocation gives a null handle.
PacketPtr makePacket(const uint8_t* data, int size, int64_t pts, int64_t dts, bool key) {
  PacketPtr p(av_packet_alloc());
  if (!p || av_new_packet(p.get(), size) < 0) return nullptr;
  if (size) std::memcpy(p->data, data, size);
  p->pts = pts;
  p->dts = dts;
  if (key) p->flags |= AV_PKT_FLAG_KEY;
  return p;
}

FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }

// Empty input counts as success and leaves *dst untouched with a size of 0; only a failed
// allocation gives false. The zeroing allocation also clears the padding behind the data.
bool copyPadded(uint8_t** dst, int* dstSize, const uint8_t* data, int size) {
  *dstSize = 0;
  if (size <= 0) return true;
  *dst = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!*dst) return false;
  std::memcpy(*dst, data, size);
  *dstSize = size;
  return true;
}

bool setExtradata(AVCodecContext* context, const uint8_t* data, int size) {
  // Frees the old data first because copyPadded overwrites the pointer; with empty input the
  // context is left with a null pointer and size 0.
  av_freep(&context->extradata);
  return copyPadded(&context->extradata, &context->extradata_size, data, size);
}

// Despite the name the context comes back unopened, so the caller can still set parameters before
// avcodec_open2.
CodecPtr openDecoder(const char* codecName, int codecId) {
  const AVCodec* codec =
      codecName ? avcodec_find_decoder_by_name(codecName) : avcodec_find_decoder(static_cast<AVCodecID>(codecId));
  if (!codec) {
    klog(AV_LOG_ERROR, "OpenDecoder -- Unable to load code codecID[%d]\n", codecId);
    klog(AV_LOG_ERROR, "OpenDecoder error ");
    return nullptr;
  }
  CodecPtr context(avcodec_alloc_context3(codec));
  if (!context) {
    klog(AV_LOG_ERROR, "OpenDecoder -- alloc context error[%d]\n", codecId);
    klog(AV_LOG_ERROR, "OpenDecoder error ");
    return nullptr;
  }
  context->workaround_bugs = FF_BUG_AUTODETECT;
  context->lowres = 0;
  context->idct_algo = FF_IDCT_AUTO;
  context->skip_frame = AVDISCARD_DEFAULT;
  context->skip_idct = AVDISCARD_DEFAULT;
  context->skip_loop_filter = AVDISCARD_DEFAULT;
  context->error_concealment = FF_EC_GUESS_MVS | FF_EC_DEBLOCK;
  return context;
}

CodecPtr openStreamDecoder(const StreamConfig& config, bool audio) {
  const char* name = nullptr;
  int id = audio ? config.aCodec : config.vCodec;
  if (audio && id == kAudioAac) name = "aac";
  if (!audio && id == kVideoH264) name = "h264";
  if (!audio && id == kVideoHevc) name = "hevc";
  CodecPtr context = openDecoder(name, id);
  if (!context) return nullptr;
  // The id comes from the configuration, so an id that names the wrong kind of codec is turned
  // away here.
  if (context->codec_type != (audio ? AVMEDIA_TYPE_AUDIO : AVMEDIA_TYPE_VIDEO)) {
    klog(AV_LOG_ERROR, "OpenDecoder error ");
    return nullptr;
  }
  CodecSection section = audio ? config.audioSection() : config.videoSection();
  // Must precede avcodec_open2, since decoders read extradata while opening.
  if (!setExtradata(context.get(), config.sectionData(section), section.length)) return nullptr;
  if (audio) {
    context->sample_rate = config.aSampleRate;
    av_channel_layout_default(&context->ch_layout, config.aChannels);
  } else {
    context->width = config.vWidth;
    context->height = config.vHeight;
  }
  // A decoder that does not open cannot decode anything: the player refuses it.
  if (avcodec_open2(context.get(), context->codec, nullptr) < 0) {
    klog(AV_LOG_ERROR, "OpenDecoder error ");
    return nullptr;
  }
  return context;
}

namespace {
// EAGAIN (needs more input) and EOF (fully drained) are the normal ends and give 0. count is added
// to, not reset, so decodePacket can total two rounds.
int drainFrames(AVCodecContext* decoder, AVFrame* frame, const std::function<void(AVFrame*)>& onFrame, int& count) {
  for (;;) {
    int r = avcodec_receive_frame(decoder, frame);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
    if (r < 0) return r;
    ++count;
    onFrame(frame);
    // The frame is reused for the next round: a callback that keeps the data needs its own
    // reference.
    av_frame_unref(frame);
  }
}
}  // namespace

int decodePacket(AVCodecContext* decoder, const AVPacket* packet, AVFrame* frame,
                 const std::function<void(AVFrame*)>& onFrame) {
  int count = 0;
  int r = avcodec_send_packet(decoder, packet);
  // EAGAIN means the packet was not taken because output is waiting; emptying the decoder makes
  // room to send the same packet again.
  if (r == AVERROR(EAGAIN)) {
    if ((r = drainFrames(decoder, frame, onFrame, count)) < 0) return r;
    r = avcodec_send_packet(decoder, packet);
  }
  if (r < 0 && r != AVERROR_EOF) return r;
  if ((r = drainFrames(decoder, frame, onFrame, count)) < 0) return r;
  return count;
}

int encodeFrame(AVCodecContext* encoder, const AVFrame* frame, AVPacket* packet,
                const std::function<void(AVPacket*)>& onPacket) {
  // No retry on EAGAIN: each successful call empties the encoder, so the next send finds room.
  int r = avcodec_send_frame(encoder, frame);
  if (r < 0 && r != AVERROR_EOF) return r;
  int count = 0;
  for (;;) {
    r = avcodec_receive_packet(encoder, packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return count;
    if (r < 0) return r;
    ++count;
    onPacket(packet);
    av_packet_unref(packet);
  }
}

SwrPtr makeResampler(const AVChannelLayout& inLayout, AVSampleFormat inFormat, int inRate, int outChannels,
                     AVSampleFormat outFormat, int outRate) {
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, outChannels);
  AVChannelLayout in{};
  if (av_channel_layout_copy(&in, &inLayout) < 0) return nullptr;
  SwrContext* s = nullptr;
  int made = swr_alloc_set_opts2(&s, &outLayout, outFormat, outRate, &in, inFormat, inRate, 0, nullptr);
  av_channel_layout_uninit(&in);
  if (made < 0) return nullptr;
  SwrPtr resampler(s);
  if (swr_init(s) < 0) return nullptr;
  return resampler;
}

int resampleInto(SwrContext* resampler, const AVFrame* frame, uint8_t* out, int capacity, int outChannels,
                 AVSampleFormat outFormat) {
  // Interleaved S16 stereo takes 2 * 2 = 4 bytes per frame, so a capacity of 4098 gives room for
  // 1024 frames and at most 4096 bytes are written.
  int bytesPerFrame = av_get_bytes_per_sample(outFormat) * (av_sample_fmt_is_planar(outFormat) ? 1 : outChannels);
  if (bytesPerFrame <= 0 || capacity <= 0) return 0;
  int room = capacity / bytesPerFrame;
  uint8_t* planes[1] = {out};
  int converted =
      swr_convert(resampler, planes, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  return converted > 0 ? converted * bytesPerFrame : 0;
}

int copyPcm(const AVFrame* frame, uint8_t* out, int capacity) {
  int bytes = av_samples_get_buffer_size(nullptr, frame->ch_layout.nb_channels, frame->nb_samples,
                                         static_cast<AVSampleFormat>(frame->format), 1);
  // Only the first plane is read: planar data of several channels is cut to that plane.
  bytes = std::max(0, std::min({bytes, capacity, frame->linesize[0]}));
  if (bytes) std::memcpy(out, frame->extended_data[0], bytes);
  return bytes;
}

}  // namespace kestrap
