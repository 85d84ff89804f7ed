// Owning handles and the few FFmpeg steps every object shares: opening decoders from the
// stream configuration, the send/receive decode loop, converting PCM.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "kestrap/stream_format.h"

namespace kestrap {

struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct SwrFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct SwsFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFree>;
using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;

PacketPtr makePacket(const uint8_t* data, int size, int64_t pts, int64_t dts, bool key);
FramePtr makeFrame();

// Copies set-up data into a fresh buffer padded as FFmpeg requires (*dst must be empty).
bool copyPadded(uint8_t** dst, int* dstSize, const uint8_t* data, int size);

// Copies set-up data into a codec context, padded as FFmpeg requires.
bool setExtradata(AVCodecContext* context, const uint8_t* data, int size);

// A decoder with the library's usual options. codecName wins over codecId when given.
CodecPtr openDecoder(const char* codecName, int codecId);

// The audio or video decoder of a stream configuration, with its codec set-up section.
CodecPtr openStreamDecoder(const StreamConfig& config, bool audio);

// Sends one packet (nullptr drains) and hands every frame that comes out to onFrame.
// Returns the number of frames, or a negative FFmpeg error.
int decodePacket(AVCodecContext* decoder, const AVPacket* packet, AVFrame* frame,
                 const std::function<void(AVFrame*)>& onFrame);

// Sends one frame (nullptr drains) and hands every packet that comes out to onPacket.
int encodeFrame(AVCodecContext* encoder, const AVFrame* frame, AVPacket* packet,
                const std::function<void(AVPacket*)>& onPacket);

// A resampler from the frame's layout, format and rate to the default layout of channels.
SwrPtr makeResampler(const AVChannelLayout& inLayout, AVSampleFormat inFormat, int inRate, int outChannels,
                     AVSampleFormat outFormat, int outRate);

// Converts the frame's samples into out (capacity bytes, interleaved or first plane only)
// and returns the bytes written; never more than capacity.
int resampleInto(SwrContext* resampler, const AVFrame* frame, uint8_t* out, int capacity, int outChannels,
                 AVSampleFormat outFormat);

// Copies interleaved (or first-plane) PCM of the frame, at most capacity bytes.
int copyPcm(const AVFrame* frame, uint8_t* out, int capacity);

}  // namespace kestrap
