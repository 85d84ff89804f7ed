// What a signed-in, idle signalling client costs: the transport's two worker threads with a
// logged-in connection to a loopback peer that answers its keep-alives, left alone for a while
// (60 s unless the first argument says otherwise). Prints the process's CPU time over that
// time as a share of one core, the peer's thread included, beside the same measure of a raw
// baseline: one thread asleep in poll on an idle loopback socket for as long.
#include <glog/logging.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "peer/loopback_peer.h"
#include "transport_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Share of one core the process used while f ran.
template <typename F>
double ShareOfOneCore(F&& f) {
  const double cpu_before = CpuSeconds();
  const auto begun = Clock::now();
  f();
  const double wall = std::chrono::duration<double>(Clock::now() - begun).count();
  return (CpuSeconds() - cpu_before) / wall * 100;
}

// The baseline: a thread that waits in poll on a connected, silent loopback socket.
void RawIdle(int seconds) {
  devserver::LoopbackPeer peer;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(peer.port()));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
  std::thread waiter([&] {
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, seconds * 1000);
  });
  waiter.join();
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  char log_dir[] = "/tmp/vy-bench-log-XXXXXX";
  if (mkdtemp(log_dir)) FLAGS_log_dir = log_dir;
  FLAGS_logtostderr = false;
  FLAGS_stderrthreshold = google::GLOG_FATAL;
  google::InitGoogleLogging(argv[0]);

  const double raw = ShareOfOneCore([&] { RawIdle(seconds); });

  devserver::LoopbackPeer peer;
  vytest::TransportRig rig(/*fake_tick=*/false);
  if (!rig.ConnectAndLogIn(peer.address())) {
    std::fprintf(stderr, "could not sign in to the loopback peer\n");
    return 1;
  }
  const double idle = ShareOfOneCore([&] { std::this_thread::sleep_for(std::chrono::seconds(seconds)); });
  std::printf("idle signed-in client over %d s: %.3f %% of one core; raw poll baseline %.3f %%\n", seconds, idle, raw);
  return 0;
}
