/*
 * Runs the process-wide agent manager for a test and turns what its worker threads do into things
 * the test thread can count or wait for. A rig sets the tick and timing, adds two agents and
 * starts the manager; log lines and handler events then collect in two recorders, each with its
 * own mutex and condition variable. Tests act by posting items, sending requests or moving the
 * tick, then wait with a time limit on the recorders or on the workers' turn counters.
 */
#include "transport_harness.h"

#include <memory>

#include "commands/command_table.h"
#include "transport/agent_group.h"
#include "transport/agent_mgr.h"
#include "transport/agent_mq.h"
#include "transport/clock.h"
#include "transport/send.h"

namespace vytest {

std::atomic<uint32_t> FakeTick::now_{0};

uint32_t FakeTick::Read() { return now_.load(); }
void FakeTick::Install(uint32_t start) {
  // The value goes in before the source is switched, so the first read through the new source
  // already sees start.
  now_.store(start);
  vybase::SetTickSource(&FakeTick::Read);
}
void FakeTick::Advance(uint32_t ms) { now_.fetch_add(ms); }
uint32_t FakeTick::Now() { return now_.load(); }

void DriveAgentsByHand() {
  FakeTick::Install(1000000);
  vywire::TransportTiming timing;
  timing.timer_period_ms = 1;
  vywire::AgentMgr::instance()->set_timing(timing);
}

LogCapture::LogCapture() { google::AddLogSink(this); }
LogCapture::~LogCapture() { google::RemoveLogSink(this); }

// glog calls this on the logging thread with its own locks held, so nothing in here may log. The
// message comes with a length and is not read as a terminated string.
void LogCapture::send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&,
                      const char* message, size_t message_len) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    lines_.emplace_back(message, message_len);
  }
  changed_.notify_all();
}

std::vector<std::string> LogCapture::Lines() {
  std::lock_guard<std::mutex> lock(lock_);
  return lines_;
}

// Counts lines, not occurrences: a line that holds part twice adds 1.
size_t LogCapture::Count(const std::string& part) {
  std::lock_guard<std::mutex> lock(lock_);
  size_t n = 0;
  for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
  return n;
}

// count is a total since the capture began, so lines already there can satisfy the wait at once.
// The predicate repeats the loop of Count because it runs with lock_ held, and calling Count would
// lock that mutex a second time.
bool LogCapture::WaitFor(const std::string& part, size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, limit, [&] {
    size_t n = 0;
    for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
    return n >= count;
  });
}

void RecordingHandler::Record(HandlerEvent event) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    events_.push_back(std::move(event));
  }
  changed_.notify_all();
}

void RecordingHandler::OnConnectionEvent(int32_t code, const char* text, const char* detail) {
  Record({HandlerEvent::kConnection, code, text, detail, {}, {}});
}

void RecordingHandler::OnPacket(const vywire::Packet& packet) {
  Record({HandlerEvent::kPacket, 0, {}, {}, packet.header, packet.body.str()});
}

void RecordingHandler::OnPacketTimeOut(const vywire::Packet& request) {
  Record({HandlerEvent::kTimeOut, 0, {}, {}, request.header, request.body.str()});
}

void RecordingHandler::OnPacketSendFailed(const vywire::Packet& request) {
  Record({HandlerEvent::kSendFailed, 0, {}, {}, request.header, request.body.str()});
}

std::vector<HandlerEvent> RecordingHandler::Events() {
  std::lock_guard<std::mutex> lock(lock_);
  return events_;
}

std::vector<HandlerEvent> RecordingHandler::Events(HandlerEvent::Kind kind) {
  std::vector<HandlerEvent> chosen;
  for (HandlerEvent& e : Events()) {
    if (e.kind == kind) chosen.push_back(std::move(e));
  }
  return chosen;
}

// Both kind and code have to match. Packet, time-out and send-failure events are recorded with
// code 0, the default here; a connection event is found only under its own code.
size_t RecordingHandler::Count(HandlerEvent::Kind kind, int32_t code) {
  std::lock_guard<std::mutex> lock(lock_);
  size_t n = 0;
  for (const HandlerEvent& e : events_) n += e.kind == kind && e.code == code;
  return n;
}

bool RecordingHandler::WaitFor(HandlerEvent::Kind kind, size_t count, int32_t code, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, limit, [&] {
    size_t n = 0;
    for (const HandlerEvent& e : events_) n += e.kind == kind && e.code == code;
    return n >= count;
  });
}

void StandInAgent::OnFrame(const vywire::Packet& packet) {
  if (packet.header.cmd_id == vycmd::kLogin && packet.header.mode == vywire::kModeAnswer &&
      packet.header.error == vywire::kStatusOk) {
    set_connect_state(vywire::kStateLoggedIn);
  }
}

void StandInAgent::SendKeepAlive() {
  if (KeepAliveDue()) vywire::SendRequest(vycmd::kKeepAlive, nullptr, 0, vywire::kModeRequest, 0);
}

TransportRig::TransportRig(bool fake_tick, std::function<void(vywire::TransportTiming&)> shape) {
  // Before the manager exists: its groups and agents take their first ticks from it.
  if (fake_tick) FakeTick::Install(1000000);
  vywire::AgentMgr* manager = vywire::AgentMgr::instance();
  vywire::TransportTiming timing;
  // With a hand-driven tick every move of it reaches the agents' timers at once.
  if (fake_tick) timing.timer_period_ms = 1;
  // shape runs after the defaults are set, so it can override the 1 ms period too.
  if (shape) shape(timing);
  manager->set_timing(timing);
  manager->CreateGroups(1);
  manager->AddAgent(std::make_unique<StandInAgent>());
  manager->AddAgent(std::make_unique<vywire::AgentMQ>(&handler_));
  manager->set_client_kind(4);
  manager->Start();
}

// Stopping in the destructor body comes before the members are destroyed, so handler_ still exists
// while the agents wind down.
TransportRig::~TransportRig() { vywire::AgentMgr::instance()->Stop(); }

void TransportRig::PostToTas(int32_t kind, const std::string& text) {
  vywire::MessageItem item;
  item.agent = vywire::kAgentTas;
  item.kind = kind;
  item.text = text;
  vywire::AgentMgr::instance()->Post(std::make_unique<vywire::InternalMessage>(std::move(item)));
}

bool TransportRig::Connect(const std::string& address) {
  // Counted before the post, so an earlier connection does not satisfy the wait: with one
  // connected event on record, it waits for the second.
  const size_t before = handler_.Count(HandlerEvent::kConnection, vywire::kEventConnected);
  vywire::SetAddress(address);
  PostToTas(vywire::kConnect);
  return handler_.WaitFor(HandlerEvent::kConnection, before + 1, vywire::kEventConnected);
}

bool TransportRig::ConnectAndLogIn(const std::string& address) {
  if (!Connect(address)) return false;
  vywire::SendRequest(vycmd::kLogin, "login", 5, vywire::kModeRequest, 0);
  return log_.WaitFor("set_connect_state connected->login");
}

void TransportRig::Settle() {
  vywire::AgentMgr* manager = vywire::AgentMgr::instance();
  vywire::AgentGroup* main = manager->main_group();
  vywire::AgentGroup* extra = manager->GetGroup(vywire::kAgentMq);
  // Two turns, because the current one may already be past the work in question: with turns() at 7
  // the wait is for 9.
  const uint64_t main_target = main->turns() + 2;
  main->WaitForTurns(main_target, kPatience);
  // Read only after the wait on the main group, so that what that group handed over is covered by
  // turns still to come.
  const uint64_t extra_target = extra->turns() + 2;
  extra->WaitForTurns(extra_target, kPatience);
}

void TransportRig::Advance(uint32_t ms) {
  FakeTick::Advance(ms);
  Settle();
}

}  // namespace vytest

// glog stamps every line through localtime, and glibc's time-zone cache guards itself with
// a lock ThreadSanitizer cannot see; those reports are not ours.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
  return "race:tzset_internal\n"
         "race:google::LogMessageTime::CalcGmtOffset\n";
}
