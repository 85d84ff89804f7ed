// A signalling server on 127.0.0.1 for tests: it records every frame it receives and can
// answer, delay, swallow, push, send garbage, split its writes byte by byte, close, reset,
// refuse new connections and accept again.
//
// Threads: the peer's own thread accepts, reads, answers and writes; every public member
// may be called from any other thread (commands run on the peer's thread and are waited for).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "peer/command_queue.h"
#include "peer/wire_frame.h"

namespace devserver {

class LoopbackPeer {
 public:
  enum class Reply { kAnswer, kSwallow, kDelay };

  struct Received {
    int connection;  // 1 for the first connection accepted, 2 for the next, ...
    WireFrame frame;
  };

  LoopbackPeer();
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1_<port>", the client's address form.
  std::string address() const;

  // How requests (mode 1) of a command are treated; the default is an immediate answer
  // (mode 2, the request's cmd and cseq, status 200, empty body).
  void SetReply(uint16_t cmd, Reply reply, std::chrono::milliseconds delay = {}, std::string body = {},
                uint16_t status = 200);
  // Every later write leaves one byte at a time, a millisecond apart.
  void SetSplitWrites(bool split);
  // Stops or resumes reading from the connections.
  void PauseReading(bool paused);

  // Waits until at least count frames (connections) have come in.
  bool WaitForFrames(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool WaitForConnections(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
  std::vector<Received> frames();
  size_t connections_accepted();
  size_t open_connections();
  // Streams the peer found broken (one text per broken connection).
  std::vector<std::string> codec_errors();

  // Writes to the newest open connection.
  void Send(const WireFrame& frame);
  void Answer(const WireFrame& request, std::string body = {}, uint16_t status = 200);
  void SendRaw(const std::string& bytes);
  // Orderly close, or reset (RST), of every open connection.
  void CloseConnections();
  void ResetConnections();
  // Stops listening (connects are refused), and listens again on the same port.
  void Refuse();
  void AcceptAgain();

 private:
  struct Policy {
    Reply reply = Reply::kAnswer;
    std::chrono::milliseconds delay{};
    std::string body;
    uint16_t status = 200;
  };
  struct Connection {
    int fd;
    int id;
    WireFrameReader reader;
  };
  struct Delayed {
    std::chrono::steady_clock::time_point due;
    std::string bytes;
  };

  void Loop();
  void RunOnPeer(std::function<void()> command);
  void Listen();
  void AcceptOne();
  void ReadFrom(Connection& connection);
  void OnFrame(const WireFrame& frame, int connection_id);
  void WriteNewest(const std::string& bytes);
  void WriteAll(int fd, const std::string& bytes);
  void DropConnection(size_t index, bool reset);

  int port_ = 0;
  int listen_fd_ = -1;
  bool listening_ = true;  // peer thread only
  CommandQueue commands_;
  std::thread thread_;
  bool stopping_ = false;  // peer thread only, set by a command

  // Peer thread only.
  std::vector<Connection> connections_;
  std::vector<Delayed> delayed_;
  int next_connection_id_ = 1;

  std::mutex lock_;
  std::condition_variable changed_;
  std::map<uint16_t, Policy> policies_;
  bool split_writes_ = false;
  bool paused_ = false;
  std::vector<Received> frames_;
  std::vector<std::string> codec_errors_;
  size_t accepted_ = 0;
  size_t open_ = 0;
};

}  // namespace devserver
