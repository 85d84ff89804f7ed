// What the transport tests and benchmarks share: a hand-driven tick, a log capture, a
// recording packet handler, a stand-in server agent, and a rig that starts the transport.
#pragma once

#include <glog/logging.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "transport/agent_base.h"
#include "transport/message_handler.h"
#include "transport/timing.h"

namespace vytest {

using namespace std::chrono_literals;
constexpr std::chrono::milliseconds kPatience = 10s;  // upper bound of every wait

// The tick the transport reads while installed; moves only when a test moves it.
class FakeTick {
 public:
  static void Install(uint32_t start);
  static void Advance(uint32_t ms);
  static uint32_t Now();

 private:
  static uint32_t Read();
  static std::atomic<uint32_t> now_;
};

// Before the agent manager starts: the transport's tick becomes a FakeTick at a large value,
// and every move of it reaches the agents' timers at once.
void DriveAgentsByHand();

// Every log line of the process while alive.
class LogCapture : public google::LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  void send(google::LogSeverity severity, const char* full_filename, const char* base_filename, int line,
            const google::LogMessageTime& time, const char* message, size_t message_len) override;
  std::vector<std::string> Lines();
  size_t Count(const std::string& part);
  bool WaitFor(const std::string& part, size_t count = 1, std::chrono::milliseconds limit = kPatience);

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

struct HandlerEvent {
  enum Kind { kConnection, kPacket, kTimeOut, kSendFailed } kind;
  int32_t code = 0;
  std::string text;
  std::string detail;
  vywire::PacketHeader header;
  std::string body;
};

// Records every call of the transport's sink.
class RecordingHandler : public vywire::IMessageHandler {
 public:
  virtual ~RecordingHandler() = default;
  void OnConnectionEvent(int32_t code, const char* text, const char* detail) override;
  void OnPacket(const vywire::Packet& packet) override;
  void OnPacketTimeOut(const vywire::Packet& request) override;
  void OnPacketSendFailed(const vywire::Packet& request) override;

  std::vector<HandlerEvent> Events();
  std::vector<HandlerEvent> Events(HandlerEvent::Kind kind);
  size_t Count(HandlerEvent::Kind kind, int32_t code = 0);
  bool WaitFor(HandlerEvent::Kind kind, size_t count, int32_t code = 0, std::chrono::milliseconds limit = kPatience);

 private:
  void Record(HandlerEvent event);
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<HandlerEvent> events_;
};

// Commands the stand-in agent knows: an answer with status 200 to vycmd::kLogin logs it in.

// A server agent reduced to what the base leaves to it: it logs in on a successful answer to
// vycmd::kLogin and sends vycmd::kKeepAlive once per keep-alive period.
class StandInAgent : public vywire::AgentBase {
 public:
  StandInAgent() : AgentBase("TAS") {}

 protected:
  void OnFrame(const vywire::Packet& packet) override;
  void SendKeepAlive() override;
};

// Starts the transport as the library does: "TAS" (a stand-in) in the main group, "MQ" in
// one extra group, client kind 4. Stops it when destroyed.
class TransportRig {
 public:
  // fake_tick: the tick is a FakeTick starting at a large value; otherwise real time.
  explicit TransportRig(bool fake_tick = true, std::function<void(vywire::TransportTiming&)> shape = nullptr);
  ~TransportRig();

  RecordingHandler& handler() { return handler_; }
  LogCapture& log() { return log_; }

  // Posts one item to "TAS".
  static void PostToTas(int32_t kind, const std::string& text = std::string());
  // Gives "TAS" the address and connects it; true once the host heard "connected".
  bool Connect(const std::string& address);
  // Connects and logs in through a login request the peer answers.
  bool ConnectAndLogIn(const std::string& address);
  // Waits until both worker threads have run two full turns: whatever was due when
  // called has been handled and its events delivered.
  static void Settle();
  // Moves the fake tick and settles.
  static void Advance(uint32_t ms);

 private:
  LogCapture log_;
  RecordingHandler handler_;
};

}  // namespace vytest
