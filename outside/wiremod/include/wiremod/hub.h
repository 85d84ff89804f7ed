// The in-process hub: a stand-in media relay inside the test's own process. Once installed,
// every Vywire_connect of the process reaches the hub instead of a TCP relay. Tests add
// virtual users that publish streams and talk in rooms, read what the client uploaded, and
// switch on faults: lost or delayed packets, corrupted packets, a broken connection.
//
// Threads: every function may be called from any thread. The hub delivers to the client on
// its own delivery thread, which is the client's receive thread for the hub connection.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wiremod {

class HubCore;
class Link;
class LinkSink;

struct HubUpload {
  int channel = 0;
  std::string data;
};

// What the connected client has told the hub.
struct HubClientView {
  bool connected = false;
  int user_id = 0;
  std::vector<int> rooms;
  int config_kind = -1;  // -1 while none is registered
  std::string config;
  bool started = false;
  std::vector<HubUpload> uploads;
  std::vector<std::pair<int, int>> group_actions;  // (action, user id)
};

class Hub {
 public:
  // Makes a new hub the place of the process's later connections until it is uninstalled or
  // its last holder lets it go. A hub that goes away stops delivering: its connections then
  // only fail.
  static std::shared_ptr<Hub> Install();
  static void Uninstall();
  ~Hub();
  Hub(const Hub&) = delete;
  Hub& operator=(const Hub&) = delete;

  // Virtual users. Publish registers a host's stream configuration (until Unpublish); Send
  // delivers one packet on an upload channel to the client when it opened that part of the
  // user's stream; Talk delivers group data (type 0 audio, 1 to 3 talk actions) to the client
  // when it shares a room with the user and has a group receiver.
  void Publish(int user_id, const std::string& config);
  void Unpublish(int user_id);
  void JoinRoom(int user_id, int room_id);
  void Send(int user_id, int channel, const std::string& packet);
  void Talk(int user_id, int type, const std::string& data);
  // A virtual user begins watching the client's video: as the relay does, the hub asks the
  // client for a key frame when its host stream is started.
  void WatchClientVideo();

  // Faults: every n-th data packet in 100 lost (0 to 100); every packet held back by delay;
  // packets with their bytes flipped; rooms refused; the client's connection broken now.
  void SetDropPercent(int percent);
  void SetDelay(std::chrono::milliseconds delay);
  void SetCorrupt(bool corrupt);
  void RefuseRoom(int room_id);
  void BreakConnection();

  HubClientView ClientView();
  // Waits until seen(view) holds or the time-out passes; the last answer of seen.
  bool WaitFor(const std::function<bool(const HubClientView&)>& seen,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  Hub();
  std::shared_ptr<Link> Attach(LinkSink* sink);
  friend std::shared_ptr<Link> AttachToInstalledHub(LinkSink* sink);

  std::shared_ptr<HubCore> core_;
};

}  // namespace wiremod
