/*
 * Writes recordings to MP4, MP3 and numbered JPEG files through the libavformat functions that
 * muxing() supplies. Each writer's open adds the streams, writes the header and returns null on
 * failure; inputs then add packets, and the destructor writes the trailer before the context is
 * closed. Order matters: an MP4 begins with a video key frame, and an MP3 with a cover needs its
 * picture before any sound. ReportKeeper holds recent sound and pictures in memory under a lock,
 * and its write passes them to an Mp3Writer and a JpegSeries.
 */
#include "recording.h"

#include <cstring>

#include "log.h"
#include "muxing.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace kestrap {
namespace {

// Time base of the incoming packets, and the one proposed for the MP4, cover and JPEG streams.
constexpr AVRational kMicroseconds{1, 1000000};

// av_strerror also fills the text for codes it does not know, so the result can be printed
// whatever the code.
std::string errorText(int code) {
  char text[64];
  av_strerror(code, text, sizeof text);
  return text;
}

// Opens the file (unless the muxer writes none) and writes the header.
bool openOutput(AVFormatContext* out, const std::string& path, AVDictionary** options, int level) {
  muxing()->dumpFormat(out, 0, path.c_str(), 1);
  if (!(out->oformat->flags & AVFMT_NOFILE)) {
    int r = muxing()->ioOpen(&out->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (r < 0) {
      klog(level, "Could not open '%s': %s\n", path.c_str(), errorText(r).c_str());
      return false;
    }
  }
  // The header needs the streams to be complete, so callers add them first. The muxer may replace
  // a stream's time_base here, which is why packets are rescaled when they are written. Entries it
  // uses are taken out of options; the caller frees the rest.
  int r = muxing()->writeHeader(out, options);
  if (r < 0) {
    klog(level, "Error occurred when opening output file: %s\n", errorText(r).c_str());
    return false;
  }
  return true;
}

// Every writer begins here: wherever a context exists, libavformat's functions are at hand.
FormatPtr allocOutput(const char* muxer, const std::string& path) {
  AVFormatContext* out = nullptr;
  const Muxing* m = muxing();
  // The muxer is chosen by name, so the file's extension does not decide the format.
  if (m == nullptr || m->allocOutputContext2(&out, nullptr, muxer, path.c_str()) < 0) return nullptr;
  return FormatPtr(out);
}

// An MJPEG encoder for full-range 4:2:0 pictures of the stream's size.
CodecPtr openJpegEncoder(const StreamConfig& config, int64_t bitRate, bool globalHeader) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  if (!codec) {
    klog(AV_LOG_INFO, "Could not find encoder for '%s'\n", avcodec_get_name(AV_CODEC_ID_MJPEG));
    return nullptr;
  }
  CodecPtr c(avcodec_alloc_context3(codec));
  c->bit_rate = bitRate;
  // Callers must hand in pictures of exactly this size and format; they make them with makePicture
  // from the same configuration.
  c->width = config.vWidth;
  c->height = config.vHeight;
  c->time_base = kMicroseconds;
  c->gop_size = 1;
  c->pix_fmt = AV_PIX_FMT_YUVJ420P;
  if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c.get(), codec, nullptr) < 0) return nullptr;
  return c;
}

// Gives a picture with its own buffer, or null if none can be allocated, for example for a zero
// width.
FramePtr makePicture(int width, int height, int format) {
  FramePtr f = makeFrame();
  f->width = width;
  f->height = height;
  f->format = format;
  if (av_frame_get_buffer(f.get(), 32) < 0) return nullptr;
  return f;
}

// Scales any decoded picture into the encoder's picture; the scaler follows its source.
bool scaleInto(SwsPtr& scaler, const AVFrame* in, AVFrame* out) {
  // sws_getCachedContext keeps the context while sizes and formats stay the same and otherwise
  // frees it and makes another. The pointer must therefore be released to it, or it would be freed
  // twice.
  scaler.reset(sws_getCachedContext(scaler.release(), in->width, in->height, AVPixelFormat(in->format), out->width,
                                    out->height, AVPixelFormat(out->format), SWS_BICUBIC, nullptr, nullptr, nullptr));
  // The encoder may still hold the buffer of the picture before; make_writable then gives out a
  // fresh one.
  if (!scaler || av_frame_make_writable(out) < 0) return false;
  sws_scale(scaler.get(), in->data, in->linesize, 0, in->height, out->data, out->linesize);
  return true;
}

// Doubles each '%' for the file name pattern. A path "50%" becomes "50%%", and with the number
// pattern added, file 7 is "50%07.jpg".
std::string escapePattern(const std::string& path) {
  std::string out;
  for (char ch : path) {
    if (ch == '%') out += '%';
    out += ch;
  }
  return out;
}

}  // namespace

void FormatContextClose::operator()(AVFormatContext* f) const {
  // A muxer with AVFMT_NOFILE handles its own files, so pb is closed only where openOutput opened
  // it. The writers' destructors run before this, while the trailer can still be written.
  if (f->pb && !(f->oformat->flags & AVFMT_NOFILE)) muxing()->ioClosep(&f->pb);
  muxing()->freeContext(f);
}

// ------------------------------------------------------------------------------- MP4

std::unique_ptr<Mp4Writer> Mp4Writer::open(const StreamConfig& c, const char* path) {
  klog(AV_LOG_INFO, "KR_MP4Create  enter!\n");
  std::unique_ptr<Mp4Writer> w(new Mp4Writer);
  // A null path is refused before it can be turned into a string.
  if (!path || !(w->out_ = allocOutput("mp4", path))) return nullptr;
  // The streams only describe the packets copied in: AAC by its codec id, no encoder opened.
  if (c.hasAudio()) {
    AVStream* s = muxing()->newStream(w->out_.get(), nullptr);
    if (!s) {
      klog(AV_LOG_INFO, "Could not allocate stream\n");
      return nullptr;
    }
    AVCodecParameters* par = s->codecpar;
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    par->codec_id = c.aCodec == kAudioAac ? AV_CODEC_ID_AAC : AVCodecID(c.aCodec);
    par->bit_rate = c.aBitRate;
    par->sample_rate = c.aSampleRate;
    av_channel_layout_default(&par->ch_layout, c.aChannels);
    // An AAC packet holds 1024 samples; 0 leaves the size open for other codecs.
    par->frame_size = par->codec_id == AV_CODEC_ID_AAC ? 1024 : 0;
    s->time_base = kMicroseconds;
    // The decoder set-up bytes come from the configuration's audio section, since no encoder is
    // there to supply them. copyPadded gives the stream its own copy.
    if (!copyPadded(&par->extradata, &par->extradata_size, c.sectionData(c.audioSection()), c.audioSection().length))
      return nullptr;
    w->audio_ = s;
  }
  if (c.hasVideo()) {
    AVStream* s = muxing()->newStream(w->out_.get(), nullptr);
    if (!s) {
      klog(AV_LOG_ERROR, "Could not allocate stream\n");
      return nullptr;
    }
    AVCodecParameters* par = s->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->codec_id = c.vCodec == kVideoH264   ? AV_CODEC_ID_H264
                    : c.vCodec == kVideoHevc ? AV_CODEC_ID_HEVC
                                             : AVCodecID(c.vCodec);
    par->bit_rate = c.vBitRate;
    par->width = c.vWidth;
    par->height = c.vHeight;
    par->format = AV_PIX_FMT_YUV420P;
    s->time_base = kMicroseconds;
    if (!copyPadded(&par->extradata, &par->extradata_size, c.sectionData(c.videoSection()), c.videoSection().length))
      return nullptr;
    w->video_ = s;
  }
  // Comes last, because the header describes the streams as they stand now.
  if (!openOutput(w->out_.get(), path, nullptr, AV_LOG_ERROR)) return nullptr;
  klog(AV_LOG_INFO, "KR_MP4Create  leave!\n");
  return w;
}

Mp4Writer::~Mp4Writer() {
  klog(AV_LOG_INFO, "FF_MP4Destroy  enter!\n");
  if (out_ && out_->pb) {
    // The position is read before the trailer is written, so the trailer is not counted. It is
    // logged in units of 1024 bytes: 5242880 shows as 5120.
    klog(AV_LOG_INFO, "MP4 file size =%d\n", int(muxing()->ioSeek(out_->pb, 0, SEEK_CUR) / 1024));
    // For MP4 the trailer writes the index of the samples, without which players cannot open the
    // file.
    muxing()->writeTrailer(out_.get());
  }
  klog(AV_LOG_INFO, "FF_MP4Destroy  leave!\n");
}

int Mp4Writer::write(const AVPacket* packet, AVStream* stream) {
  // The times are changed on a clone, so the caller's packet stays as it was and can go to other
  // receivers.
  PacketPtr copy(av_packet_clone(packet));
  if (!copy) return -1;
  // Times count from the first key frame. With baseDts_ at 5000000, a dts of 5040000 becomes 40000
  // microseconds, or 3600 in a stream time base of 1/90000.
  copy->pts -= baseDts_;
  copy->dts -= baseDts_;
  av_packet_rescale_ts(copy.get(), kMicroseconds, stream->time_base);
  copy->stream_index = stream->index;
  if (muxing()->interleavedWriteFrame(out_.get(), copy.get()) < 0) {
    klog(AV_LOG_WARNING, "av_interleaved_write_frame failed\n");
    return -1;
  }
  return 0;
}

int Mp4Writer::videoInput(const AVPacket* packet) {
  if (!video_) return -1;
  if (baseDts_ == AV_NOPTS_VALUE) {
    // The recording starts with a key frame, whose dts becomes 0.
    if (!(packet->flags & AV_PKT_FLAG_KEY)) return -1;
    baseDts_ = packet->dts;
  }
  // A packet older than the first key frame would get a negative time, so it is refused.
  if (packet->dts < baseDts_) return -1;
  return write(packet, video_);
}

int Mp4Writer::audioInput(const AVPacket* packet) {
  // baseDts_ is set by videoInput alone, so sound is refused until the first key frame has come.
  // With a base of 5000000, sound at 4990000 is refused as well.
  if (!audio_ || baseDts_ == AV_NOPTS_VALUE || packet->dts < baseDts_) return -1;
  return write(packet, audio_);
}

// ------------------------------------------------------------------------------- MP3

std::unique_ptr<Mp3Writer> Mp3Writer::open(const StreamConfig& c, const std::string& path, bool withCover) {
  klog(AV_LOG_INFO, "FF_MP3Create  enter!\n");
  std::unique_ptr<Mp3Writer> w(new Mp3Writer);
  if (!(w->out_ = allocOutput("mp3", path))) return nullptr;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (!codec) {
    klog(AV_LOG_INFO, "Could not find encoder for '%s'\n", avcodec_get_name(AV_CODEC_ID_MP3));
    return nullptr;
  }
  if (!(w->audio_ = muxing()->newStream(w->out_.get(), nullptr))) {
    klog(AV_LOG_INFO, "Could not allocate stream\n");
    return nullptr;
  }
  w->encoder_.reset(avcodec_alloc_context3(codec));
  AVCodecContext* e = w->encoder_.get();
  // The encoder gets planar 16-bit stereo whatever comes in; audioInput converts each block to it.
  e->sample_fmt = AV_SAMPLE_FMT_S16P;
  e->bit_rate = c.aBitRate > 0 ? c.aBitRate : 128000;
  e->sample_rate = c.aSampleRate;
  av_channel_layout_default(&e->ch_layout, 2);
  e->thread_count = 1;
  // One tick per sample, so encodeFrames can use its running sample count as the pts.
  e->time_base = {1, c.aSampleRate};
  if (w->out_->oformat->flags & AVFMT_GLOBALHEADER) e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(e, codec, nullptr) < 0) {
    klog(AV_LOG_ERROR, "Could not open codec\n");
    return nullptr;
  }
  // Copied after the open, which fills in the encoder's frame size and set-up data.
  avcodec_parameters_from_context(w->audio_->codecpar, e);
  w->audio_->time_base = e->time_base;
  w->frame_ = makeFrame();
  w->frame_->nb_samples = e->frame_size;
  w->frame_->format = e->sample_fmt;
  av_channel_layout_copy(&w->frame_->ch_layout, &e->ch_layout);
  klog(AV_LOG_ERROR, "nb_samples %d\n", e->frame_size);
  if (av_frame_get_buffer(w->frame_.get(), 0) < 0) {
    klog(AV_LOG_ERROR, "Could not setup audio frame\n");
    return nullptr;
  }
  // Room for four frames to start with, 4608 samples at 1152 per frame; av_audio_fifo_write
  // enlarges it when needed.
  w->fifo_ = av_audio_fifo_alloc(e->sample_fmt, 2, e->frame_size * 4);
  if (!w->fifo_) return nullptr;
  // Without a cover this is true from the start, which lets audioInput take sound at once.
  w->coverWritten_ = !withCover;
  if (withCover) {
    w->coverEncoder_ = openJpegEncoder(c, c.vBitRate, w->out_->oformat->flags & AVFMT_GLOBALHEADER);
    // A failed step leaves the next pointer null, so the one test of picture_ covers encoder,
    // stream and picture.
    w->cover_ = w->coverEncoder_ ? muxing()->newStream(w->out_.get(), nullptr) : nullptr;
    w->picture_ = w->cover_ ? makePicture(c.vWidth, c.vHeight, AV_PIX_FMT_YUVJ420P) : nullptr;
    if (!w->picture_) {
      klog(AV_LOG_INFO, "Could not allocate stream\n");
      return nullptr;
    }
    avcodec_parameters_from_context(w->cover_->codecpar, w->coverEncoder_.get());
    w->cover_->time_base = kMicroseconds;
  }
  av_dict_set(&w->out_->metadata, "title", "Vy", 0);
  av_dict_set(&w->out_->metadata, "artist", "Morvenik", 0);
  av_dict_set(&w->out_->metadata, "album", "88888888", 0);
  av_dict_set(&w->out_->metadata, "date", "2015-1-5", 0);
  AVDictionary* options = nullptr;
  av_dict_set(&options, "id3v2_version", "3", 0);
  av_dict_set(&options, "write_id3v1", "1", 0);
  bool opened = openOutput(w->out_.get(), path, &options, AV_LOG_INFO);
  // writeHeader leaves the options it did not use, so they are freed whether or not it succeeded.
  av_dict_free(&options);
  if (!opened) return nullptr;
  klog(AV_LOG_INFO, "FF_MP3Create  leave!\n");
  return w;
}

Mp3Writer::~Mp3Writer() {
  klog(AV_LOG_INFO, "ff_recoderMP3Stop  enter!\n");
  // pb is null when open gave up before the file was opened, and then there is nothing to finish.
  // Otherwise the samples still in the fifo are encoded before the trailer.
  if (out_ && out_->pb && encoder_ && coverWritten_) {
    encodeFrames(true);
    klog(AV_LOG_INFO, "MP3 file size =%d\n", int(muxing()->ioSeek(out_->pb, 0, SEEK_CUR) / 1024));
    muxing()->writeTrailer(out_.get());
  } else if (out_ && out_->pb && encoder_) {
    // No picture ever came: the muxer still waits for the cover, so none is given.
    muxing()->writeTrailer(out_.get());
  }
  // A plain pointer with no owner type, so it is freed here; it is null if open left early.
  if (fifo_) av_audio_fifo_free(fifo_);
  klog(AV_LOG_INFO, "ff_recoderMP3Stop  leave!\n");
}

int Mp3Writer::pictureInput(const AVFrame* picture) {
  // One picture serves as the cover; later ones are accepted and ignored.
  if (coverWritten_) return 0;
  if (!scaleInto(scaler_, picture, picture_.get())) {
    klog(AV_LOG_ERROR, "MP3 cover: the picture cannot be scaled\n");
    return -1;
  }
  picture_->pts = 0;
  int r = encodeFrame(coverEncoder_.get(), picture_.get(), packet_.get(), [&](AVPacket* p) {
    p->stream_index = cover_->index;
    // The cover is a single still picture, so its time is fixed at 0 whatever the source picture
    // said.
    p->pts = p->dts = 0;
    int written = muxing()->interleavedWriteFrame(out_.get(), p);
    if (written >= 0)
      coverWritten_ = true;
    else
      klog(AV_LOG_ERROR, "MP3 cover not written: %s\n", errorText(written).c_str());
  });
  if (r < 0) klog(AV_LOG_ERROR, "Error encoding frame\n");
  // coverWritten_ is set only after the muxer took the packet, so after a failure the next picture
  // is tried.
  return coverWritten_ ? 0 : -1;
}

int Mp3Writer::audioInput(const PcmView& pcm) {
  // The muxer holds audio back until the cover is in: none is taken before it.
  if (!coverWritten_ || !pcm.data || pcm.bytes <= 0) return -1;
  AVCodecContext* e = encoder_.get();
  // Also true for the first block, when there is no resampler yet. The new format is noted only
  // once the resampler exists, so a failed change is tried again with the next block.
  if (!resampler_ || pcm.format != resamplerFormat_ || pcm.channels != resamplerChannels_ ||
      pcm.sampleRate != resamplerRate_) {
    klog(AV_LOG_WARNING, "Formate change!\n");
    AVChannelLayout in;
    av_channel_layout_default(&in, pcm.channels);
    resampler_ = makeResampler(in, AVSampleFormat(pcm.format), pcm.sampleRate, 2, e->sample_fmt, e->sample_rate);
    if (!resampler_) {
      klog(AV_LOG_WARNING, "Cannot create sample rels!\n");
      return -1;
    }
    resamplerFormat_ = pcm.format;
    resamplerChannels_ = pcm.channels;
    resamplerRate_ = pcm.sampleRate;
  }
  // Interleaved 16-bit stereo gives 2 * 2 = 4, so 4096 bytes are 1024 samples per channel. An
  // unknown format gives 0 and is refused before the division.
  int bytesPerFrame = av_get_bytes_per_sample(AVSampleFormat(pcm.format)) * pcm.channels;
  if (bytesPerFrame <= 0) return -1;
  int inSamples = pcm.bytes / bytesPerFrame;
  // An upper bound that includes samples the resampler still holds. From 44100 to 48000 Hz, 1024
  // samples become about 1115, so a buffer of the input's size would be too small.
  int room = swr_get_out_samples(resampler_.get(), inSamples);
  uint8_t** planes = nullptr;
  if (av_samples_alloc_array_and_samples(&planes, nullptr, 2, room, e->sample_fmt, 0) < 0) return -1;
  const uint8_t* in[1] = {pcm.data};
  int made = swr_convert(resampler_.get(), planes, room, in, inSamples);
  if (made > 0) av_audio_fifo_write(fifo_, reinterpret_cast<void**>(planes), made);
  // planes[0] owns the samples of both channels and planes is the pointer array, so the samples
  // must be freed first.
  av_freep(&planes[0]);
  av_freep(&planes);
  encodeFrames(false);
  return 0;
}

void Mp3Writer::encodeFrames(bool flush) {
  AVCodecContext* e = encoder_.get();
  // Whole frames only, unless flushing. With 3000 samples waiting and frames of 1152, two go out
  // at pts 0 and 1152 and 696 stay; a flush sends those as a short frame at 2304.
  while (av_audio_fifo_size(fifo_) >= e->frame_size || (flush && av_audio_fifo_size(fifo_) > 0)) {
    if (av_frame_make_writable(frame_.get()) < 0) return;
    int n = av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->data), e->frame_size);
    frame_->nb_samples = n;
    frame_->pts = samplesWritten_;
    samplesWritten_ += n;
    int r = encodeFrame(e, frame_.get(), packet_.get(), [&](AVPacket* p) {
      klog(AV_LOG_INFO, "MP3 size=%d [%02x %02x %02x %02x]\n", p->size, p->data[0], p->data[1], p->data[2], p->data[3]);
      p->stream_index = audio_->index;
      // Ticks of the encoder are turned into those of the stream, which the muxer may have changed
      // when writing the header.
      av_packet_rescale_ts(p, e->time_base, audio_->time_base);
      muxing()->interleavedWriteFrame(out_.get(), p);
    });
    // Back to full size after a short frame, because av_frame_make_writable sizes a replacement
    // buffer by nb_samples.
    frame_->nb_samples = e->frame_size;
    if (r < 0) klog(AV_LOG_ERROR, "Error encoding audio frame\n");
  }
  if (flush) {
    // A null frame makes the encoder give out what it still holds. It takes no more sound
    // afterwards, so flush is left to the destructor.
    encodeFrame(e, nullptr, packet_.get(), [&](AVPacket* p) {
      p->stream_index = audio_->index;
      av_packet_rescale_ts(p, e->time_base, audio_->time_base);
      muxing()->interleavedWriteFrame(out_.get(), p);
    });
  }
}

// ------------------------------------------------------------------------------- JPEG series

std::unique_ptr<JpegSeries> JpegSeries::open(const StreamConfig& c, const std::string& path) {
  std::unique_ptr<JpegSeries> w(new JpegSeries);
  // "%02d" numbers the files; a '%' of the folder or name itself must stay a '%'.
  std::string pattern = escapePattern(path) + "%02d.jpg";
  if (!(w->out_ = allocOutput("image2", pattern))) return nullptr;
  w->encoder_ = openJpegEncoder(c, 1000000, w->out_->oformat->flags & AVFMT_GLOBALHEADER);
  if (!w->encoder_ || !(w->stream_ = muxing()->newStream(w->out_.get(), nullptr))) {
    klog(AV_LOG_INFO, "Could not allocate stream\n");
    return nullptr;
  }
  avcodec_parameters_from_context(w->stream_->codecpar, w->encoder_.get());
  w->stream_->time_base = kMicroseconds;
  if (!(w->picture_ = makePicture(c.vWidth, c.vHeight, AV_PIX_FMT_YUVJ420P))) return nullptr;
  // image2 opens a file for each picture itself, so pb stays null here.
  if (!openOutput(w->out_.get(), pattern, nullptr, AV_LOG_INFO)) return nullptr;
  return w;
}

JpegSeries::~JpegSeries() {
  if (out_ && stream_ && out_->nb_streams) muxing()->writeTrailer(out_.get());
}

int JpegSeries::write(const AVFrame* picture) {
  if (!scaleInto(scaler_, picture, picture_.get())) return -1;
  picture_->pts = index_;
  int r = encodeFrame(encoder_.get(), picture_.get(), packet_.get(), [&](AVPacket* p) {
    p->stream_index = stream_->index;
    // The number moves on with each packet that comes out. The picture's own pts is not used: the
    // series is a plain count.
    p->pts = p->dts = index_++;
    // With a single stream there is nothing to interleave, so the packet is written straight away.
    muxing()->writeFrame(out_.get(), p);
  });
  if (r < 0) klog(AV_LOG_ERROR, "Error encoding frame\n");
  return r < 0 ? -1 : 0;
}

// ------------------------------------------------------------------------------- report keeper

ReportKeeper::ReportKeeper(const StreamConfig& config) : config_(config) {
  config_.streamFlags &= ~kHasVideo;  // the report's MP3 has no cover
}

int ReportKeeper::audioInput(const PcmView& pcm) {
  // Turns callers away without the lock while a report is being written. The second test, under
  // the lock, is needed because write may have begun in between; a block added then would land in
  // the queue just emptied.
  if (!accepting_ || !pcm.data || pcm.bytes <= 0) return -1;
  std::lock_guard<std::mutex> hold(lock_);
  if (!accepting_) return -1;
  if (audioReference_ == AV_NOPTS_VALUE) audioReference_ = pcm.pts;
  Block block;
  // audioReference_ is the pts of the oldest block kept. With blocks at 0, 20000 and 40000, one
  // more than kAudioSpanUs after 0 pushes out the first, and the reference moves to 20000. One
  // block leaves for each that enters.
  if (pcm.pts - audioReference_ > kAudioSpanUs && !audio_.empty()) {
    // The oldest block makes room; its buffer is reused, resized to the new block.
    block = std::move(audio_.front());
    audio_.pop_front();
    audioReference_ = audio_.empty() ? pcm.pts : audio_.front().view.pts;
  }
  block.bytes.assign(pcm.data, pcm.data + pcm.bytes);
  block.view = pcm;
  // The caller's pointer is not valid later; write points the view at the block's own bytes.
  block.view.data = nullptr;
  audio_.push_back(std::move(block));
  return 0;
}

int ReportKeeper::pictureInput(const AVFrame* picture) {
  if (!accepting_) return -1;
  std::lock_guard<std::mutex> hold(lock_);
  if (!accepting_) return -1;
  // Returns 1 for a picture that comes too soon after the last one kept, which is a skip and not
  // an error. A pts that goes back counts as too soon.
  if (lastPicturePts_ != AV_NOPTS_VALUE && picture->pts - lastPicturePts_ <= kPictureStepUs) return 1;
  FramePtr kept;
  if (int(pictures_.size()) >= kMaxPictures) {
    kept = std::move(pictures_.front());
    pictures_.pop_front();
    // A reused picture must match the new one's size and format.
    if (kept->width != picture->width || kept->height != picture->height || kept->format != picture->format)
      kept.reset();
  }
  if (!kept) {
    kept = makeFrame();
    kept->format = picture->format;
    // The buffer is allocated for sides rounded up to 16, so 1080 lines get room for 1088. The
    // true size is put back afterwards, as both the copy and the reuse test go by it.
    kept->width = FFALIGN(picture->width, 16);
    kept->height = FFALIGN(picture->height, 16);
    if (av_frame_get_buffer(kept.get(), 32) < 0) {
      klog(AV_LOG_INFO, "##xxxxxxxxxxxxxxxxxxxxxv1xxxxxxxxxxxxxxxxxerror\n");
      return -1;
    }
    kept->width = picture->width;
    kept->height = picture->height;
  }
  // av_frame_copy copies the pixels and no times, so pts is set separately below. lastPicturePts_
  // moves only after a good copy, so a failed picture does not hold back the next.
  if (av_frame_make_writable(kept.get()) < 0 || av_frame_copy(kept.get(), picture) < 0) {
    klog(AV_LOG_INFO, "##Report av_frame_copy failed\n");
    return -1;
  }
  kept->pts = picture->pts;
  lastPicturePts_ = picture->pts;
  pictures_.push_back(std::move(kept));
  return 0;
}

int ReportKeeper::write(const char* path) {
  // exchange lets one write in at a time; a second call during it gets -1. A null path returns
  // before the flag is touched.
  if (!path || !accepting_.exchange(false)) return -1;
  std::deque<Block> audio;
  std::deque<FramePtr> pictures;
  {
    // Waits for an input in progress, then takes what was kept.
    std::lock_guard<std::mutex> hold(lock_);
    // Swapping is quick, so the slow encoding below runs without the lock. The kept data leaves
    // the members here, and a report that fails does not put it back.
    audio.swap(audio_);
    pictures.swap(pictures_);
    // The next report starts afresh: the first block sets a new reference and the first picture is
    // taken whatever its pts.
    audioReference_ = lastPicturePts_ = AV_NOPTS_VALUE;
  }
  int result = 0;
  if (config_.hasAudio()) {
    // mp3 goes out of scope at the end of this block, so its destructor finishes the file before
    // the pictures are started. If the file cannot be opened, the pictures are skipped too.
    std::unique_ptr<Mp3Writer> mp3 = Mp3Writer::open(config_, std::string(path) + ".mp3", false);
    if (!mp3) {
      result = -1;
    } else {
      for (Block& b : audio) {
        PcmView view = b.view;
        // The bytes no longer move, so the view can point at them for the length of the call.
        view.data = b.bytes.data();
        mp3->audioInput(view);
      }
    }
  }
  if (result == 0 && !pictures.empty()) {
    klog(AV_LOG_INFO, "###jpg queue len=%d\n", int(pictures.size()));
    if (std::unique_ptr<JpegSeries> jpg = JpegSeries::open(config_, path))
      for (FramePtr& p : pictures) jpg->write(p.get());
  }
  // Inputs are taken again from here; those that came during the writing were refused and are in
  // no report.
  accepting_ = true;
  return result;
}

}  // namespace kestrap
