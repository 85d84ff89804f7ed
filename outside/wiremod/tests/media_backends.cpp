/*
 * Plays the other users of a test in two ways. HubBackend passes calls to a hub installed in this
 * process, while RelayBackend starts a relay and gives a user a client connection of his own at
 * first use. On the relay side the callbacks fill an Inbox under its lock and wake its waiters.
 * WaitForUploads and SawGroupAction there read what an extra user, the observer, receives from the
 * process client's stream and rooms, so the observer is subscribed in the constructor, before a
 * test can upload.
 */
#include "media_backends.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "client.h"

namespace wiremod_test {

namespace {

using wiremod::HubClientView;
using wiremod::HubUpload;

bool Contains(const std::vector<std::pair<int, int>>& actions, std::pair<int, int> action) {
  return std::find(actions.begin(), actions.end(), action) != actions.end();
}

class HubBackend final : public MediaBackend {
 public:
  HubBackend() : hub_(wiremod::Hub::Install()) {}
  ~HubBackend() override { wiremod::Hub::Uninstall(); }

  int port() const override { return 1; }
  void Publish(int user, const std::string& config) override { hub_->Publish(user, config); }
  void Unpublish(int user) override { hub_->Unpublish(user); }
  void JoinRoom(int user, int room) override { hub_->JoinRoom(user, room); }
  void Send(int user, int channel, const std::string& packet) override { hub_->Send(user, channel, packet); }
  void Talk(int user, int type, const std::string& data) override { hub_->Talk(user, type, data); }
  void WatchVideo(int) override { hub_->WatchClientVideo(); }
  void Settle(int) override {}  // the hub queues on the caller's thread
  // The result of the wait is dropped, so after a time-out the caller gets a list shorter than
  // count and has to check the size itself.
  std::vector<HubUpload> WaitForUploads(size_t count) override {
    hub_->WaitFor([&](const HubClientView& view) { return view.uploads.size() >= count; });
    return hub_->ClientView().uploads;
  }
  bool SawGroupAction(int action, int user) override {
    return hub_->WaitFor([&](const HubClientView& view) { return Contains(view.group_actions, {action, user}); });
  }
  void BreakConnection(int) override { hub_->BreakConnection(); }
  void RefuseRoom(int room) override { hub_->RefuseRoom(room); }
  // Call this before Send, since it also switches the fault on. The expected bytes are the
  // complement of the sent ones: 'k' (0x6B) becomes 0x94.
  std::string Mangle(const std::string& sent) override {
    hub_->SetCorrupt(true);
    std::string flipped = sent;
    for (char& c : flipped) c = static_cast<char>(~c);
    return flipped;
  }

 private:
  std::shared_ptr<wiremod::Hub> hub_;
};

// What one relay user receives.
struct Inbox {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<HubUpload> data;
  std::vector<std::pair<int, int>> actions;

  // The predicate runs with the lock held, so it reads data and actions directly and must not lock
  // again. It is tested before the first sleep, so an earlier arrival counts; false means ten
  // seconds passed without it.
  template <typename Seen>
  bool WaitFor(Seen seen) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(10), seen);
  }
};

int RecordData(void* context, int type, const void* packet, int length) {
  auto* inbox = static_cast<Inbox*>(context);
  std::lock_guard<std::mutex> hold(inbox->lock);
  // The packet type is stored as the channel, which lets relay and hub uploads be compared alike.
  // Copying by length keeps zero bytes.
  inbox->data.push_back({type, std::string(static_cast<const char*>(packet), static_cast<size_t>(length))});
  inbox->changed.notify_all();
  return 0;
}

int RecordGroup(void* context, int type, int user, const void*, int) {
  auto* inbox = static_cast<Inbox*>(context);
  std::lock_guard<std::mutex> hold(inbox->lock);
  // Type 0 is group audio, not an action, and is left out.
  if (type != 0) inbox->actions.emplace_back(type, user);
  inbox->changed.notify_all();
  return 0;
}

class RelayBackend final : public MediaBackend {
 public:
  explicit RelayBackend(int self) : self_(self) {
    relay_.Start();
    // An observer of the process client's own stream.
    wiremod::Client& observer = User(kObserver);
    observer.OpenStream(self, &observed_);
    observer.OpenPart(self, true);
    observer.OpenPart(self, false);
    observer.SetGroupCallback(RecordGroup, &observed_);
  }

  int port() const override { return relay_.port(); }
  devserver::MediaRelay& relay() { return relay_; }

  void Publish(int user, const std::string& config) override {
    User(user).RegisterConfig(VYWIRE_CONFIG_HOST, config.data(), static_cast<int>(config.size()));
    User(user).Start();
  }
  void Unpublish(int user) override { User(user).Stop(); }
  void JoinRoom(int user, int room) override {
    User(user).OpenRoom(room, 0);
    User(kObserver).OpenRoom(room, 0);
  }
  void Send(int user, int channel, const std::string& packet) override {
    User(user).Upload(channel, packet.data(), static_cast<int>(packet.size()));
  }
  // A talk action carries no data. Audio has no call of its own: it is an upload on channel 0 by a
  // user started with a group chat configuration, which is registered once, at his first audio.
  void Talk(int user, int type, const std::string& data) override {
    if (type != 0) {
      User(user).GroupAction(type, user);
      return;
    }
    if (!group_talkers_.count(user)) {
      group_talkers_[user] = true;
      User(user).RegisterConfig(VYWIRE_CONFIG_GROUP_CHAT, "g", 1);
      User(user).Start();
    }
    Send(user, 0, data);
  }
  void WatchVideo(int user) override {
    // A separate inbox keeps these packets out of the count WaitForUploads makes.
    User(user).OpenStream(self_, &watcher_);
    User(user).OpenPart(self_, false);
  }
  void Settle(int user) override { User(user).CloseRoom(0); }
  std::vector<HubUpload> WaitForUploads(size_t count) override {
    observed_.WaitFor([&] { return observed_.data.size() >= count; });
    std::lock_guard<std::mutex> hold(observed_.lock);
    return observed_.data;
  }
  bool SawGroupAction(int action, int user) override {
    return observed_.WaitFor([&] { return Contains(observed_.actions, {action, user}); });
  }
  void BreakConnection(int self) override { relay_.KillSession(static_cast<uint32_t>(self)); }
  void RefuseRoom(int room) override { relay_.RefuseRoom(static_cast<uint32_t>(room)); }
  std::string Mangle(const std::string& sent) override {
    // The relay sends the first half, rounded down: 30 bytes arrive as 15.
    relay_.SetTruncate(true);
    return sent.substr(0, sent.size() / 2);
  }

 private:
  // Must differ from the users in the tests, or they would share one client in users_.
  static constexpr int kObserver = 9999;

  wiremod::Client& User(int user) {
    auto& client = users_[user];
    if (!client) {
      client = std::make_unique<wiremod::Client>(wiremod::Callbacks{RecordData, nullptr, nullptr, nullptr});
      client->Connect("127.0.0.1", relay_.port(), user);
    }
    return *client;
  }

  const int self_;
  devserver::MediaRelay relay_;
  Inbox observed_;
  Inbox watcher_;
  std::map<int, bool> group_talkers_;
  // Declared last, so the clients are destroyed before the inboxes their callbacks write to and
  // before the relay.
  std::map<int, std::unique_ptr<wiremod::Client>> users_;
};

}  // namespace

std::unique_ptr<MediaBackend> MakeHubBackend(int) { return std::make_unique<HubBackend>(); }

std::unique_ptr<MediaBackend> MakeRelayBackend(int self, devserver::MediaRelay** relay) {
  auto backend = std::make_unique<RelayBackend>(self);
  if (relay) *relay = &backend->relay();
  return backend;
}

}  // namespace wiremod_test
