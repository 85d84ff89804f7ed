// Serves the stand-in signalling servers on fixed loopback ports with a few demo users, for
// running the client by hand: the terminal access server on 9000 (the sign-in address the HTTP
// stand-in hands out by default) and the message transfer server on 9001; and starts the media
// relay (vy-media-relay, beside this program) on the address the HTTP stand-in hands out.
// Usage: vy-devserver [--ports TERMINAL,TRANSFER,MEDIA] [--console PIPE] (a port of 0 is any free
// one; the lines printed at the start tell which, the relay's own "port N" line its port). The
// console reads standard input, or with --console the lines written to a named pipe it makes
// (what scripts/run gives it: a program started in the background has nothing on standard input).
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "media/media_address.h"
#include "signalling/demo_users.h"
#include "signalling/features/push_injection.h"
#include "signalling/signalling_stand_in.h"

namespace {

struct Ports {
  int terminal_access = 9000;
  int message_transfer = 9001;
  int media_relay = devserver::kMediaRelayPort;
};

bool ParsePorts(const char* text, Ports* ports) {
  std::istringstream in(text);
  char comma1 = 0;
  char comma2 = 0;
  Ports parsed;
  if (!(in >> parsed.terminal_access >> comma1 >> parsed.message_transfer >> comma2 >> parsed.media_relay) ||
      comma1 != ',' || comma2 != ',' || !(in >> std::ws).eof())
    return false;
  for (const int port : {parsed.terminal_access, parsed.message_transfer, parsed.media_relay}) {
    if (port < 0 || port > 65535) return false;
  }
  *ports = parsed;
  return true;
}

// The command line: --ports and --console, each at most once, in any order.
struct Options {
  Ports ports;
  std::string console;  // the named pipe, or empty for standard input
};

bool ParseOptions(int argc, char** argv, Options* options) {
  bool ports = false;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    if (std::strcmp(argv[i], "--ports") == 0 && !ports) {
      ports = ParsePorts(argv[i + 1], &options->ports);
      if (!ports) return false;
    } else if (std::strcmp(argv[i], "--console") == 0 && options->console.empty() && argv[i + 1][0] != '\0') {
      options->console = argv[i + 1];
    } else {
      return false;
    }
  }
  return true;
}

// Makes the named pipe (0600: whoever writes to it drives the service) and reads the console from
// it in place of standard input. It is opened for writing too, so that the console keeps reading
// when one writer (an "echo ... > PIPE") is done and waits for the next. A pipe left by an earlier
// run is replaced; anything else at the path is left alone and refused. Empty when the console
// reads the pipe, else why it cannot.
std::string ReadConsoleFromPipe(const std::string& path) {
  const auto failed = [] { return std::string(std::strerror(errno)); };
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    if (!S_ISFIFO(info.st_mode)) return "something else is there";
    if (::unlink(path.c_str()) != 0) return failed();
  }
  if (::mkfifo(path.c_str(), 0600) != 0) return failed();
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return failed();
  const bool moved = fd == STDIN_FILENO || ::dup2(fd, STDIN_FILENO) == STDIN_FILENO;
  const std::string reason = moved ? std::string() : failed();
  if (fd != STDIN_FILENO) ::close(fd);
  return reason;
}

volatile std::sig_atomic_t stop_requested = 0;

// The relay runs as a child that ends with this process, also when it is killed. The console's
// standard input is this program's alone: the relay would read it too and take lines meant for
// the console, so it gets none.
pid_t StartMediaRelay(const std::string& self, int relay_port) {
  const std::string folder = self.find('/') == std::string::npos ? "." : self.substr(0, self.rfind('/'));
  const std::string relay = folder + "/vy-media-relay";
  const std::string port = std::to_string(relay_port);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child != 0) return child;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(0);
  const int nothing = open("/dev/null", O_RDONLY);
  if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0) _exit(127);
  if (nothing != STDIN_FILENO) close(nothing);
  execl(relay.c_str(), relay.c_str(), "--port", port.c_str(), "--idle-exit", "0", static_cast<char*>(nullptr));
  std::perror(relay.c_str());
  _exit(127);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: %s [--ports TERMINAL,TRANSFER,MEDIA] [--console PIPE]\n", argv[0]);
    return 2;
  }
  const Ports& ports = options.ports;
  if (!options.console.empty()) {
    const std::string refused = ReadConsoleFromPipe(options.console);
    if (!refused.empty()) {
      std::fprintf(stderr, "vy-devserver: cannot make the console's pipe %s: %s\n", options.console.c_str(),
                   refused.c_str());
      return 1;
    }
  }
  devserver::SignallingStandIn service;
  devserver::AddDemoWorld(service.directory());
  try {
    service.Start(ports.terminal_access, ports.message_transfer);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vy-devserver: %s\n", error.what());
    return 1;
  }
  std::printf("terminal access server  127.0.0.1:%d\n", service.tas().port());
  std::printf("message transfer server 127.0.0.1:%d\n", service.mts().port());
  std::fflush(stdout);  // before the relay's own lines
  const pid_t relay = StartMediaRelay(argv[0], ports.media_relay);
  if (relay < 0) std::perror("vy-devserver: media relay");
  std::printf("media relay             %s:%d\n", devserver::kMediaRelayHost, ports.media_relay);
  std::printf("demo users (account / password, or the number in place of the account):\n");
  for (const devserver::DemoUser& demo : devserver::kDemoUsers) {
    std::printf("  %-6s / %-9s  number %llu\n", demo.account, demo.password,
                static_cast<unsigned long long>(demo.vy_number));
  }
  std::printf("alice is friends with bob and carol; bob confirms new friends himself\n");
  std::printf("chat group 70001 \"Alice 的好友\": alice (owner), bob and carol\n");
  std::printf(
      "chat groups of alice's that others join: 70002 \"Alice 的开放群\" (anyone),\n"
      "  70003 \"Alice 的读书会\" (alice or carol approves), 70004 \"Alice 的静室\" (nobody)\n");
  std::printf("chat group 70005 \"Bob 的乐队\": bob (owner), carol (manager)\n");
  for (const devserver::DemoRoom& room : devserver::kDemoRooms) {
    std::printf("room %llu \"%s\": %s is the anchor\n", static_cast<unsigned long long>(room.channel_id), room.name,
                devserver::FindDemoUser(room.anchor)->account);
  }
  std::printf("everyone has 1000 coins for gifts\n");
  if (options.console.empty()) {
    std::printf("standard input takes pushes, e.g.: push 70001 0 10002 text hello\n");
  } else {
    std::printf("the console takes the lines written to %s (not this terminal's):\n", options.console.c_str());
    std::printf("pushes, e.g.: echo 'push 70001 0 10002 text hello' > %s\n", options.console.c_str());
  }
  std::printf("and personal notices, e.g.: notice-to 10002 {\"cmd\":\"vipER\",\"content\":{}}\n");
  std::printf("and answer switches, e.g.: answer UpdateGroupNotice fail 500 | answer ExitGroup code 5\n");
  std::printf("and fills a room's audience, e.g.: audience 80001 1200 300 (users, robots)\n");
  std::printf("help shows every command of the console\n");
  std::fflush(stdout);

  // Lines on standard input push group, room, link-mic and red-packet events and personal notices,
  // switch how the servers answer a command, or set rooms' audiences ("help" tells how).
  std::thread(devserver::RunPushConsole, std::ref(service), std::ref(std::cin), std::ref(std::cout)).detach();

  std::signal(SIGINT, [](int) { stop_requested = 1; });
  std::signal(SIGTERM, [](int) { stop_requested = 1; });
  while (!stop_requested) pause();
  if (relay > 0) {
    kill(relay, SIGTERM);
    waitpid(relay, nullptr, 0);
  }
  if (!options.console.empty()) ::unlink(options.console.c_str());
  return 0;
}
