// The stream asks against a media server that answers only when the test says so: asks go out
// one at a time in their order, and an ask withdrawn (its future cancelled, as a wait that ended
// or was replaced cancels it) never reaches the server, so that the asks behind it do not wait
// for it.
#include "stream_asks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The media server: each request is recorded as it arrives and answers once let go.
class HeldServer {
 public:
  bool request(int mediaId) {
    std::unique_lock<std::mutex> hold(lock_);
    asked_.push_back(mediaId);
    changed_.notify_all();
    const size_t mine = asked_.size();
    changed_.wait(hold, [&] { return answered_ >= mine; });
    return mediaId % 2 == 0;
  }
  // Waits until count requests have arrived; what arrived.
  std::vector<int> waitForAsks(size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, 10s, [&] { return asked_.size() >= count; });
    return asked_;
  }
  void answerNext() {
    std::lock_guard<std::mutex> hold(lock_);
    ++answered_;
    changed_.notify_all();
  }
  void answerAll() {
    std::lock_guard<std::mutex> hold(lock_);
    answered_ = SIZE_MAX;
    changed_.notify_all();
  }
  // Answers whatever is still asked once the asks end with the test, so that a failing test
  // does not leave their thread waiting.
  struct AnswersAtEnd {
    HeldServer& server;
    ~AnswersAtEnd() { server.answerAll(); }
  };

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<int> asked_;
  size_t answered_ = 0;
};

bool finishes(QFuture<bool>& future) {
  for (int i = 0; i < 1000 && !future.isFinished(); ++i) std::this_thread::sleep_for(10ms);
  return future.isFinished();
}

TEST(StreamAsks, AWithdrawnAskNeverReachesTheServerAndTheNextGoesOutInItsPlace) {
  HeldServer server;
  {
    StreamAsks asks([&server](int mediaId) { return server.request(mediaId); });
    const HeldServer::AnswersAtEnd answers{server};
    QFuture<bool> out = asks.ask(10);
    ASSERT_EQ(server.waitForAsks(1), (std::vector<int>{10}));
    QFuture<bool> replaced = asks.ask(11);
    QFuture<bool> ended = asks.ask(12);
    QFuture<bool> current = asks.ask(14);
    replaced.cancel();  // its wait was replaced by a later one
    ended.cancel();     // its wait ended
    server.answerNext();
    EXPECT_EQ(server.waitForAsks(2), (std::vector<int>{10, 14})) << "straight after the ask that was out";
    ASSERT_TRUE(finishes(out));
    EXPECT_TRUE(out.result());
    for (QFuture<bool>* withdrawn : {&replaced, &ended}) {
      ASSERT_TRUE(finishes(*withdrawn));
      EXPECT_TRUE(withdrawn->isCanceled());
      EXPECT_EQ(withdrawn->resultCount(), 0);
    }
    EXPECT_FALSE(current.isFinished()) << "its answer is still to come";

    // Withdrawn while out: its answer is dropped, and the next goes out once it came.
    current.cancel();
    QFuture<bool> next = asks.ask(16);
    server.answerNext();
    EXPECT_EQ(server.waitForAsks(3), (std::vector<int>{10, 14, 16}));
    ASSERT_TRUE(finishes(current));
    EXPECT_EQ(current.resultCount(), 0);
    server.answerAll();
    ASSERT_TRUE(finishes(next));
    EXPECT_TRUE(next.result());
  }
}

}  // namespace
