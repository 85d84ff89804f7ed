// Asks whether the media server holds a user's stream, on a thread of its own: an ask is one
// media request, which waits for the server's answer as long as the media transport lets it
// (3 s), and whoever waits for a stream must go on meanwhile (leave the room, be told of other
// users). The asks run one at a time, in the order asked; each answer arrives through the
// future, which a QFutureWatcher on the asker's thread hands back there.
//
// An asker whose wait ended or was replaced withdraws its ask by cancelling the future: one not
// yet asked never goes out (it finishes without a result), so that it costs the asks behind it
// nothing; one already out is answered into nothing.
//
// Threads: ask from any thread; the requests on the asks' thread.
#pragma once

#include <QFuture>
#include <QFutureInterface>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

class StreamAsks {
 public:
  // request: one ask of the media server, true when it holds the stream of the engine's user id.
  explicit StreamAsks(std::function<bool(int mediaId)> request);
  // Ends the thread once the ask it runs (if any) has its answer; those not yet asked get none.
  ~StreamAsks();
  StreamAsks(const StreamAsks&) = delete;
  StreamAsks& operator=(const StreamAsks&) = delete;

  QFuture<bool> ask(int mediaId);

 private:
  void run();

  const std::function<bool(int)> request_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::pair<int, QFutureInterface<bool>>> waiting_;  // under the lock
  bool ending_ = false;                                         // under the lock
  std::thread thread_;
};
