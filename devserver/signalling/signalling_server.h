// A signalling server of the stand-in service on 127.0.0.1: accepts clients, cuts frames with
// the peer's strict reader, runs the handler its command table holds for each request, and
// writes answers and pushes. It records every frame it receives, so tests can wait for what
// the client sent (acknowledgements of pushes included).
//
// A request without a handler is answered 404; one that needs a signed-in connection and comes
// before the sign-in is answered 401; answers (mode 2) from the client are only recorded.
//
// Threads: one thread of its own accepts, reads, dispatches and writes; the public members may
// be called from any thread (controls run on the server's thread and are waited for; on that
// thread, at once).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "peer/command_queue.h"
#include "peer/wire_frame.h"
#include "signalling/command_table.h"

namespace devserver {

class UserDirectory;

struct ReceivedFrame {
  int session;
  uint64_t user_id;  // signed in on that connection when the frame came; 0 before
  WireFrame frame;
};

class SignallingServer {
 public:
  // name shows in the server's messages ("TAS", "MTS").
  SignallingServer(std::string name, UserDirectory& directory);
  // A derived server calls Stop in its own destructor: its handlers may run until then.
  virtual ~SignallingServer();
  SignallingServer(const SignallingServer&) = delete;
  SignallingServer& operator=(const SignallingServer&) = delete;

  // Before Start: the handlers.
  CommandTable& commands() { return commands_; }
  // Listens on 127.0.0.1:port (0 picks a free port) and starts serving; returns the port.
  // Throws std::runtime_error when it cannot listen.
  int Start(int port = 0);
  // Closes every connection and the listener; also done by the destructor.
  void Stop();

  const std::string& name() const { return name_; }
  UserDirectory& directory() { return directory_; }
  int port() const { return port_; }
  static constexpr const char* kHost = "127.0.0.1";
  // "127.0.0.1_<port>", the client's address form.
  std::string address() const;

  // Requests of cmd are recorded but get no answer while swallowed.
  void Swallow(uint16_t cmd, bool swallow);
  // Requests of cmd are answered with this status (no body) instead of their handler's answer;
  // 0 lets the handler answer again.
  void FailWith(uint16_t cmd, uint16_t status);
  // Closes every open connection, as a server that went away.
  void DropConnections();
  // A request of the server to every connection of user; the sequence number, or 0 when the user
  // has no connection here. The body is written as given, so it may be anything.
  uint32_t Push(uint64_t user_id, uint16_t cmd, const std::string& body, uint8_t mode = kModeRequest);

  // Every frame received, also one whose handler is still running.
  std::vector<ReceivedFrame> frames();
  // Waits until count received frames match, each handled by then: its answer written and what
  // it changes on the server (directory, session) done.
  bool WaitFor(const std::function<bool(const ReceivedFrame&)>& match, size_t count = 1,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
  size_t open_connections();
  // Waits until exactly count connections are open.
  bool WaitForOpenConnections(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
  size_t connections_accepted();
  // Streams the strict reader refused, one text per dropped connection.
  std::vector<std::string> codec_errors();

 protected:
  // Runs command on the server's thread and waits for it (at once when not started, or when
  // called on that thread).
  void RunOnServer(const std::function<void()>& command);
  // Server thread: a connection is gone (its session still filled in). Also called for every
  // connection the server closes as it stops, after its thread is gone; stopping() tells.
  virtual void OnSessionClosed(const Session& /*session*/) {}
  bool stopping() const { return stopping_; }
  // Server thread: whether user has a connection here that is signed in.
  bool HasConnection(uint64_t user_id) const;
  // Server thread: what Push does.
  uint32_t PushOnServer(uint64_t user_id, uint16_t cmd, const std::string& body, uint8_t mode);

 private:
  friend class Exchange;

  struct Connection {
    int fd;
    Session session;
    WireFrameReader reader;
  };

  void Loop();
  void AcceptOne();
  void ReadFrom(int fd);
  void Dispatch(Connection& connection, const WireFrame& frame);
  // A request's answer: the forced failure when not 0, else its command's handler.
  void Handle(Connection& connection, const WireFrame& frame, uint16_t failure);
  // Server thread.
  void Write(int session_id, const WireFrame& frame);
  Connection* FindConnection(int fd);
  void DropConnection(int fd);

  const std::string name_;
  UserDirectory& directory_;
  CommandTable commands_;
  int port_ = 0;
  int listen_fd_ = -1;
  CommandQueue commands_queued_;
  std::thread thread_;
  // The loop's thread, as it knows itself: a command it runs for a login (a kick) reads this, not
  // thread_, which the starting thread may still be writing.
  std::atomic<std::thread::id> loop_thread_{};
  std::atomic<bool> started_{false};

  // Server thread only.
  std::vector<Connection> connections_;
  int next_session_id_ = 1;
  uint32_t next_push_cseq_ = 1;
  bool stopping_ = false;

  std::mutex lock_;
  std::condition_variable changed_;
  std::set<uint16_t> swallowed_;
  std::map<uint16_t, uint16_t> failing_;
  std::vector<ReceivedFrame> frames_;
  size_t handled_ = 0;  // frames_ before this index are handled
  std::vector<std::string> codec_errors_;
  size_t accepted_ = 0;
  size_t open_ = 0;
};

}  // namespace devserver
