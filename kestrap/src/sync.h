// Threads, locks and queues the library's objects are built on.
//
// SyncQueue: a first-in-first-out queue guarded by its own recursive lock; tryPop never
// waits for the lock (a contended lock reads as empty, the caller retries after its idle
// sleep). Worker: a named thread that is always joined by its owner. StateWord: a state that
// one thread sets and another waits for with a time-out instead of a polling loop.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kestrap {

template <class T>
class SyncQueue {
 public:
  void push(T element) {
    {
      std::lock_guard<std::recursive_mutex> hold(lock_);
      items_.push_back(std::move(element));
    }
    arrived_.notify_one();
  }
  // For a worker's loop: the head, or nothing once timeout has passed without one, so the
  // loop looks at its state words at least that often and takes an element the moment it comes.
  std::optional<T> popWait(std::chrono::milliseconds timeout) {
    std::unique_lock<std::recursive_mutex> hold(lock_);
    arrived_.wait_for(hold, timeout, [&] { return !items_.empty(); });
    return takeHead();
  }
  // Waits for the lock.
  std::optional<T> pop() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return takeHead();
  }
  // Never waits: a lock held by another thread yields nothing.
  std::optional<T> tryPop() {
    std::unique_lock<std::recursive_mutex> hold(lock_, std::try_to_lock);
    if (!hold.owns_lock()) return std::nullopt;
    return takeHead();
  }
  int length() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return static_cast<int>(items_.size());
  }
  // Runs fn(deque&) under the lock, for bounded pushes that drop what they must.
  template <class Fn>
  auto withItems(Fn&& fn) {
    struct Notify {
      std::condition_variable_any& cv;
      ~Notify() { cv.notify_one(); }
    } notify{arrived_};
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return fn(items_);
  }

 private:
  std::optional<T> takeHead() {
    if (items_.empty()) return std::nullopt;
    T head = std::move(items_.front());
    items_.pop_front();
    return head;
  }
  mutable std::recursive_mutex lock_;
  std::condition_variable_any arrived_;
  std::deque<T> items_;
};

// A named native thread. The name is cut to the 15 characters Linux keeps.
class Worker {
 public:
  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker();
  void start(const std::string& name, std::function<void()> body);
  bool running() const { return thread_.joinable(); }
  void join();
  // Leaves a thread that did not end in time alone; what it uses must then stay allocated.
  void abandon();

 private:
  std::thread thread_;
};

void nameCurrentThread(const std::string& name);

// An int state written by one thread and read or waited for by others.
class StateWord {
 public:
  explicit StateWord(int initial = 0) : value_(initial) {}
  int get() const { return value_.load(); }
  void set(int v) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      value_.store(v);
    }
    changed_.notify_all();
  }
  void add(int d) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      value_.fetch_add(d);
    }
    changed_.notify_all();
  }
  // Sets v unless the word already equals except.
  void setUnless(int v, int except) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (value_.load() != except) value_.store(v);
    }
    changed_.notify_all();
  }
  template <class Pred>
  bool waitFor(Pred pred, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, timeout, [&] { return pred(value_.load()); });
  }

 private:
  std::atomic<int> value_;
  std::mutex lock_;
  std::condition_variable changed_;
};

// Counts threads that have returned, so owners can wait for all of them with one time-out.
class EndGate {
 public:
  void arrive() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      ++ended_;
    }
    changed_.notify_all();
  }
  bool waitFor(int count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, timeout, [&] { return ended_ >= count; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int ended_ = 0;
};

// How long an owner waits for its threads before it gives up and logs; long enough for a
// loaded machine, short enough that a hung codec is reported rather than hanging the caller.
constexpr std::chrono::milliseconds kThreadEndTimeout{20000};

void sleepMs(int ms);
void sleepUs(int us);
int64_t wallClockUs();

}  // namespace kestrap
