// Kestrap's codec work against raw libavcodec loops doing the same work, interleaved:
// - player decode: a 4 s 480x360 H.264 stream through ff_pushAV until every picture is in
//   the output, against a decode loop of the same packets copying each picture out;
// - recorder encode: 2 s of 480x360 camera pictures and stereo PCM until every packet is out,
//   against libx264 and aac encode loops (same settings) of the same converted input;
// - group chat: five talkers' G.723.1 frames until all are played, against five decode loops
//   one after the other (the chat decodes its five talkers on five threads).
// The library's threads wait on their queues and take each packet as it comes. The library
// spreads its work over more threads than the loops, so wall time alone flatters it: CPU time
// (the whole process's, per round) is printed beside it. Every figure is the median of 3 series.
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

#include "interleaved.h"
#include "kestrap/kestrap.h"
#include "kestrap/stream_format.h"
#include "player_rig.h"
#include "recorder_x264.h"
#include "stream_maker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

using namespace kestrap_test;

namespace {

// Swallows libav's log messages, which would otherwise mix with the figures printed; main installs
// it before any codec is opened.
void quiet(void*, int, const char*, va_list) {}

// Leaves `operations` at 1, so a sample is a whole round and both sides ignore the int they are
// handed. The CPU clocks stay at their process-wide default, so a round's CPU time includes
// whatever library threads run while it is timed.
void compare(const char* name, int rounds, const std::function<void(int)>& library,
             const std::function<void(int)>& loops) {
  vybench::Comparison how;
  how.rounds = rounds;
  how.series = 3;
  how.cpu = true;
  vybench::Compare(name, how, library, loops);
}

// av_new_packet adds the zeroed padding that libav decoders may read past the payload's end. The
// caller owns the packet and releases it with av_packet_free; in the raw loops this allocation and
// copy are part of the timed work.
AVPacket* packetOf(const std::vector<uint8_t>& payload) {
  AVPacket* p = av_packet_alloc();
  av_new_packet(p, int(payload.size()));
  std::memcpy(p->data, payload.data(), payload.size());
  return p;
}

// Keeps one player and one raw decoder open through all rounds and feeds both the same packets
// again each time, so opening and closing codecs is not timed.
void playerDecode() {
  MadeStream s = makeStream({1, false, 480, 360, 25, 4.0, 10});
  int pictures = 0;
  for (auto& m : s.packets) pictures += m.avType == 2;
  PlayerRig rig;
  rig.video.bufferThreshold = 1 << 30;  // decode only: nothing is timed for display
  KR_Player* player = rig.create(s.config, false, true);
  player->ops.ff_play(player);
  player->ops.ff_startVideo(player);
  // Framed ahead of the rounds, so that building the library's input is not charged to its side.
  std::vector<std::vector<uint8_t>> framed;
  for (auto& m : s.packets) framed.push_back(m.framed());

  // Opens the raw H.264 decoder from the same config record the player gets. The extradata has to
  // be in place before avcodec_open2 and to come from libav's allocator with zeroed padding,
  // because the context takes it over and avcodec_free_context frees it.
  auto read = [&] {
    auto config = kestrap::readStreamConfig(s.config.data(), int(s.config.size())).config;
    kestrap::CodecSection v = config->videoSection();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->extradata = static_cast<uint8_t*>(av_mallocz(v.length + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(c->extradata, config->sectionData(v), v.length);
    c->extradata_size = v.length;
    avcodec_open2(c, codec, nullptr);
    return c;
  };
  AVCodecContext* raw = read();
  AVFrame* frame = av_frame_alloc();
  // One picture buffer, overwritten by every decoded picture. av_image_alloc makes a single block
  // with copy[0] at its start, so freeing copy[0] alone releases all planes.
  uint8_t* copy[4];
  int lines[4];
  av_image_alloc(copy, lines, 480, 360, AV_PIX_FMT_YUV420P, 32);

  compare(
      "player decode, 4 s of 480x360 H.264 (per stream)", 15,
      [&](int) {
        // Read before the first push, since the count can rise as soon as a packet is in. The wait
        // settles for one picture less than the stream holds: with 300 allocated and 100 pictures
        // in the stream it ends at 399.
        int target = rig.allocated + pictures - 1;
        for (auto& f : framed) player->ops.ff_pushAV(player, 0, f.data(), unsigned(f.size()));
        rig.waitUntil([&] { return rig.allocated >= target; });
      },
      [&](int) {
        for (auto& m : s.packets) {
          AVPacket* p = packetOf(m.payload);
          avcodec_send_packet(raw, p);
          // A packet may yield no picture or several, so the decoder is emptied after each one;
          // left full, it would refuse further packets.
          while (avcodec_receive_frame(raw, frame) == 0)
            av_image_copy(copy, lines, const_cast<const uint8_t**>(frame->data), frame->linesize,
                          AVPixelFormat(frame->format), frame->width, frame->height);
          av_packet_free(&p);
        }
      });
  player->ops.ff_stop(player);
  player->ops.ff_destroy(player);
  av_freep(&copy[0]);
  av_frame_free(&frame);
  avcodec_free_context(&raw);
}

// Counts the video packets the recorder delivers. The callback gets this object back through its
// context pointer and adds under the lock; rounds wait on `changed`. The count is never reset, so
// each round works out its target from the value it finds.
struct Packets {
  std::mutex lock;
  std::condition_variable changed;
  int video = 0;
  static void on(void* c, const KR_Packet* p) {
    auto* self = static_cast<Packets*>(c);
    {
      std::lock_guard<std::mutex> hold(self->lock);
      self->video += p->avType == 2;
    }
    self->changed.notify_all();
  }
};

void recorderEncode() {
  // All integer arithmetic: 30 pictures, and 96000 / 1024 = 93 blocks. Both sides then send 93 /
  // 30 + 1 = 4 blocks of sound with each picture, 120 a round.
  const int w = 480, h = 360, fps = 15, pictures = 2 * fps, blocks = 2 * 48000 / 1024;
  // A fixed seed gives the same pictures on every run. The gradient shifts by 5 from picture to
  // picture and wraps at 256, and the noise adds 0 to 15 to each byte, so the encoders get both
  // movement and detail to work on.
  std::mt19937 noise(3);
  std::vector<std::vector<uint8_t>> camera(pictures, std::vector<uint8_t>(w * h * 3));
  for (int i = 0; i < pictures; ++i)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * 3; ++x) camera[i][y * w * 3 + x] = uint8_t(x + y + 5 * i + (noise() & 15));
  std::vector<int16_t> pcm(1024 * 2);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(8000 * std::sin(i * 0.05));

  kestrap::StreamConfig c;
  c.version = 1;
  c.streamFlags = 3;
  c.aSampleRate = 48000;
  c.aChannels = 2;
  c.aBitRate = 64000;
  c.vCodec = 1;
  c.vWidth = w;
  c.vHeight = h;
  c.vFps = fps;
  c.vBitRate = 480000;
  auto record = kestrap::writeStreamConfigHead(c);
  // The sources are stubs that do nothing and report 0: the timed round pushes pictures and sound
  // itself.
  KR_AudioSourceOps audio{[](void*, int) { return 0; }, [](void*) { return 0; }, [](void*) { return 0; }, [](void*) {},
                          nullptr};
  KR_VideoSourceOps video{[](void*) { return 0; }, [](void*) {}, [](void*) {}, [](void*) {}, nullptr};
  Packets out;
  KR_RecoderParams params{record.data(), &audio, &video, -1, nullptr, &Packets::on, &out};
  KR_Recoder* r = KR_createRecoder(&params);
  r->ops.recoder_start(r);
  r->ops.recoder_start_audio(r);
  r->ops.recoder_start_video(r);
  // Microseconds, carried on from round to round because an encoder expects rising time stamps. A
  // step is 1000000 / 15 = 66666, so a round advances it by 1999980; rawPts does the same for the
  // raw side.
  int64_t pts = 0;

  // The raw side: the same conversion and encoders with the recorder's settings.
  AVCodecContext* v = vybench::OpenRecorderX264(w, h, fps, AV_CODEC_FLAG_GLOBAL_HEADER);
  const AVCodec* aac = avcodec_find_encoder_by_name("aac");
  AVCodecContext* a = avcodec_alloc_context3(aac);
  a->sample_fmt = AV_SAMPLE_FMT_FLTP;
  a->sample_rate = 48000;
  av_channel_layout_default(&a->ch_layout, 2);
  a->bit_rate = 64000;
  a->time_base = {1, 1000000};
  a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  avcodec_open2(a, aac, nullptr);
  // Source and target sizes are equal, so this only converts the pixel format.
  SwsContext* sws =
      sws_getContext(w, h, AV_PIX_FMT_BGR24, w, h, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
  // Turns interleaved 16-bit samples into the planar floats the AAC encoder takes. The rate stays
  // at 48000, so 1024 samples in give 1024 out and each block fills one encoder frame.
  SwrContext* swr = nullptr;
  swr_alloc_set_opts2(&swr, &a->ch_layout, AV_SAMPLE_FMT_FLTP, 48000, &a->ch_layout, AV_SAMPLE_FMT_S16, 48000, 0,
                      nullptr);
  swr_init(swr);
  AVFrame* yuv = av_frame_alloc();
  yuv->format = AV_PIX_FMT_YUV420P;
  yuv->width = w;
  yuv->height = h;
  av_frame_get_buffer(yuv, 32);
  AVFrame* fl = av_frame_alloc();
  fl->format = AV_SAMPLE_FMT_FLTP;
  fl->nb_samples = 1024;
  av_channel_layout_default(&fl->ch_layout, 2);
  av_frame_get_buffer(fl, 0);
  AVPacket* pkt = av_packet_alloc();
  int64_t rawPts = 0;

  compare(
      "recorder encode, 2 s of 480x360 + stereo (per 2 s)", 8,
      [&](int) {
        int target;
        {
          std::lock_guard<std::mutex> hold(out.lock);
          target = out.video + pictures;
        }
        for (int i = 0; i < pictures; ++i, pts += 1000000 / fps) {
          KR_Frame f{};
          f.data[0] = camera[i].data();
          // The size of the whole picture, 518400 bytes, not of a row; the sound block below
          // likewise gives its full 4096 bytes. The raw side hands sws_scale the row stride, 1440.
          f.linesize[0] = w * h * 3;
          f.format = KR_RAW_RGB24;
          f.width = w;
          f.height = h;
          f.pts = pts;
          r->ops.recoder_push_video(r, &f);
          for (int k = 0; k < blocks / pictures + 1; ++k) {
            KR_Frame b{};
            b.data[0] = reinterpret_cast<uint8_t*>(pcm.data());
            b.linesize[0] = int(pcm.size() * 2);
            b.format = AV_SAMPLE_FMT_S16;
            b.samples = 1024;
            b.pts = pts;
            r->ops.recoder_push_audio(r, &b);
          }
          // The camera's pace is not the point: wait for each picture, as a queue of 60 would.
          std::unique_lock<std::mutex> hold(out.lock);
          // Waits for this picture's own packet: with 60 packets out before the round, picture 0
          // waits for 61 and picture 29 for 90. This relies on the encoder giving out each picture
          // without needing the next; an encoder that looks ahead would leave the round waiting
          // forever.
          out.changed.wait(hold, [&] { return out.video >= target - pictures + i + 1; });
        }
      },
      [&](int) {
        for (int i = 0; i < pictures; ++i, rawPts += 1000000 / fps) {
          const uint8_t* src[1] = {camera[i].data()};
          int stride[1] = {w * 3};
          // The encoder may still hold a reference to the buffer sent last time; this gives the
          // frame a fresh one in that case, so that a picture in use is not overwritten.
          av_frame_make_writable(yuv);
          sws_scale(sws, src, stride, 0, h, yuv->data, yuv->linesize);
          yuv->pts = rawPts;
          avcodec_send_frame(v, yuv);
          while (avcodec_receive_packet(v, pkt) == 0) av_packet_unref(pkt);
          for (int k = 0; k < blocks / pictures + 1; ++k) {
            av_frame_make_writable(fl);
            const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(pcm.data())};
            swr_convert(swr, fl->data, 1024, in, 1024);
            fl->pts = rawPts;
            avcodec_send_frame(a, fl);
            while (avcodec_receive_packet(a, pkt) == 0) av_packet_unref(pkt);
          }
        }
      });
  // The recorder goes first, as it was given pointers to `out` and to the stub sources, which are
  // locals here.
  r->ops.KR_recoderDestroy(r);
  av_packet_free(&pkt);
  av_frame_free(&yuv);
  av_frame_free(&fl);
  sws_freeContext(sws);
  swr_free(&swr);
  avcodec_free_context(&v);
  avcodec_free_context(&a);
}

// Static because the device callbacks are plain function pointers and cannot capture anything.
struct ChatBench {
  static std::mutex lock;
  static std::condition_variable changed;
  static int played;
};
std::mutex ChatBench::lock;
std::condition_variable ChatBench::changed;
int ChatBench::played = 0;

// Encodes one short tone and gives its frames to all five talkers. The playback device is a stub
// that counts a block as played the moment it is pushed, so no sound card's pace enters the
// figures.
void groupChatDecode() {
  // Frames of one talker's tone, encoded once.
  const AVCodec* enc = avcodec_find_encoder(AV_CODEC_ID_G723_1);
  AVCodecContext* e = avcodec_alloc_context3(enc);
  e->bit_rate = 6300;
  e->sample_rate = 8000;
  e->sample_fmt = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&e->ch_layout, 1);
  e->time_base = {1, 8000};
  avcodec_open2(e, enc, nullptr);
  AVFrame* f = av_frame_alloc();
  // 240 samples are 30 ms at 8000 Hz, one G.723.1 frame.
  f->nb_samples = 240;
  f->format = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&f->ch_layout, 1);
  av_frame_get_buffer(f, 0);
  AVPacket* p = av_packet_alloc();
  std::vector<std::vector<uint8_t>> frames;
  for (int b = 0; b < 10; ++b) {
    av_frame_make_writable(f);
    auto* s = reinterpret_cast<int16_t*>(f->data[0]);
    // The phase runs on across frames (frame 1 starts at sample 240), so the tone has no jump at
    // their borders.
    for (int i = 0; i < 240; ++i) s[i] = int16_t(8000 * std::sin((b * 240 + i) * 0.3));
    avcodec_send_frame(e, f);
    while (avcodec_receive_packet(e, p) == 0) {
      // Copied out, since the packet's data is released by the unref that follows.
      frames.emplace_back(p->data, p->data + p->size);
      av_packet_unref(p);
    }
  }
  KR_ChatDevices d{};
  d.captureCreate = [](const void*, int, int, int, int (*)(void*, KR_Frame*), void*) -> void* { return nullptr; };
  d.playbackCreate = [](int* channels, int* rate, void*, const char*) -> void* {
    *channels = 1;
    *rate = 8000;
    // Only a non-null handle is needed; the stub callbacks ignore it.
    return &ChatBench::played;
  };
  d.playbackStart = [](void*) { return 0; };
  d.playbackStop = d.playbackFlush = d.playbackDestroy = [](void*) {};
  // Room for mono 16-bit samples, two bytes each. The block is released by whichever of pushBlock
  // and freeBlock receives it; only pushBlock counts it as played.
  d.getBlock = [](void*, int samples) {
    auto* b = new KR_AudioBlock{};
    b->size = samples * 2;
    b->data = new int16_t[samples];
    return b;
  };
  d.pushBlock = [](void*, KR_AudioBlock* b) {
    delete[] static_cast<int16_t*>(b->data);
    delete b;
    {
      std::lock_guard<std::mutex> hold(ChatBench::lock);
      ++ChatBench::played;
    }
    ChatBench::changed.notify_all();
  };
  d.freeBlock = [](void*, KR_AudioBlock* b) {
    delete[] static_cast<int16_t*>(b->data);
    delete b;
  };
  d.requestTalk = [](int, int) { return 0; };
  d.talkEnded = d.stopUpload = [] {};
  d.registerUpload = d.upload = [](const void*, int) {};
  KR_GroupChat* chat = KR_createGroupChat(&d);
  chat->ops.FF_chatEnterRoom(chat);
  // Introduces the five talkers before the rounds, with no data; the timed pushes pass 0 in place
  // of the 1.
  for (int u = 1; u <= 5; ++u) chat->ops.FF_chatPushData(chat, 1, u, nullptr, 0);

  // One decoder per talker, because G.723.1 decoding carries state from frame to frame.
  AVCodecContext* raw[5];
  const AVCodec* dec = avcodec_find_decoder(AV_CODEC_ID_G723_1);
  for (auto& r : raw) {
    r = avcodec_alloc_context3(dec);
    r->sample_rate = 8000;
    av_channel_layout_default(&r->ch_layout, 1);
    avcodec_open2(r, dec, nullptr);
  }
  AVFrame* out = av_frame_alloc();
  std::vector<int16_t> played(240);
  compare(
      "group chat, five talkers of 10 G.723.1 frames (per round)", 30,
      [&](int) {
        int target;
        {
          std::lock_guard<std::mutex> hold(ChatBench::lock);
          // Expects one played block per frame and talker: 10 frames make 50, so a round that
          // starts at 100 ends at 150.
          target = ChatBench::played + 5 * int(frames.size());
        }
        // Talkers take turns frame by frame, as in a live chat, while the raw loops finish one
        // talker before the next.
        for (auto& frame : frames)
          for (int u = 1; u <= 5; ++u) chat->ops.FF_chatPushData(chat, 0, u, frame.data(), int(frame.size()));
        std::unique_lock<std::mutex> hold(ChatBench::lock);
        ChatBench::changed.wait(hold, [&] { return ChatBench::played >= target; });
      },
      [&](int) {
        for (auto& r : raw)
          for (auto& frame : frames) {
            AVPacket* pk = packetOf(frame);
            avcodec_send_packet(r, pk);
            while (avcodec_receive_frame(r, out) == 0) std::memcpy(played.data(), out->data[0], 480);
            av_packet_free(&pk);
          }
      });
  chat->ops.FF_chatDestroy(chat);
  for (auto& r : raw) avcodec_free_context(&r);
  av_frame_free(&out);
  av_frame_free(&f);
  av_packet_free(&p);
  avcodec_free_context(&e);
}

}  // namespace

// The benchmarks run one after the other, and each destroys its library object before returning,
// because the CPU clock covers the whole process and leftover threads would count against the next
// one.
int main() {
  av_log_set_callback(quiet);
  playerDecode();
  recorderEncode();
  groupChatDecode();
  return 0;
}
