// vy-media-relay's core: a media relay on 127.0.0.1 for the media engine's network client.
// Sessions greet with their user id, join rooms, publish a stream (a host's configuration, or
// a group chat's) and subscribe to other users' audio and video. A host's packets go to the
// subscribers whose matching part is open; a group chat's audio and talk actions go to the
// other members of the sender's rooms. Echo mode also hands a session its own packets. A
// session that opens a host's video makes the relay ask that host for a key frame.
//
// Fault switches for tests: lost packets, delay and jitter, truncated packets, an oversize
// frame, unreadable configurations, a killed session, refused rooms, hidden configurations (a
// host announced late), and silence (sessions stay open and every request goes unanswered).
//
// Threads: the relay's own thread accepts, reads and writes; every public member may be
// called from any other thread (commands run on the relay's thread and are waited for).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media/media_frame.h"
#include "peer/command_queue.h"

namespace devserver {

struct MediaCounters {
  uint64_t packets_in = 0;  // uploads received from the user
  uint64_t bytes_in = 0;
  uint64_t video_packets_in = 0;  // of them, the pictures (key pictures or not)
  uint64_t video_bytes_in = 0;
  uint64_t packets_out = 0;  // data and group data delivered to the user
  uint64_t bytes_out = 0;
  uint64_t dropped = 0;      // deliveries to the user lost to the drop switch
  uint64_t config_asks = 0;  // requests for a stream configuration made by the user
};

class MediaRelay {
 public:
  MediaRelay();
  ~MediaRelay();
  MediaRelay(const MediaRelay&) = delete;
  MediaRelay& operator=(const MediaRelay&) = delete;

  // Listens on 127.0.0.1:port (0 picks one) and starts serving; the port. Throws when it cannot.
  // A stopped relay starts again (its sessions are gone; counters and greetings stay).
  int Start(int port = 0);
  void Stop();
  int port() const { return port_; }

  void SetEcho(bool echo);
  // n in 100 of the packets delivered are lost (counted per relay, evenly spread).
  void SetDropPercent(int percent);
  // Every delivery waits delay plus up to jitter; a session's deliveries keep their order.
  void SetDelay(std::chrono::milliseconds delay, std::chrono::milliseconds jitter = {});
  // Delivered packets lose their second half.
  void SetTruncate(bool truncate);
  // The next delivery to each session is a frame longer than any allowed, after which the
  // session is closed.
  void SetOversize(bool oversize);
  // Configurations are answered as 180 bytes of 0xEE.
  void SetBadConfigs(bool bad);
  // No request is answered or acted on (uploads are still taken); connections stay open.
  void SetSilent(bool silent);
  // The user's stream configuration is answered as none, as for a host not yet announced.
  void HideConfig(uint32_t uid, bool hidden = true);
  void RefuseRoom(uint32_t room, bool refused = true);
  // Closes every session of the user; false when there is none.
  bool KillSession(uint32_t uid);

  MediaCounters Counters(uint32_t uid);
  // The stream configuration the user's host registered (what his viewers are answered while no
  // fault switch changes it); empty while he hosts none.
  std::string HostConfig(uint32_t uid);
  // The rooms the user's sessions are in; how many times the user greeted the relay.
  std::set<uint32_t> Rooms(uint32_t uid);
  uint32_t Hellos(uint32_t uid);
  size_t SessionCount();
  // Waits until the relay serves exactly count sessions; false after the time-out.
  bool WaitForSessionCount(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // How long the relay has had no session (0 while it has one).
  std::chrono::steady_clock::duration IdleFor();

 private:
  struct Session;
  struct Delayed {
    std::chrono::steady_clock::time_point due;
    uint64_t session_id;
    std::string bytes;
  };

  // Runs command where it may touch the relay's state, and waits for it.
  void OnServingThread(const std::function<void()>& command);
  void Serve();
  void Accept();
  void Read(Session& session);
  void Handle(Session& session, const MediaFrame& frame);
  void Upload(Session& from, const MediaFrame& frame);
  void AskForKeyFrame(uint32_t host_uid);
  void Answer(Session& to, uint32_t serial, int32_t status, const std::string& body = {});
  // A data or group delivery, through the fault switches.
  void Deliver(Session& to, uint8_t type, std::string payload);
  void DeliverTo(const std::vector<uint64_t>& targets, uint8_t type, const std::string& payload);
  // Group data or actions to the other members of the sender's rooms, and to the sender in
  // echo mode or when toSender.
  void DeliverToRoom(const Session& from, const std::string& group_payload, bool toSender = false);
  void Write(uint64_t session_id, const std::string& bytes);
  void SendDue();
  void Close(uint64_t session_id);
  bool SharesRoom(const Session& a, const Session& b) const;
  // The user's session that registered a host's configuration; none while he hosts nothing.
  const Session* HostOf(uint32_t uid) const;
  int NextTimeoutMs() const;

  int listen_fd_ = -1;
  int port_ = 0;
  CommandQueue commands_;
  bool stopping_ = false;
  std::thread thread_;

  // Serving thread only.
  std::map<uint64_t, std::unique_ptr<Session>> sessions_;
  uint64_t next_session_id_ = 1;
  std::vector<Delayed> delayed_;
  std::map<uint64_t, std::chrono::steady_clock::time_point> last_due_;
  std::map<uint32_t, MediaCounters> counters_;
  std::map<uint32_t, uint32_t> hellos_;
  std::set<uint32_t> refused_rooms_;
  std::set<uint32_t> hidden_configs_;
  bool echo_ = false;
  int drop_percent_ = 0;
  uint64_t delivery_count_ = 0;
  std::chrono::milliseconds delay_{0};
  std::chrono::milliseconds jitter_{0};
  bool truncate_ = false;
  bool oversize_ = false;
  bool bad_configs_ = false;
  bool silent_ = false;
  std::chrono::steady_clock::time_point idle_since_;
  uint32_t jitter_seed_ = 12345;

  // The number of sessions, for waiting threads.
  std::mutex count_lock_;
  std::condition_variable count_changed_;
  size_t session_count_ = 0;  // guarded by count_lock_
  void PublishSessionCount();
};

}  // namespace devserver
