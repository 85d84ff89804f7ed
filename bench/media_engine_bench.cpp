// Pictures from an anchor to a player through vy-media-relay, against a raw libx264 encode and
// libavcodec decode loop of the same pictures; rounds of the two alternate, 3 series.
// The anchor is avgate_e2e_peer in a process of its own (the engine is one client a process),
// hosting the synthetic camera and no sound (the loop has none); this process plays her
// pictures into a render target that shows nothing; the relay runs in a process of its own.
// The camera paces the anchor at her profile's 30 fps, so the chain's wall time per picture is
// that pace, not what it costs: the comparison is in CPU time per picture, the anchor's process
// and this one's (the relay's is the service's, not the client's) against the raw loop's, which
// runs in a process of its own forked before any thread starts.
// Glass-to-glass latency (the camera's stamp against the moment the player presents the
// picture) is printed beside its floor: one picture's raw encode and decode plus the player's
// 120 ms buffer threshold.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "avgate/capture/camera_stamp.h"
#include "avgate/capture/device_lists.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/render/render_target.h"
#include "interleaved.h"
#include "peer_process.h"
#include "recorder_x264.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kWidth = 480, kHeight = 360, kFps = 30;
constexpr int kPicturesPerRound = 30;
constexpr int kRounds = 15;
constexpr int kRoom = 5;
constexpr int kAnchor = 1001;
constexpr int kViewer = 1002;
constexpr double kBufferThresholdMs = 120;

int64_t WallMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Counts the pictures the player presents and how old each stamped one is.
class CountingTarget {
 public:
  CountingTarget() : target_{Present, this, nullptr, nullptr} {}
  VyRenderTarget* target() { return &target_; }
  long presented() {
    std::lock_guard<std::mutex> hold(lock_);
    return presented_;
  }
  bool WaitFor(long count) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(60), [&] { return presented_ >= count; });
  }
  std::vector<double> latencies_ms() {
    std::lock_guard<std::mutex> hold(lock_);
    return latencies_ms_;
  }

 private:
  static void Present(void* ctx, const uint8_t* const planes[3], const int linesizes[3], int width, int height,
                      int64_t) {
    auto* self = static_cast<CountingTarget*>(ctx);
    avgate::CameraStamp stamp;
    const bool stamped =
        avgate::ReadStamp([&](int x, int y) { return int(planes[0][y * linesizes[0] + x]); }, width, height, &stamp);
    const int64_t now = WallMillis();
    std::lock_guard<std::mutex> hold(self->lock_);
    ++self->presented_;
    if (stamped) self->latencies_ms_.push_back(double(now - int64_t(stamp.capture_ms)));
    self->changed_.notify_all();
  }

  VyRenderTarget target_;
  std::mutex lock_;
  std::condition_variable changed_;
  long presented_ = 0;
  std::vector<double> latencies_ms_;
};

// The synthetic camera's pictures (a moving grey ramp with its stamp) as YUY2.
std::vector<std::vector<uint8_t>> CameraPictures() {
  std::vector<std::vector<uint8_t>> pictures(kPicturesPerRound, std::vector<uint8_t>(kWidth * kHeight * 2));
  for (int i = 0; i < kPicturesPerRound; ++i) {
    auto paint = [&](int x, int y, int luma) {
      if (x >= kWidth || y >= kHeight) return;
      uint8_t* p = &pictures[i][(y * kWidth + x) * 2];
      p[0] = uint8_t(luma);
      p[1] = 128;
    };
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) paint(x, y, 64 + (x + y + i) % 128);
    avgate::DrawStamp({kAnchor, uint32_t(i), uint64_t(WallMillis())}, kWidth, paint);
  }
  return pictures;
}

// The recorder's libx264 for the anchor's profile, and the H.264 decoder.
class RawCodecLoop {
 public:
  RawCodecLoop() {
    encoder_ = vybench::OpenRecorderX264(kWidth, kHeight, kFps, 0);  // headers in the stream
    const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
    decoder_ = avcodec_alloc_context3(h264);
    avcodec_open2(decoder_, h264, nullptr);
    sws_ = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUYV422, kWidth, kHeight, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr,
                          nullptr, nullptr);
    yuv_ = av_frame_alloc();
    yuv_->format = AV_PIX_FMT_YUV420P;
    yuv_->width = kWidth;
    yuv_->height = kHeight;
    av_frame_get_buffer(yuv_, 32);
    decoded_ = av_frame_alloc();
    packet_ = av_packet_alloc();
  }
  ~RawCodecLoop() {
    av_packet_free(&packet_);
    av_frame_free(&decoded_);
    av_frame_free(&yuv_);
    sws_freeContext(sws_);
    avcodec_free_context(&decoder_);
    avcodec_free_context(&encoder_);
  }

  // Pictures decoded from the given camera pictures.
  int Round(const std::vector<std::vector<uint8_t>>& pictures) {
    int decoded = 0;
    for (const std::vector<uint8_t>& picture : pictures) {
      const uint8_t* source[1] = {picture.data()};
      const int source_lines[1] = {kWidth * 2};
      av_frame_make_writable(yuv_);
      sws_scale(sws_, source, source_lines, 0, kHeight, yuv_->data, yuv_->linesize);
      yuv_->pts = pts_++ * 1000000 / kFps;
      avcodec_send_frame(encoder_, yuv_);
      while (avcodec_receive_packet(encoder_, packet_) == 0) {
        avcodec_send_packet(decoder_, packet_);
        av_packet_unref(packet_);
        while (avcodec_receive_frame(decoder_, decoded_) == 0) ++decoded;
      }
    }
    return decoded;
  }

 private:
  AVCodecContext* encoder_ = nullptr;
  AVCodecContext* decoder_ = nullptr;
  SwsContext* sws_ = nullptr;
  AVFrame* yuv_ = nullptr;
  AVFrame* decoded_ = nullptr;
  AVPacket* packet_ = nullptr;
  int64_t pts_ = 0;
};

void Quiet(void*, int, const char*, va_list) {}

// The CPU time every thread of another process has had so far, in nanoseconds (its threads'
// run times: ended threads are not counted, and the anchor's live as long as she hosts).
double ThreadsCpuNanos(pid_t pid) {
  double total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
    double ran = 0;
    if (schedstat >> ran) total += ran;
  }
  closedir(dir);
  return total;
}

// The raw loop in a child process forked first of all, so that its CPU time is its own: this
// process keeps playing the anchor's stream while the loop runs. Each round answers its wall
// time and the child's CPU time so far.
class RawLoopProcess {
 public:
  RawLoopProcess() {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) std::abort();
    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      close(down[1]);
      close(up[0]);
      Serve(down[0], up[1]);
    }
    close(down[0]);
    close(up[1]);
    to_ = fdopen(down[1], "w");
    from_ = fdopen(up[0], "r");
    cpu_ = Read().second;
  }
  ~RawLoopProcess() {
    std::fputs("quit\n", to_);
    std::fflush(to_);
    waitpid(pid_, nullptr, 0);
    std::fclose(to_);
    std::fclose(from_);
  }
  // One round of the loop's pictures; its wall time in nanoseconds.
  double Round() {
    std::fputs("round\n", to_);
    std::fflush(to_);
    const std::pair<double, double> answer = Read();
    cpu_ = answer.second;
    return answer.first;
  }
  double cpu() const { return cpu_; }

 private:
  [[noreturn]] static void Serve(int in_fd, int out_fd) {
    FILE* in = fdopen(in_fd, "r");
    FILE* out = fdopen(out_fd, "w");
    RawCodecLoop raw;
    std::fprintf(out, "0 %.0f\n", vybench::ProcessCpuNanos());
    std::fflush(out);
    char line[32];
    while (std::fgets(line, sizeof line, in) && std::string(line) == "round\n") {
      const auto begun = std::chrono::steady_clock::now();
      raw.Round(CameraPictures());  // painted afresh, as the synthetic camera paints each picture
      const double wall = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begun).count();
      std::fprintf(out, "%.0f %.0f\n", wall, vybench::ProcessCpuNanos());
      std::fflush(out);
    }
    _exit(0);
  }
  std::pair<double, double> Read() {
    double wall = 0, cpu = 0;
    if (std::fscanf(from_, "%lf %lf", &wall, &cpu) != 2) std::abort();
    return {wall, cpu};
  }

  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  double cpu_ = 0;
};

}  // namespace

int main() {
  av_log_set_callback(Quiet);
  RawLoopProcess raw;  // before any thread of this process starts
  ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
  ::setenv("VY_LOG_DIR", "/tmp/vy_media_engine_bench_logs", 1);
  avgate::SetDeviceScanPause(std::chrono::milliseconds(0));
  avgate::PeerProcess relay({VY_MEDIA_RELAY, "--port", "0", "--idle-exit", "3600"});
  const std::string listening = relay.WaitLine("port ");
  const int port = listening.empty() ? 0 : std::atoi(listening.c_str() + 5);

  avgate::PeerProcess anchor({AVGATE_E2E_PEER, "--port", std::to_string(port), "--uid", std::to_string(kAnchor),
                              "--room", std::to_string(kRoom), "--host",
                              "vy:cam:yuy2:480x360@" + std::to_string(kFps) + ":id=" + std::to_string(kAnchor),
                              "none"});
  if (anchor.WaitLine("ready") != "ready" || Vy_init(32, nullptr, nullptr) != 0 ||
      Vy_serverConnect(kViewer, "127.0.0.1", port) != 0 || Vy_enterRoom(kRoom, 0) != 0) {
    std::fprintf(stderr, "the anchor or the viewer cannot join the relay\n");
    return 1;
  }
  CountingTarget window;
  int flags = 3;
  Vy_Player* player = Vy_playerCreate(kAnchor, &flags, window.target(), nullptr, nullptr, "bench-speaker");
  if (!player || Vy_playerStart(player) != 0 || Vy_playerStartVideo(player) != 0 || !window.WaitFor(kFps)) {
    std::fprintf(stderr, "the player shows no pictures\n");
    return 1;
  }

  const size_t warm_latencies = window.latencies_ms().size();
  bool stalled = false;
  std::vector<double> raw_per_picture_ms;
  vybench::Comparison how;
  how.rounds = kRounds;
  how.operations = kPicturesPerRound;
  how.series = 3;
  how.cpu = true;
  how.candidateCpu = [&] { return vybench::ProcessCpuNanos() + ThreadsCpuNanos(anchor.pid()); };
  how.baselineCpu = [&] { return raw.cpu(); };
  vybench::CompareTimed(
      "anchor to player at the camera's 30 fps vs a raw encode and decode loop, 480x360 H.264 (per picture; "
      "wall time is the camera's pace for the chain, CPU time what a picture costs)",
      how,
      [&](int) {
        const auto begun = std::chrono::steady_clock::now();
        stalled |= !window.WaitFor(window.presented() + kPicturesPerRound);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begun).count();
      },
      [&](int) {
        const double wall = raw.Round();
        raw_per_picture_ms.push_back(wall / 1e6 / kPicturesPerRound);
        return wall;
      });
  if (stalled) std::printf("the player stalled in a round: its figures are not meaningful\n");

  std::vector<double> latencies = window.latencies_ms();
  latencies.erase(latencies.begin(), latencies.begin() + long(warm_latencies));
  const double floor_ms = vybench::Summarise(raw_per_picture_ms).p50 + kBufferThresholdMs;
  if (latencies.empty()) {
    std::printf("glass-to-glass latency: no stamped picture read back\n");
  } else {
    const vybench::Percentiles l = vybench::Summarise(latencies);
    std::printf(
        "glass-to-glass latency over %zu pictures: p50 %.0f ms, p99 %.0f ms; floor %.1f ms "
        "(raw encode + decode p50 %.1f ms + %.0f ms buffer threshold)\n",
        latencies.size(), l.p50, l.p99, floor_ms, floor_ms - kBufferThresholdMs, kBufferThresholdMs);
  }

  Vy_playerStopVideo(player);
  Vy_playerStop(player);
  Vy_playerDestroy(player);
  Vy_leaveRoom(kRoom);
  Vy_serverClose();
  return 0;
}
