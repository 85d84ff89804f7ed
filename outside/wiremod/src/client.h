// The media network client behind the Vywire_* functions: one connection (TCP to the relay or
// a session of the in-process hub), the streams opened on it and the callbacks of the engine.
//
// Threads: every public function may be called from any thread. Callbacks run on the link's
// receive thread, never under the client's lock. Closing a stream or unregistering the group
// receiver waits for a callback of it that is running, except on the receive thread itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "link.h"
#include "wiremod/vywire.h"

namespace wiremod {

struct Callbacks {
  Vywire_DataCallback data = nullptr;
  Vywire_LogCallback log = nullptr;
  Vywire_EventCallback event = nullptr;
  void* context = nullptr;
};

class Client final : public LinkSink {
 public:
  explicit Client(const Callbacks& callbacks);
  ~Client() override;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  int Connect(const std::string& ip, int port, int user_id);
  int Reconnect();
  int Close();
  bool IsConnected();

  int OpenRoom(int room_id, int flag);
  int CloseRoom(int room_id);
  int GroupAction(int action, int user_id);
  int SetGroupCallback(Vywire_GroupCallback receive, void* context);
  int SetKeyFrameCallback(Vywire_KeyFrameCallback wanted, void* context);

  int GetConfig(int user_id, char* buffer);
  int OpenStream(int user_id, void* context);
  int OpenPart(int user_id, bool audio);
  int ClosePart(int user_id, bool audio);
  int CloseStream(int user_id);

  int RegisterConfig(int kind, const char* config, int length);
  int Start();
  int Stop();
  int Upload(int channel, const char* data, int length);

 private:
  struct Stream {
    void* context = nullptr;
    bool audio = false;
    bool video = false;
  };
  struct Answer {
    bool arrived = false;
    int32_t status = -1;
    std::string body;
  };

  void OnFrame(const Frame& frame) override;
  void OnLinkLost() override;

  // Sends a request and waits for its answer; on the receive thread only sends and takes the
  // answer as success. False when there is no connection or no answer in time.
  bool Ask(Request type, const PayloadWriter& fields, Answer* answer);
  int AskStatus(Request type, const PayloadWriter& fields);
  std::shared_ptr<Link> CurrentLink();
  void DropLink();
  void Deliver(const Frame& frame);
  void DeliverGroup(const Frame& frame);
  void TellKeyFrameWanted();
  void Log(int kind, const char* format, ...) __attribute__((format(printf, 3, 4)));

  const Callbacks callbacks_;

  std::mutex lock_;
  std::condition_variable changed_;
  std::shared_ptr<Link> link_;  // guarded by lock_
  bool connected_ = false;
  std::string ip_;
  int port_ = 0;
  int user_id_ = 0;
  uint32_t next_serial_ = 1;
  std::map<uint32_t, Answer*> waiting_;
  std::map<int, Stream> streams_;
  std::set<int> rooms_;
  Vywire_GroupCallback group_receive_ = nullptr;
  void* group_context_ = nullptr;
  Vywire_KeyFrameCallback key_frame_wanted_ = nullptr;
  void* key_frame_context_ = nullptr;
  // What the receive thread is calling right now, for the waits of CloseStream,
  // SetGroupCallback(NULL) and SetKeyFrameCallback(NULL).
  bool delivering_data_ = false;
  int delivering_user_ = 0;
  bool delivering_group_ = false;
  bool telling_key_frame_ = false;
  // The receive thread telling of a broken connection, outside the lock (none when idle).
  std::thread::id reporting_loss_;
};

}  // namespace wiremod
