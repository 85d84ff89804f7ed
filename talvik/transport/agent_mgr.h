// The process-wide owner of the worker groups: routes every posted message to the group of
// the agent it names, and starts and stops the worker threads.
//
// Threads: Post, is_started and the getters run on any thread. CreateGroups, AddAgent and
// the setters run on one thread before Start (the library's start does so); Start and Stop
// run on a host thread, never on a worker thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "message.h"
#include "timing.h"

namespace vywire {

class AgentBase;
class AgentGroup;

class AgentMgr {
 public:
  // Created (with its main group) on first use; never destroyed.
  static AgentMgr* instance();

  // Creates n extra groups, once.
  void CreateGroups(int n);
  // "TAS" and "MTS": the main group; any other name: an extra group (the main group when
  // there is none).
  AgentGroup* GetGroup(const std::string& name);
  // Registers the agent with the group its name belongs to; the group owns it.
  int AddAgent(std::unique_ptr<AgentBase> agent);
  // Hands the message to the group of its current item's agent.
  int Post(MessagePtr message);

  int Start();
  // Clears started, wakes and joins every worker thread. -1 when not started, or when
  // called on a worker thread (which cannot wait for itself).
  int Stop();
  bool is_started() const { return started_.load(std::memory_order_acquire); }

  int client_kind() const { return client_kind_.load(std::memory_order_relaxed); }
  void set_client_kind(int kind) { client_kind_.store(kind, std::memory_order_relaxed); }
  int request_timeout() const { return static_cast<int>(timing_.request_timeout_ms / 1000); }
  void set_request_timeout(int seconds);
  int keepalive_interval() const { return static_cast<int>(timing_.keepalive_ms / 1000); }
  void set_keepalive_interval(int seconds);
  const TransportTiming& timing() const { return timing_; }
  void set_timing(const TransportTiming& timing) { timing_ = timing; }

  AgentGroup* main_group() const { return main_group_.get(); }
  size_t extra_group_count() const { return extra_groups_.size(); }

 private:
  AgentMgr();

  std::unique_ptr<AgentGroup> main_group_;
  std::vector<std::unique_ptr<AgentGroup>> extra_groups_;
  std::atomic<int> client_kind_{0};
  TransportTiming timing_;
  std::atomic<bool> started_{false};
};

}  // namespace vywire
