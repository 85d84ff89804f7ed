// Serves the stand-in signalling servers on fixed loopback ports with a few demo users, for
// running the client by hand: the terminal access server on 9000 (the sign-in address the HTTP
// stand-in hands out by default) and the message transfer server on 9001.
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include <unistd.h>

#include "signalling/features/chat_groups.h"
#include "signalling/features/push_injection.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"

namespace {

constexpr int kTerminalAccessPort = 9000;
constexpr int kMessageTransferPort = 9001;

volatile std::sig_atomic_t stop_requested = 0;

struct DemoUser {
  uint64_t user_id;
  uint64_t vy_number;
  const char* account;
  const char* password;
  const char* password_digest;  // MD5 of the password, as the client sends it
  const char* nick_name;
  uint32_t verify_type;
};

constexpr DemoUser kDemoUsers[] = {
    {10001, 880001, "alice", "alice123", "7abdccbea8473767e91378e37850d296", "Alice", devserver::kAnyoneMayAdd},
    {10002, 880002, "bob", "bob123", "2acba7f51acfd4fd5102ad090fc612ee", "Bob", devserver::kVerificationNeeded},
    {10003, 880003, "carol", "carol123", "35d9b8a73dad4919a46dfed32701f481", "Carol", devserver::kAnyoneMayAdd},
};

void AddDemoUsers(devserver::UserDirectory& directory) {
  for (const DemoUser& demo : kDemoUsers) {
    devserver::UserProfile profile;
    profile.user_id = demo.user_id;
    profile.vy_number = demo.vy_number;
    profile.account = demo.account;
    profile.password_digest = demo.password_digest;
    profile.nick_name = demo.nick_name;
    profile.sign = std::string("Hello from ") + demo.nick_name;
    devserver::FriendSettings settings;
    settings.verify_type = demo.verify_type;
    directory.AddUser(profile, settings);
  }
  directory.MakeFriends(10001, 10002);
  directory.MakeFriends(10001, 10003);
  devserver::AddChatGroup(directory, 10001, "Alice's friends", {10002, 10003});
  devserver::AddRoom(directory, {80001, 10001, "Alice's stage", 801});
  for (const DemoUser& demo : kDemoUsers) devserver::SetBalance(directory, demo.user_id, devserver::kCoin, 1000);
}

}  // namespace

int main() {
  devserver::SignallingStandIn service;
  AddDemoUsers(service.directory());
  try {
    service.Start(kTerminalAccessPort, kMessageTransferPort);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vy-devserver: %s\n", error.what());
    return 1;
  }
  std::printf("terminal access server  127.0.0.1:%d\n", service.tas().port());
  std::printf("message transfer server 127.0.0.1:%d\n", service.mts().port());
  std::printf("demo users (account / password, or the number in place of the account):\n");
  for (const DemoUser& demo : kDemoUsers) {
    std::printf("  %-6s / %-9s  number %llu\n", demo.account, demo.password,
                static_cast<unsigned long long>(demo.vy_number));
  }
  std::printf("alice is friends with bob and carol; bob confirms new friends himself\n");
  std::printf("chat group 70001 \"Alice's friends\": alice (owner), bob and carol\n");
  std::printf("room 80001 \"Alice's stage\": alice is the anchor; everyone has 1000 coins for gifts\n");
  std::printf("standard input takes pushes, e.g.: push 70001 0 10002 text hello\n");
  std::fflush(stdout);

  // Lines on standard input push group, room, link-mic and red-packet events ("help" tells how).
  std::thread(devserver::RunPushConsole, std::ref(service.directory()), std::ref(std::cin), std::ref(std::cout))
      .detach();

  std::signal(SIGINT, [](int) { stop_requested = 1; });
  std::signal(SIGTERM, [](int) { stop_requested = 1; });
  while (!stop_requested) pause();
  return 0;
}
