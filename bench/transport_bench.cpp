// Speed of the signalling transport, each side interleaved with its baseline, p50 and p99 of
// both printed, every figure the median of 3 series:
// - Cutting frames: the connection agent's own step over a read (AgentBase::ParseFrames: each
//   frame cut, its header decoded, its body copied into the packet that travels on), against
//   memcpy of the same bytes. The frames are handed to a sink instead of the event agent.
//   Beside it, for small bodies, the floor of any cutting: the headers alone decoded, no body
//   touched, no packet made, against the same memcpy.
// - A request's round trip: vywire::SendRequest on this thread until the answer reaches the
//   packet handler on the event agent's thread (the terminal access agent and the event agent
//   as the library starts them), against a blocking ping-pong of the same frames on this
//   thread. Both talk to the same bare answering server over loopback. The transport spreads a
//   round trip over its worker threads, so CPU time is printed beside wall time. Beside it the
//   floor its thread rules set: the raw ping-pong with the answer read on a second thread and
//   handed to a third, as the connection and event threads do.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glog/logging.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_table.h"
#include "interleaved.h"
#include "transport/agent_base.h"
#include "transport/agent_mgr.h"
#include "transport/agent_mq.h"
#include "transport/agent_tas.h"
#include "transport/clock.h"
#include "transport/frame_codec.h"
#include "transport/message.h"
#include "transport/send.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSeries = 3;

std::string Frame(uint8_t mode, uint16_t cmd, uint32_t cseq, uint16_t error, const std::string& body) {
  vywire::Packet packet;
  packet.header.magic[0] = 'K';
  packet.header.magic[1] = 'O';
  packet.header.version = vywire::kFrameVersion;
  packet.header.mode = mode;
  packet.header.cmd_id = cmd;
  packet.header.client_kind = 4;
  packet.header.error = error;
  packet.header.cseq = cseq;
  packet.header.len = static_cast<uint32_t>(body.size());
  packet.body = body;
  return vywire::EncodeFrame(packet);
}

// --- cutting frames ------------------------------------------------------------------------

// A connection agent whose input holds a stream as a read leaves it, and whose received frames
// go to a sink. Its descriptor is open (on /dev/null) as a connected agent's is: the agent stops
// cutting when its connection is gone.
class CuttingAgent : public vywire::AgentBase {
 public:
  CuttingAgent() : AgentBase("CUT") { fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC); }
  void Load(const std::string& stream) {
    input_.clear();
    input_.append(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  }
  // What a read of the stream does after the bytes arrived: one clock read, every frame cut.
  size_t CutAll() {
    handed_ = 0;
    ParseFrames(vybase::NowTick());
    return handed_;
  }

 protected:
  void OnRequest(const vywire::Packet& packet) override { Hand(packet); }
  void OnResponse(const vywire::Packet& packet) override { Hand(packet); }

 private:
  void Hand(const vywire::Packet& packet) {
    benchmark::DoNotOptimize(packet.body.data());
    ++handed_;
  }
  size_t handed_ = 0;
};

void CutFrames(size_t body, size_t frames, int rounds) {
  std::string stream;
  for (size_t i = 0; i < frames; ++i) {
    stream += Frame(vywire::kModeOneWay, 0x4224, static_cast<uint32_t>(i), 0, std::string(body, 'b'));
  }
  CuttingAgent agent;
  std::vector<char> copy(stream.size());
  vybench::Comparison how;
  how.rounds = rounds;
  how.series = kSeries;
  how.before = [&] { agent.Load(stream); };  // the read's bytes, put back untimed
  const auto copyAll = [&](int) {
    std::memcpy(copy.data(), stream.data(), stream.size());
    benchmark::ClobberMemory();
  };
  const std::string what = std::to_string(frames) + " frames of " + std::to_string(body) + "-byte bodies";
  const std::string name = "cut " + what + " into packets vs memcpy of the stream (per stream)";
  vybench::Compare(
      name.c_str(), how,
      [&](int) {
        if (agent.CutAll() != frames) std::abort();
      },
      copyAll);
  if (body > vywire::PacketBody::kInlineBytes) return;  // the headers are nothing beside such bodies
  const std::string floor = "  the floor: the headers of " + what + " decoded alone vs the same memcpy (per stream)";
  const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
  vybench::Compare(
      floor.c_str(), how,
      [&](int) {
        vywire::FrameView frame;
        for (size_t at = 0; at < stream.size();) {
          at += vywire::CutFrame(bytes + at, stream.size() - at, &frame).consumed;
          benchmark::DoNotOptimize(frame.body.data());
        }
      },
      copyAll);
}

// --- round trip ----------------------------------------------------------------------------

void Check(bool ok) {
  if (!ok) std::abort();
}

bool ReadExactly(int fd, char* out, size_t n) {
  for (size_t got = 0; got < n;) {
    const long r = ::recv(fd, out + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

void SendAll(int fd, const std::string& bytes) {
  Check(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<long>(bytes.size()));
}

void NoDelay(int fd) {
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A signalling server reduced to a blocking loop per connection: every request is answered at
// once with its command and sequence number, status 200 and no body; nothing else is done.
class AnsweringServer {
 public:
  AnsweringServer() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Check(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    socklen_t size = sizeof address;
    Check(getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0);
    port_ = ntohs(address.sin_port);
    Check(::listen(listener_, 8) == 0);
    acceptor_ = std::thread([this] {
      for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        NoDelay(fd);
        connections_.emplace_back([fd] { Serve(fd); });
      }
    });
  }
  ~AnsweringServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    for (std::thread& t : connections_) t.detach();  // they end when the process does
  }
  int port() const { return port_; }

 private:
  static void Serve(int fd) {
    char header[vywire::kHeaderSize];
    std::string body;
    while (ReadExactly(fd, header, sizeof header)) {
      const vywire::PacketHeader h = vywire::DecodeHeader(reinterpret_cast<const uint8_t*>(header));
      body.resize(h.len);
      if (h.len > 0 && !ReadExactly(fd, body.data(), h.len)) break;
      if (h.mode == vywire::kModeRequest) SendAll(fd, Frame(vywire::kModeAnswer, h.cmd_id, h.cseq, 200, std::string()));
    }
    ::close(fd);
  }

  int listener_;
  int port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};

// The packet handler of the library's place: notes when each answer arrives.
class ArrivalHandler : public vywire::IMessageHandler {
 public:
  virtual ~ArrivalHandler() = default;
  void OnConnectionEvent(int32_t code, const char*, const char*) override {
    std::lock_guard<std::mutex> lock(lock_);
    connected_ |= code == vywire::kEventConnected;
    changed_.notify_all();
  }
  void OnPacket(const vywire::Packet&) override {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(lock_);
    last_arrival_ = now;
    ++answers_;
    changed_.notify_all();
  }
  void OnPacketTimeOut(const vywire::Packet&) override { std::abort(); }
  void OnPacketSendFailed(const vywire::Packet&) override { std::abort(); }
  void WaitConnected() {
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait(lock, [&] { return connected_; });
  }
  // Waits for the answer count to reach n; when the last one arrived.
  Clock::time_point WaitAnswers(uint64_t n) {
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait(lock, [&] { return answers_ >= n; });
    return last_arrival_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool connected_ = false;
  uint64_t answers_ = 0;
  Clock::time_point last_arrival_;
};

const std::string kBody(100, 'r');

// One request and its answer over a blocking socket.
class RawClient {
 public:
  explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    Check(::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    NoDelay(fd_);
  }
  ~RawClient() { ::close(fd_); }
  void RoundTrip() {
    Send();
    char header[vywire::kHeaderSize];
    Check(ReadExactly(fd_, header, sizeof header));  // the answers carry no body
  }
  void Send() { SendAll(fd_, Frame(vywire::kModeRequest, vycmd::kGetFriendList, ++cseq_, 0, kBody)); }
  int fd() const { return fd_; }

 private:
  int fd_;
  uint32_t cseq_ = 0;
};

// The same ping-pong with the library's threads and nothing else: the answer is read on a
// thread of its own, asleep in poll on the socket, and handed through an eventfd to a third
// thread, asleep in poll on it, which takes it in hand. The floor of a round trip kept to the
// library's rules (sockets read on the connection thread, answers delivered on the event thread).
class RawAcrossThreads {
 public:
  explicit RawAcrossThreads(int port)
      : client_(port), handoff_(eventfd(0, EFD_CLOEXEC)), stop_(eventfd(0, EFD_CLOEXEC)) {
    reader_ = std::thread([this] {
      pollfd watched[2] = {{client_.fd(), POLLIN, 0}, {stop_, POLLIN, 0}};
      char header[vywire::kHeaderSize];
      while (::poll(watched, 2, -1) > 0 && !(watched[1].revents & POLLIN)) {
        if (!ReadExactly(client_.fd(), header, sizeof header)) return;
        const uint64_t one = 1;
        Check(::write(handoff_, &one, sizeof one) == sizeof one);
      }
    });
    taker_ = std::thread([this] {
      pollfd watched[2] = {{handoff_, POLLIN, 0}, {stop_, POLLIN, 0}};
      uint64_t count = 0;
      while (::poll(watched, 2, -1) > 0 && !(watched[1].revents & POLLIN)) {
        Check(::read(handoff_, &count, sizeof count) == sizeof count);
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(lock_);
        taken_ += count;
        last_ = now;
        changed_.notify_all();
      }
    });
  }
  ~RawAcrossThreads() {
    const uint64_t one = 1;
    Check(::write(stop_, &one, sizeof one) == sizeof one);
    reader_.join();
    taker_.join();
    ::close(handoff_);
    ::close(stop_);
  }
  // One round trip; its time to the answer taken in hand.
  double RoundTrip() {
    const Clock::time_point begun = Clock::now();
    client_.Send();
    std::unique_lock<std::mutex> lock(lock_);
    const uint64_t wanted = ++sent_;
    changed_.wait(lock, [&] { return taken_ >= wanted; });
    return std::chrono::duration<double, std::nano>(last_ - begun).count();
  }

 private:
  RawClient client_;
  const int handoff_;
  const int stop_;
  std::mutex lock_;
  std::condition_variable changed_;
  uint64_t sent_ = 0;
  uint64_t taken_ = 0;
  Clock::time_point last_;
  std::thread reader_;
  std::thread taker_;
};

void RoundTrip() {
  AnsweringServer server;
  static ArrivalHandler handler;  // outlives the transport, which is never torn down
  vywire::AgentMgr* manager = vywire::AgentMgr::instance();
  manager->CreateGroups(1);
  manager->AddAgent(std::make_unique<vywire::AgentTAS>());
  manager->AddAgent(std::make_unique<vywire::AgentMQ>(&handler));
  manager->set_client_kind(4);
  manager->Start();
  vywire::SetAddress("127.0.0.1_" + std::to_string(server.port()));
  auto connect = std::make_unique<vywire::InternalMessage>();
  connect->AddItem(vywire::kAgentTas, vywire::kConnect, std::string(), std::string());
  manager->Post(std::move(connect));
  handler.WaitConnected();

  RawClient raw(server.port());
  RawAcrossThreads floor(server.port());
  uint64_t answers = 0;
  vybench::Comparison how;
  how.rounds = 3000;
  how.series = kSeries;
  how.cpu = true;
  // One round trip a sample, so that p50 and p99 are those of single round trips. The time is
  // taken to the handler's call: waking this thread afterwards belongs to no round trip.
  const auto throughTransport = [&](int) {
    const Clock::time_point begun = Clock::now();
    vywire::SendRequest(vycmd::kGetFriendList, kBody.data(), static_cast<uint32_t>(kBody.size()), vywire::kModeRequest,
                        0);
    return std::chrono::duration<double, std::nano>(handler.WaitAnswers(++answers) - begun).count();
  };
  vybench::CompareTimed("request round trip through the transport vs a raw TCP ping-pong (to the answer in hand)", how,
                        throughTransport, [&](int) {
                          const Clock::time_point begun = Clock::now();
                          raw.RoundTrip();
                          return std::chrono::duration<double, std::nano>(Clock::now() - begun).count();
                        });
  vybench::CompareTimed(
      "  the floor: the transport vs the raw ping-pong read on a second thread and taken in hand on a third", how,
      throughTransport, [&](int) { return floor.RoundTrip(); });
  manager->Stop();
}

}  // namespace

// With an argument, only that part: "cut" or "round-trip".
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  // Log as the library does in the field: to a file, not to the terminal.
  char log_dir[] = "/tmp/vy-bench-log-XXXXXX";
  if (mkdtemp(log_dir)) FLAGS_log_dir = log_dir;
  FLAGS_logtostderr = false;
  FLAGS_stderrthreshold = google::GLOG_FATAL;
  google::InitGoogleLogging("transport_bench");
  // Many small frames (64-byte bodies) in one read and in reads that outgrow the caches, and a
  // few large ones (1 MiB bodies, each on the heap).
  if (only.empty() || only == "cut") {
    CutFrames(64, 2048, 400);
    CutFrames(64, 16384, 100);
    CutFrames(1 << 20, 8, 20);
  }
  if (only.empty() || only == "round-trip") RoundTrip();
  return 0;
}
