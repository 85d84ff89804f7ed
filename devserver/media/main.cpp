// vy-media-relay: the media relay on 127.0.0.1 for running and testing the media engine. Prints
// "port N" once it listens, takes fault commands on standard input (one a line), and exits once
// it has had no session for the idle time.
//
//   vy-media-relay [--port N] [--echo] [--idle-exit SECONDS] [--drop PERCENT] [--delay MS]
//                  [--jitter MS] [--truncate] [--oversize] [--bad-configs] [--refuse-room ROOM]
//   commands: kill UID | drop PERCENT | delay MS [JITTER] | truncate on|off | oversize on|off |
//             badconfig on|off | silent on|off | refuse ROOM | allow ROOM | echo on|off |
//             counters UID | quit
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>

#include "media/media_relay.h"

namespace {

using std::chrono::milliseconds;

struct Options {
  int port = 0;
  int idle_exit_seconds = 30;
};

bool On(const std::string& word) { return word == "on" || word == "1"; }

// One command line; false for quit.
bool RunCommand(devserver::MediaRelay& relay, const std::string& line) {
  std::istringstream words(line);
  std::string command, argument;
  long first = 0, second = 0;
  words >> command;
  if (command == "quit") return false;
  if (command == "kill" && words >> first) {
    std::printf(relay.KillSession(static_cast<uint32_t>(first)) ? "killed %ld\n" : "no session of %ld\n", first);
  } else if (command == "drop" && words >> first) {
    relay.SetDropPercent(static_cast<int>(first));
  } else if (command == "delay" && words >> first) {
    if (!(words >> second)) second = 0;
    relay.SetDelay(milliseconds(first), milliseconds(second));
  } else if (command == "truncate" && words >> argument) {
    relay.SetTruncate(On(argument));
  } else if (command == "oversize" && words >> argument) {
    relay.SetOversize(On(argument));
  } else if (command == "badconfig" && words >> argument) {
    relay.SetBadConfigs(On(argument));
  } else if (command == "silent" && words >> argument) {
    relay.SetSilent(On(argument));
  } else if ((command == "refuse" || command == "allow") && words >> first) {
    relay.RefuseRoom(static_cast<uint32_t>(first), command == "refuse");
  } else if (command == "echo" && words >> argument) {
    relay.SetEcho(On(argument));
  } else if (command == "counters" && words >> first) {
    const devserver::MediaCounters c = relay.Counters(static_cast<uint32_t>(first));
    std::printf("uid %ld in %llu packets %llu bytes, out %llu packets %llu bytes, dropped %llu\n", first,
                static_cast<unsigned long long>(c.packets_in), static_cast<unsigned long long>(c.bytes_in),
                static_cast<unsigned long long>(c.packets_out), static_cast<unsigned long long>(c.bytes_out),
                static_cast<unsigned long long>(c.dropped));
  } else if (!command.empty()) {
    std::printf("unknown command: %s\n", line.c_str());
  }
  std::fflush(stdout);
  return true;
}

// Applies the command-line switches; false on an unknown one.
bool Configure(devserver::MediaRelay& relay, Options& options, int argc, char** argv) {
  long jitter = 0, delay = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool has_value = i + 1 < argc;
    if (flag == "--echo") {
      relay.SetEcho(true);
    } else if (flag == "--truncate") {
      relay.SetTruncate(true);
    } else if (flag == "--oversize") {
      relay.SetOversize(true);
    } else if (flag == "--bad-configs") {
      relay.SetBadConfigs(true);
    } else if (has_value && flag == "--port") {
      options.port = std::atoi(argv[++i]);
    } else if (has_value && flag == "--idle-exit") {
      options.idle_exit_seconds = std::atoi(argv[++i]);
    } else if (has_value && flag == "--drop") {
      relay.SetDropPercent(std::atoi(argv[++i]));
    } else if (has_value && flag == "--delay") {
      delay = std::atol(argv[++i]);
    } else if (has_value && flag == "--jitter") {
      jitter = std::atol(argv[++i]);
    } else if (has_value && flag == "--refuse-room") {
      relay.RefuseRoom(static_cast<uint32_t>(std::atol(argv[++i])));
    } else {
      std::fprintf(stderr, "vy-media-relay: unknown option %s\n", flag.c_str());
      return false;
    }
  }
  relay.SetDelay(milliseconds(delay), milliseconds(jitter));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  devserver::MediaRelay relay;
  Options options;
  if (!Configure(relay, options, argc, argv)) return 2;
  try {
    relay.Start(options.port);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vy-media-relay: %s\n", error.what());
    return 1;
  }
  std::printf("port %d\n", relay.port());
  std::fflush(stdout);

  bool reading = true;
  std::string pending;
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (reading && ::poll(&input, 1, 200) > 0) {
      char buffer[512];
      const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (got <= 0) {
        reading = false;  // no more commands; serve until idle
      } else {
        pending.append(buffer, static_cast<size_t>(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
          if (!RunCommand(relay, pending.substr(0, end))) return 0;
        }
      }
    } else if (!reading) {
      ::usleep(200 * 1000);
    }
    if (options.idle_exit_seconds > 0 && relay.IdleFor() > std::chrono::seconds(options.idle_exit_seconds)) {
      std::printf("idle, exiting\n");
      return 0;
    }
  }
}
