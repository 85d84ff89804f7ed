// What other threads hand a view to show, kept in the order it came: entries of the one kind that
// comes in bursts, of which only the newest `limit` can ever be shown, and calls that must all run
// (the other kinds of lines, and what they change). A burst the view's thread is slow to turn
// through keeps at most `limit` entries here, where a queued signal per entry would keep every one
// of them in that thread's event queue until its loop got to them; and an entry put after a call
// is shown after it, as a queued signal for each would have been. Any thread puts; the view takes
// the whole batch on its own thread, woken once per batch.
#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

template <typename T>
class ArrivalBatch {
 public:
  explicit ArrivalBatch(int limit) : limit_(limit) {}

  // Adds the entry after all put before it, dropping the oldest entry beyond the limit. True when
  // the batch was empty: the caller then wakes the taker, and no other put does until it has taken.
  bool put(T entry) {
    QMutexLocker lock(&mutex_);
    const bool wasEmpty = isEmpty();
    if (static_cast<int>(entries_.size()) >= limit_) entries_.pop_front();
    entries_.emplace_back(next_++, std::move(entry));
    return wasEmpty;
  }

  // Adds a call after all put before it; calls are never dropped. True as for put().
  bool putCall(std::function<void()> call) {
    QMutexLocker lock(&mutex_);
    const bool wasEmpty = isEmpty();
    calls_.emplace_back(next_++, std::move(call));
    return wasEmpty;
  }

  // Takes everything put since the last take and runs it in the order it was put: `show` for
  // each entry, and each call. Outside the lock, so that what runs may put again.
  template <typename Show>
  void take(Show show) {
    std::deque<std::pair<std::uint64_t, T>> entries;
    std::deque<std::pair<std::uint64_t, std::function<void()>>> calls;
    {
      QMutexLocker lock(&mutex_);
      entries.swap(entries_);
      calls.swap(calls_);
    }
    auto entry = entries.begin();
    for (const auto& call : calls) {
      for (; entry != entries.end() && entry->first < call.first; ++entry) show(entry->second);
      call.second();
    }
    for (; entry != entries.end(); ++entry) show(entry->second);
  }

 private:
  bool isEmpty() const { return entries_.empty() && calls_.empty(); }

  const int limit_;
  QMutex mutex_;
  std::uint64_t next_ = 0;  // the order of the next put
  std::deque<std::pair<std::uint64_t, T>> entries_;
  std::deque<std::pair<std::uint64_t, std::function<void()>>> calls_;
};
