// One worker thread with its poller, its agents and four queues of messages. Each loop turn
// polls the sockets, drains the queues and ticks the agents' timers, all under the registry
// lock; then it sleeps until the next timer deadline, a post, a ready socket or a wanted turn,
// so an idle client costs next to nothing while the timers keep their ticks.
//
// A frame to send that another thread posts while the loop sleeps and nothing waits in the
// queues is handed to its agent at once, on the posting thread under the registry lock: a
// request then leaves without waiting for the loop to wake, one thread hop fewer. The agents
// and the poller never run outside the registry lock, so no two of their calls overlap.
//
// Threads: Post, Wake and WaitForTurns run on any thread; Add and Remove on any thread
// (before Start, or from the group's own thread); everything else on the group's thread.
// Lock order: a queue lock may be taken under a registry lock, never the reverse; a thread
// holding one group's registry lock only tries another's (a send), it never waits for it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "message.h"
#include "select.h"
#include "thread.h"

namespace vywire {

class AgentBase;
class AgentMgr;

class AgentGroup : public Select, public vybase::Thread {
 public:
  // Received gift, flower and heart answers; other received frames; received room frames;
  // everything else. Served one of each in turn: 4, 2, 3, 1.
  enum Queue { kQueueGifts = 0, kQueueReceived = 1, kQueueRoom = 2, kQueueOther = 3 };
  static constexpr int kQueueCount = 4;

  explicit AgentGroup(AgentMgr* owner);
  // Joins the thread, then destroys the agents it still holds and the queued messages.
  ~AgentGroup() override;

  // Takes the agent and becomes its group. -1 (and the agent is destroyed) when an agent of
  // that name is registered already.
  int Add(std::unique_ptr<AgentBase> agent);
  // Forgets the agent without destroying it (the caller owns it then); -1 when not held.
  int Remove(AgentBase* agent);
  AgentBase* Find(const std::string& name);

  // Queues the message for the loop, or sends it here (above); 0, or -1 for no message.
  int Post(MessagePtr message);
  // The queue of a received frame is its command's, as the command table has it.
  static Queue QueueFor(const MessageItem& item);
  size_t queued(Queue queue);

  // Serves the front message of one queue: -1 when it is empty, else 1.
  int DispatchOne(Queue queue);
  // Serves the queues in turn until they are empty or the dispatch budget is spent; true when
  // messages are left.
  bool DispatchAll();
  void OnTimer();
  // How long the loop may sleep now: until the agents' timers are due next.
  int MillisecondsToTimer() const;

  // Ends the current wait of the loop at once.
  void Wake();
  // Loop turns completed so far; WaitForTurns has the loop turn without sleeping until at least
  // target are done, and waits for them.
  uint64_t turns();
  bool WaitForTurns(uint64_t target, std::chrono::milliseconds limit);

 protected:
  void Run() override;

 private:
  void CountTurn();
  // Takes a kSend posted from another thread while the group is idle, as the loop would: true
  // when it was handled here.
  bool SendHere(MessagePtr& message);

  AgentMgr* const owner_;
  std::recursive_mutex registry_lock_;
  std::map<std::string, std::unique_ptr<AgentBase>> registry_;
  std::mutex queue_lock_;
  std::deque<MessagePtr> queues_[kQueueCount];
  uint32_t last_timer_tick_;
  int wake_fd_;

  std::mutex turn_lock_;
  std::condition_variable turn_done_;
  uint64_t turns_ = 0;
  std::atomic<uint64_t> wanted_turns_{0};
};

}  // namespace vywire
