// The two places the media client connects to in tests, behind one face: the in-process hub,
// and the TCP relay with other users as clients of their own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/media_relay.h"
#include "wiremod/hub.h"

namespace wiremod {
class Client;
}

namespace wiremod_test {

class MediaBackend {
 public:
  virtual ~MediaBackend() = default;
  virtual int port() const = 0;
  // Other users: a host's stream configuration (until Unpublish), packets on an upload channel,
  // rooms, and group chat (type 0 audio, 1 to 3 talk actions).
  virtual void Publish(int user, const std::string& config) = 0;
  virtual void Unpublish(int user) = 0;
  virtual void JoinRoom(int user, int room) = 0;
  virtual void Send(int user, int channel, const std::string& packet) = 0;
  virtual void Talk(int user, int type, const std::string& data) = 0;
  // user opens the video of the process client's stream.
  virtual void WatchVideo(int user) = 0;
  // Returns once what the user sent so far is on its way to the process's client, ahead of
  // anything the relay answers it later.
  virtual void Settle(int user) = 0;
  // What the process's client uploaded (once its stream is started), and its group actions.
  virtual std::vector<wiremod::HubUpload> WaitForUploads(size_t count) = 0;
  // Waits until the process's client announced the group action of user.
  virtual bool SawGroupAction(int action, int user) = 0;
  // Faults.
  virtual void BreakConnection(int self) = 0;
  virtual void RefuseRoom(int room) = 0;
  // Makes later packets malformed; the packet the client then gets for `sent`.
  virtual std::string Mangle(const std::string& sent) = 0;
};

std::unique_ptr<MediaBackend> MakeHubBackend(int self);
std::unique_ptr<MediaBackend> MakeRelayBackend(int self, devserver::MediaRelay** relay);

}  // namespace wiremod_test
