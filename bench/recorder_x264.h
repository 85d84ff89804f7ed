// libx264 opened with the recorder's settings for its 480 kb/s H.264 profiles: the raw side
// of the benchmarks that weigh the media engine's encoding.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace vybench {

// extra_flags: AV_CODEC_FLAG_GLOBAL_HEADER where the headers travel apart from the pictures.
inline AVCodecContext* OpenRecorderX264(int width, int height, int fps, int extra_flags) {
  const AVCodec* x264 = avcodec_find_encoder(AV_CODEC_ID_H264);
  AVCodecContext* v = avcodec_alloc_context3(x264);
  v->width = width;
  v->height = height;
  v->pix_fmt = AV_PIX_FMT_YUV420P;
  v->time_base = {1, 1000000};
  v->framerate = {fps, 1};
  v->bit_rate = v->rc_max_rate = v->rc_min_rate = v->rc_buffer_size = 480000;
  v->gop_size = 10;
  v->max_b_frames = 0;
  v->profile = FF_PROFILE_H264_MAIN;
  v->level = 30;
  v->thread_count = 0;  // automatic, as the recorder asks
  v->rc_initial_buffer_occupancy = 480000 * 3 / 4;
  v->bit_rate_tolerance = 480000;
  v->flags |= extra_flags;
  av_opt_set(v->priv_data, "tune", "zerolatency", 0);
  avcodec_open2(v, x264, nullptr);
  return v;
}

}  // namespace vybench
