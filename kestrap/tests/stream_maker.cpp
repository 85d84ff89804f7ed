/*
 * Encodes a synthetic picture sequence and a two-tone sound into packets, and decodes the sound
 * again as a reference for the players under test. The encoders run one after the other, each
 * through the same drain step; their set-up data goes into the configuration record and their
 * packets are merged by dts. Both encoders count time in microseconds, which makes that merge
 * possible. The reference decode starts from the same record and packets, so it depends on nothing
 * but the made stream. A failed check throws and ends the making of the stream.
 */
#include "stream_maker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "kestrap/stream_format.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace kestrap_test {
namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// Sends one frame and collects every packet the encoder has ready, which may be none. A null frame
// starts the flush, after which the encoder takes no more frames. The payload is copied because
// the unref gives up the packet's own buffer.
void drain(AVCodecContext* enc, AVFrame* frame, int avType, std::vector<MadePacket>& out) {
  check(avcodec_send_frame(enc, frame) >= 0, "send frame");
  AVPacket* pkt = av_packet_alloc();
  while (avcodec_receive_packet(enc, pkt) == 0) {
    out.push_back({avType, bool(pkt->flags & AV_PKT_FLAG_KEY), pkt->pts, pkt->dts,
                   std::vector<uint8_t>(pkt->data, pkt->data + pkt->size)});
    av_packet_unref(pkt);
  }
  av_packet_free(&pkt);
}

AVCodecContext* openVideoEncoder(const StreamSpec& s) {
  const AVCodec* codec = avcodec_find_encoder(s.videoCodec == 2 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
  check(codec, "video encoder");
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->width = s.width;
  c->height = s.height;
  c->time_base = {1, 1000000};
  c->framerate = {s.fps, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = s.gop;
  // Without B-frames the packets leave the encoder in display order.
  c->max_b_frames = 0;
  c->bit_rate = 400000;
  // Puts the parameter sets into extradata, from where makeStream copies them into the
  // configuration record.
  c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  c->thread_count = 1;
  av_opt_set(c->priv_data, "preset", "ultrafast", 0);
  av_opt_set(c->priv_data, "tune", "zerolatency", 0);
  // info=0 leaves out x265's long text about its build and settings; the set-up data has to fit
  // into the record's small codec sections.
  if (s.videoCodec == 2) av_opt_set(c->priv_data, "x265-params", "log-level=error:info=0", 0);
  check(avcodec_open2(c, codec, nullptr) >= 0, "open video encoder");
  return c;
}

AVCodecContext* openAudioEncoder() {
  const AVCodec* codec = avcodec_find_encoder_by_name("aac");
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->sample_rate = 48000;
  av_channel_layout_default(&c->ch_layout, 2);
  c->bit_rate = 64000;
  c->time_base = {1, 1000000};
  c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(c, codec, nullptr) >= 0, "open audio encoder");
  return c;
}

}  // namespace

// The payload may have at most 524264 bytes, the most that writeFrameHeader accepts, as the header
// is used here without a further test.
std::vector<uint8_t> MadePacket::framed() const {
  auto head = kestrap::writeFrameHeader({avType, key, pts, dts, int32_t(payload.size())});
  // Sized once and filled: growing it by insert makes GCC 12 see a copy past the header.
  std::vector<uint8_t> out(head->size() + payload.size());
  std::copy(head->begin(), head->end(), out.begin());
  std::copy(payload.begin(), payload.end(), out.begin() + static_cast<std::ptrdiff_t>(head->size()));
  return out;
}

MadeStream makeStream(const StreamSpec& s) {
  MadeStream made;
  std::vector<MadePacket> video, audio;
  AVCodecContext* venc = s.videoCodec ? openVideoEncoder(s) : nullptr;
  AVCodecContext* aenc = s.audio ? openAudioEncoder() : nullptr;
  int frames = int(s.seconds * s.fps);
  if (venc) {
    AVFrame* f = av_frame_alloc();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = s.width;
    f->height = s.height;
    av_frame_get_buffer(f, 0);
    for (int i = 0; i < frames; ++i) {
      // The encoder may still hold a reference to the last picture; this gives the frame a buffer
      // of its own before it is drawn over.
      av_frame_make_writable(f);
      // A diagonal ramp that moves by 3 levels per picture and wraps at 256, with chroma running
      // from 128 to 159, so successive pictures differ.
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) f->data[0][y * f->linesize[0] + x] = uint8_t(x + y + 3 * i);
      for (int p = 1; p < 3; ++p)
        for (int y = 0; y < s.height / 2; ++y) std::memset(f->data[p] + y * f->linesize[p], 128 + i % 32, s.width / 2);
      f->pts = int64_t(i) * 1000000 / s.fps;
      // Forces an intra picture at the start of each group: with a gop of 10 at pictures 0, 10, 20
      // and so on. Tests that count from a key frame rely on these places.
      f->pict_type = i % s.gop == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
      drain(venc, f, 2, video);
    }
    drain(venc, nullptr, 2, video);
    av_frame_free(&f);
  }
  if (aenc) {
    AVFrame* f = av_frame_alloc();
    f->format = AV_SAMPLE_FMT_FLTP;
    // The frame size is known only once the encoder is open. With 1024 samples, 2 seconds give
    // 96000 / 1024 = 93 whole blocks; the rest is dropped.
    f->nb_samples = aenc->frame_size;
    av_channel_layout_copy(&f->ch_layout, &aenc->ch_layout);
    av_frame_get_buffer(f, 0);
    int blocks = int(s.seconds * 48000 / aenc->frame_size);
    for (int b = 0; b < blocks; ++b) {
      av_frame_make_writable(f);
      // Left carries 440 Hz and right 660 Hz, so swapped channels would show. The phase counts
      // samples from the start of the stream and stays continuous across blocks.
      for (int ch = 0; ch < 2; ++ch) {
        auto* d = reinterpret_cast<float*>(f->data[ch]);
        for (int i = 0; i < f->nb_samples; ++i)
          d[i] = 0.3f * std::sin(2 * M_PI * (440 + 220 * ch) * (b * f->nb_samples + i) / 48000.0);
      }
      // Block 1 starts at 1024 * 1000000 / 48000 = 21333 microseconds.
      f->pts = int64_t(b) * aenc->frame_size * 1000000 / 48000;
      drain(aenc, f, 1, audio);
    }
    drain(aenc, nullptr, 1, audio);
    av_frame_free(&f);
  }
  kestrap::StreamConfig c;
  c.version = 1;
  c.streamFlags = (s.audio ? kestrap::kHasAudio : 0) | (s.videoCodec ? kestrap::kHasVideo : 0);
  c.aCodec = 0;
  c.aSampleRate = 48000;
  c.aChannels = 2;
  c.aBitRate = 64000;
  // A stream without video still gets codec number 1 here; its flags tell that the side is absent.
  c.vCodec = s.videoCodec ? s.videoCodec : 1;
  c.vWidth = s.width;
  c.vHeight = s.height;
  c.vFps = s.fps;
  c.vBitRate = 400000;
  auto record = kestrap::writeStreamConfigHead(c);
  check(
      kestrap::writeCodecData(record, c.streamFlags, aenc ? aenc->extradata : nullptr, aenc ? aenc->extradata_size : 0,
                              venc ? venc->extradata : nullptr, venc ? venc->extradata_size : 0),
      "codec data fits");
  made.config.assign(record.begin(), record.end());
  // Merging needs both lists already sorted by dts; at equal dts the video packet goes first.
  std::merge(video.begin(), video.end(), audio.begin(), audio.end(), std::back_inserter(made.packets),
             [](const MadePacket& a, const MadePacket& b) { return a.dts < b.dts; });
  // The encoders own the extradata, so they are freed only after the record has been written.
  avcodec_free_context(&venc);
  avcodec_free_context(&aenc);
  return made;
}

// The stream must have an audio section in its record, since the decoder is set up from it.
std::vector<uint8_t> referencePcm(const MadeStream& stream, int channels, int rate) {
  auto read = kestrap::readStreamConfig(stream.config.data(), int(stream.config.size()));
  const kestrap::StreamConfig& c = *read.config;
  const AVCodec* codec = avcodec_find_decoder_by_name("aac");
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  auto section = c.audioSection();
  // Decoders may read past the end of extradata, hence the zeroed padding. The memory comes from
  // FFmpeg's allocator because freeing the context releases it.
  dec->extradata = static_cast<uint8_t*>(av_mallocz(section.length + AV_INPUT_BUFFER_PADDING_SIZE));
  std::memcpy(dec->extradata, c.sectionData(section), section.length);
  dec->extradata_size = section.length;
  dec->sample_rate = c.aSampleRate;
  av_channel_layout_default(&dec->ch_layout, c.aChannels);
  check(avcodec_open2(dec, codec, nullptr) >= 0, "open reference decoder");
  SwrContext* swr = nullptr;
  std::vector<uint8_t> pcm;
  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  for (const MadePacket& p : stream.packets) {
    if (p.avType != 1) continue;
    av_new_packet(pkt, int(p.payload.size()));
    std::memcpy(pkt->data, p.payload.data(), p.payload.size());
    pkt->pts = p.pts;
    avcodec_send_packet(dec, pkt);
    av_packet_unref(pkt);
    while (avcodec_receive_frame(dec, frame) == 0) {
      // The converter is made from the first decoded frame, which tells the actual sample format,
      // layout and rate.
      if (!swr) {
        AVChannelLayout out;
        av_channel_layout_default(&out, channels);
        swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, rate, &frame->ch_layout, AVSampleFormat(frame->format),
                            frame->sample_rate, 0, nullptr);
        swr_init(swr);
      }
      std::vector<uint8_t> block(size_t(frame->nb_samples) * channels * 2);
      uint8_t* dst = block.data();
      int n = swr_convert(swr, &dst, frame->nb_samples, const_cast<const uint8_t**>(frame->extended_data),
                          frame->nb_samples);
      // Only the converted samples are appended: 1024 stereo samples make 1024 * 2 * 2 = 4096
      // bytes. A negative result counts as 0, which keeps the range valid.
      pcm.insert(pcm.end(), block.begin(), block.begin() + std::max(0, n) * channels * 2);
    }
  }
  av_packet_free(&pkt);
  av_frame_free(&frame);
  swr_free(&swr);
  avcodec_free_context(&dec);
  return pcm;
}

}  // namespace kestrap_test
