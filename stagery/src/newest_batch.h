// What another thread hands a view to show when only the newest `limit` entries can ever be
// shown: a burst the view's thread is slow to turn through keeps at most `limit` entries here,
// where a queued signal per entry would keep every one of them in that thread's event queue
// until its loop got to them. Any thread puts; the view takes the whole batch on its own thread,
// woken once per batch.
#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <deque>
#include <utility>

template <typename T>
class NewestBatch {
 public:
  explicit NewestBatch(int limit) : limit_(limit) {}

  // Adds the entry after the others, dropping the oldest beyond the limit. True when the batch
  // was empty: the caller then wakes the taker, and no other put does until it has taken.
  bool put(T entry) {
    QMutexLocker lock(&mutex_);
    const bool wasEmpty = entries_.empty();
    if (static_cast<int>(entries_.size()) >= limit_) entries_.pop_front();
    entries_.push_back(std::move(entry));
    return wasEmpty;
  }

  // Every entry put since the last take, oldest first.
  std::deque<T> take() {
    QMutexLocker lock(&mutex_);
    return std::exchange(entries_, std::deque<T>());
  }

 private:
  const int limit_;
  QMutex mutex_;
  std::deque<T> entries_;
};
