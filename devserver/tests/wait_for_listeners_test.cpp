// scripts/wait-for-listeners, which scripts/run asks before it starts the client: it lets the
// client start only once each stand-in (or its child) listens, and otherwise names the port and,
// where it can be known, the program that holds it.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int status = -1;
  std::string said;
};

Outcome waitForListeners(pid_t standIn, int port) {
  const std::string command =
      std::string(WAIT_FOR_LISTENERS) + " stand-in " + std::to_string(standIn) + " " + std::to_string(port) + " 2>&1";
  Outcome outcome;
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return outcome;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) outcome.said += buffer;
  const int status = ::pclose(out);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// A socket listening on an ephemeral loopback port.
int listening(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return -1;
  *port = ntohs(address.sin_port);
  return fd;
}

// A process that waits to be killed, keeping what it inherited open.
pid_t waiting() {
  const pid_t child = ::fork();
  if (child == 0) {
    for (;;) ::pause();
  }
  return child;
}

void end(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

std::string ownName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(WaitForListeners, GoesOnOnlyWhenTheStandInOrItsChildListens) {
  int port = 0;
  const int fd = listening(&port);
  ASSERT_GE(fd, 0);

  // This process listens: it is the stand-in.
  Outcome outcome = waitForListeners(::getpid(), port);
  EXPECT_EQ(outcome.status, 0) << outcome.said;
  EXPECT_EQ(outcome.said, "");

  // A child of the stand-in listens (as vy-devserver's media relay does): here on the socket it
  // inherited.
  const pid_t child = waiting();
  ASSERT_GT(child, 0);
  ::close(fd);
  outcome = waitForListeners(::getpid(), port);
  EXPECT_EQ(outcome.status, 0) << outcome.said;
  end(child);
}

TEST(WaitForListeners, NamesThePortAndTheProgramThatHoldsIt) {
  const pid_t standIn = waiting();  // made first: it must not inherit the port
  ASSERT_GT(standIn, 0);
  int port = 0;
  const int fd = listening(&port);
  ASSERT_GE(fd, 0);
  const Outcome held = waitForListeners(standIn, port);
  EXPECT_EQ(held.status, 1);
  EXPECT_EQ(held.said, "stand-in: port " + std::to_string(port) + " is held by " + ownName() + " (pid " +
                           std::to_string(::getpid()) + ")\n");
  end(standIn);

  // A stand-in that has ended with nothing on its port.
  ::close(fd);
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(1);
  ASSERT_GT(ended, 0);
  const Outcome gone = waitForListeners(ended, port);
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.said, "stand-in: nothing listens on port " + std::to_string(port) + "\n");
  ::waitpid(ended, nullptr, 0);
}

}  // namespace
