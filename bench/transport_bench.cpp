// Speed of the signalling transport: cutting frames out of a byte stream, against memcpy of
// the same bytes; and a request's round trip through the transport over loopback, against a
// blocking TCP ping-pong of the same frames. Each side runs in alternating rounds with its
// baseline; p50 and p99 of both are printed.
#include <benchmark/benchmark.h>
#include <glog/logging.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "interleaved.h"
#include "peer/loopback_peer.h"
#include "transport/agent_mgr.h"
#include "transport/agent_mq.h"
#include "transport/frame_codec.h"
#include "transport/send.h"
#include "transport_harness.h"

namespace {

std::string Stream(size_t body_size, size_t frames) {
  std::string stream;
  for (size_t i = 0; i < frames; ++i) {
    devserver::WireFrame f{9, 0x4224, 4, 0, static_cast<uint32_t>(i), std::string(body_size, 'b')};
    stream += devserver::EncodeWireFrame(f);
  }
  return stream;
}

// Cutting every frame out of a stream, each body handed out and touched where it lies, against
// a memcpy of the same bytes into a reused buffer.
void CutFrames(benchmark::State& state) {
  const size_t body = static_cast<size_t>(state.range(0));
  const size_t frames = static_cast<size_t>(state.range(1));
  const std::string stream = Stream(body, frames);
  const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
  std::vector<char> copy(stream.size());
  auto cut = [&](int runs) {
    for (int i = 0; i < runs; ++i) {
      vywire::FrameView frame;
      size_t at = 0;
      while (at < stream.size()) {
        const vywire::CutResult result = vywire::CutFrame(bytes + at, stream.size() - at, &frame);
        at += result.consumed;
        benchmark::DoNotOptimize(frame.body.data());
      }
    }
  };
  auto copy_all = [&](int runs) {
    for (int i = 0; i < runs; ++i) {
      std::memcpy(copy.data(), stream.data(), stream.size());
      benchmark::ClobberMemory();
    }
  };
  const std::string name = "cut " + std::to_string(frames) + " frames of " + std::to_string(body) +
                           "-byte bodies vs memcpy of the stream, per stream";
  for (auto _ : state) vybench::CompareInterleaved(name.c_str(), 100, 4, cut, copy_all);
}
// Many small frames (64-byte bodies), and few large ones (1 MiB bodies).
BENCHMARK(CutFrames)->Args({64, 2048})->Args({64, 16384})->Args({1 << 20, 8})->Iterations(1);

// Counts answers and lets the benchmark wait for the next one.
class AnswerCounter : public vywire::IMessageHandler {
 public:
  virtual ~AnswerCounter() = default;
  void OnConnectionEvent(int32_t code, const char*, const char*) override {
    std::lock_guard<std::mutex> lock(lock_);
    connected_ |= code == vywire::kEventConnected;
    changed_.notify_all();
  }
  void OnPacket(const vywire::Packet&) override {
    std::lock_guard<std::mutex> lock(lock_);
    ++answers_;
    changed_.notify_all();
  }
  void OnPacketTimeOut(const vywire::Packet&) override {}
  void OnPacketSendFailed(const vywire::Packet&) override {}
  void WaitConnected() {
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait(lock, [&] { return connected_; });
  }
  void WaitAnswers(uint64_t n) {
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait(lock, [&] { return answers_ >= n; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool connected_ = false;
  uint64_t answers_ = 0;
};

const std::string kBody(100, 'r');

// One request and its answer over a plain blocking socket to the same peer.
class RawPingPong {
 public:
  explicit RawPingPong(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    const int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  ~RawPingPong() { ::close(fd_); }
  void Once() {
    const std::string request =
        devserver::EncodeWireFrame(devserver::WireFrame{1, vycmd::kGetFriendList, 4, 0, ++cseq_, kBody});
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<long>(request.size())) {
      std::abort();
    }
    char header[devserver::kWireHeaderBytes];
    ReadExactly(header, sizeof header);  // the peer's answers carry no body
  }

 private:
  void ReadExactly(char* out, size_t n) {
    for (size_t got = 0; got < n;) {
      const long r = ::recv(fd_, out + got, n - got, 0);
      if (r <= 0) std::abort();
      got += static_cast<size_t>(r);
    }
  }
  int fd_;
  uint32_t cseq_ = 0;
};

void RoundTrip(benchmark::State& state) {
  static devserver::LoopbackPeer peer;
  static AnswerCounter counter;
  static bool started = [] {
    vywire::AgentMgr* manager = vywire::AgentMgr::instance();
    manager->CreateGroups(1);
    manager->AddAgent(std::make_unique<vytest::StandInAgent>());
    manager->AddAgent(std::make_unique<vywire::AgentMQ>(&counter));
    manager->set_client_kind(4);
    manager->Start();
    vywire::SetAddress(peer.address());
    vytest::TransportRig::PostToTas(vywire::kConnect);
    counter.WaitConnected();
    return true;
  }();
  benchmark::DoNotOptimize(started);

  RawPingPong raw(peer.port());
  static uint64_t answers = 0;
  auto through_transport = [&](int runs) {
    for (int i = 0; i < runs; ++i) {
      vywire::SendRequest(vycmd::kGetFriendList, kBody.data(), static_cast<uint32_t>(kBody.size()),
                          vywire::kModeRequest, 0);
      counter.WaitAnswers(++answers);
    }
  };
  auto raw_ping_pong = [&](int runs) {
    for (int i = 0; i < runs; ++i) raw.Once();
  };
  // One round trip per sample, so that p50 and p99 are those of single round trips.
  for (auto _ : state) {
    vybench::CompareInterleaved("request round trip through the transport vs raw TCP ping-pong", 4000, 1,
                                through_transport, raw_ping_pong);
  }
}
BENCHMARK(RoundTrip)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Log as the library does in the field: to a file, not to the terminal.
  char log_dir[] = "/tmp/vy-bench-log-XXXXXX";
  if (mkdtemp(log_dir)) FLAGS_log_dir = log_dir;
  FLAGS_logtostderr = false;
  FLAGS_stderrthreshold = google::GLOG_FATAL;
  google::InitGoogleLogging(argv[0]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vywire::AgentMgr::instance()->Stop();
  return 0;
}
