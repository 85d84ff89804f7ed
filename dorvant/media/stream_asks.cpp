/*
 * Answers queued requests one at a time on a worker thread, each through its own future.
 */
#include "stream_asks.h"

StreamAsks::StreamAsks(std::function<bool(int mediaId)> request)
    : request_(std::move(request)), thread_([this] { run(); }) {}

StreamAsks::~StreamAsks() {
  std::deque<std::pair<int, QFutureInterface<bool>>> unasked;
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
    unasked.swap(waiting_);
  }
  changed_.notify_all();
  // Joined outside the lock, which run needs to see ending_. A request already under way is
  // completed first.
  thread_.join();
  for (auto& entry : unasked) {
    entry.second.reportCanceled();
    entry.second.reportFinished();
  }
}

QFuture<bool> StreamAsks::ask(int mediaId) {
  QFutureInterface<bool> answer;
  answer.reportStarted();
  const QFuture<bool> future = answer.future();
  {
    std::lock_guard<std::mutex> hold(lock_);
    waiting_.emplace_back(mediaId, answer);
  }
  changed_.notify_one();
  return future;
}

void StreamAsks::run() {
  for (;;) {
    std::pair<int, QFutureInterface<bool>> next;
    {
      std::unique_lock<std::mutex> hold(lock_);
      changed_.wait(hold, [this] { return ending_ || !waiting_.empty(); });
      if (ending_) return;
      next = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // Runs without the lock, so ask does not wait for a slow request. A canceled entry skips the
    // request but is still finished, which releases its waiters.
    if (!next.second.isCanceled()) next.second.reportResult(request_(next.first));
    next.second.reportFinished();
  }
}
