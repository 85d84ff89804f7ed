/*
 * Plays the relay inside the process. Frames the client sends come in through HubLink, are cut and
 * handled at once under the hub's lock, and change the view and the stream table. Answers, peer
 * packets and connection breaks go into an outbox sorted by due time, and one thread hands them to
 * the sink with the lock released. Only one session is current: Attach raises the session number,
 * so links and queued frames that carry an older number are ignored. One condition variable serves
 * the delivery thread, senders held back by a full outbox, Detach and WaitFor, so state changes
 * wake them all and each checks its own condition.
 */
#include "wiremod/hub.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "hub_link.h"
#include "wire_protocol.h"
#include "wiremod/vywire.h"

namespace wiremod {

using Clock = std::chrono::steady_clock;

// The hub's state and its delivery thread. Requests of the client are answered on the
// caller's thread; everything for the client is queued and handed over by the delivery thread.
class HubCore {
 public:
  HubCore() : delivery_([this] { DeliverLoop(); }) {}
  ~HubCore() { Stop(); }

  // A second call returns at once. ~Hub stops the core first, so when a remaining HubLink later
  // drops the last reference, ~HubCore has no thread left to join. Must not be called on the
  // delivery thread, which cannot join itself.
  void Stop() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stopping_) return;
      stopping_ = true;
      sink_ = nullptr;
      changed_.notify_all();
    }
    // Joined with the lock released, because the loop has to take it again to see stopping_ and
    // end.
    delivery_.join();
  }

  // Returns the new session number, or 0 once the hub is stopping; real sessions start at 1, so 0
  // is free to mean failure. The new client starts with no rooms, streams or configuration of the
  // one before.
  uint64_t Attach(LinkSink* sink) {
    std::lock_guard<std::mutex> hold(lock_);
    if (stopping_) return 0;
    ForgetClient();
    sink_ = sink;
    return ++session_;
  }

  // A link whose session has been replaced changes nothing here, so a late Shutdown cannot cut off
  // the newer client.
  void Detach(uint64_t session) {
    std::unique_lock<std::mutex> hold(lock_);
    if (session != session_ || !sink_) return;
    sink_ = nullptr;
    ForgetClient();
    changed_.notify_all();
    // Waits for the callback in progress to return. On the delivery thread that callback is the
    // caller itself, so waiting would never end.
    if (!OnDeliveryThread()) changed_.wait(hold, [&] { return !delivering_; });
  }

  bool OnDeliveryThread() const { return std::this_thread::get_id() == delivery_id_.load(); }

  // Expects whole frames in one call: the cutter lives only for this call, so an incomplete tail
  // is lost with it. Handling happens under the lock, so requests of several threads are taken one
  // after another.
  bool FromClient(uint64_t session, const std::string& encoded) {
    std::lock_guard<std::mutex> hold(lock_);
    if (session != session_ || !sink_) return false;
    std::vector<Frame> frames;
    FrameCutter cutter;
    if (!cutter.Feed(encoded.data(), encoded.size(), &frames)) return false;
    for (const Frame& frame : frames) Handle(frame);
    // Uploads queue no answer, so this is what makes WaitFor look at the view again after one.
    changed_.notify_all();
    return true;
  }

  void Publish(int user, const std::string& config) {
    std::lock_guard<std::mutex> hold(lock_);
    published_[user] = config;
  }

  void Unpublish(int user) {
    std::lock_guard<std::mutex> hold(lock_);
    published_.erase(user);
  }

  void JoinRoom(int user, int room) {
    std::lock_guard<std::mutex> hold(lock_);
    peer_rooms_[user].insert(room);
  }

  void Send(int user, int channel, const std::string& packet) {
    std::unique_lock<std::mutex> hold(lock_);
    // Like a socket's buffer: a sender far ahead of the client waits.
    if (!OnDeliveryThread()) {
      changed_.wait(hold, [&] { return outbox_.size() < kOutboxLimit || stopping_; });
    }
    // Looked up after the wait, since the client may have closed the stream or gone away
    // meanwhile.
    auto stream = streams_.find(user);
    if (!sink_ || stream == streams_.end()) return;
    // Channel 0 is audio and every other number counts as video. A stream that is open with this
    // part off gets nothing.
    if (!(channel == 0 ? stream->second.audio : stream->second.video)) return;
    // Spreads the losses evenly instead of drawing at random. At 25 percent the counter values 0,
    // 1, 2, 3, 4 give 0, 25, 50, 75, 0, so packets 0 and 4 are dropped, one in four. At 0 nothing
    // is below the limit and at 100 everything is. Packets turned away above do not advance the
    // counter.
    if ((data_counter_++ * drop_percent_) % 100 < static_cast<uint64_t>(drop_percent_)) return;
    std::string body = packet;
    // Inverts only the packet's bytes; the user and channel fields are written intact, so the
    // frame still reaches the right stream.
    if (corrupt_) {
      for (char& c : body) c = static_cast<char>(~c);
    }
    PayloadWriter data;
    data.U32(static_cast<uint32_t>(user)).U8(static_cast<uint8_t>(channel)).Bytes(body.data(), body.size());
    Queue(Clock::now() + delay_, data.Frame(static_cast<uint8_t>(Delivery::kData)));
  }

  // Delivered only when the user and the client are in a common room. A user who never joined one
  // gets an empty set here and so shares none. Unlike Send it does not wait for room in the
  // outbox.
  void Talk(int user, int type, const std::string& data) {
    std::lock_guard<std::mutex> hold(lock_);
    const std::set<int>& rooms = peer_rooms_[user];
    const bool shared =
        std::any_of(view_.rooms.begin(), view_.rooms.end(), [&](int room) { return rooms.count(room) > 0; });
    if (!sink_ || !shared) return;
    PayloadWriter group;
    group.U8(static_cast<uint8_t>(type)).U32(static_cast<uint32_t>(user)).Bytes(data.data(), data.size());
    Queue(Clock::now() + delay_, group.Frame(static_cast<uint8_t>(Delivery::kGroupData)));
  }

  // Does nothing unless the client has started with a host configuration, and is queued without
  // the delay set for packets.
  void WatchClientVideo() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!sink_ || !view_.started || view_.config_kind != VYWIRE_CONFIG_HOST) return;
    Queue(Clock::now(), PayloadWriter().Frame(static_cast<uint8_t>(Delivery::kKeyFrameWanted)));
  }

  void SetDropPercent(int percent) {
    std::lock_guard<std::mutex> hold(lock_);
    drop_percent_ = std::clamp(percent, 0, 100);
  }

  void SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> hold(lock_);
    delay_ = delay;
  }

  void SetCorrupt(bool corrupt) {
    std::lock_guard<std::mutex> hold(lock_);
    corrupt_ = corrupt;
  }

  void RefuseRoom(int room) {
    std::lock_guard<std::mutex> hold(lock_);
    refused_rooms_.insert(room);
  }

  // The break is queued like a frame, so whatever is due earlier still arrives first. Frames held
  // back by a delay come after it and are discarded, as there is no sink by then.
  void BreakConnection() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!sink_) return;
    outbox_.emplace(Clock::now(), Outgoing{session_, true, {}});
    changed_.notify_all();
  }

  HubClientView View() {
    std::lock_guard<std::mutex> hold(lock_);
    return view_;
  }

  // The predicate runs with the lock held, so it must judge by the view it is given; calling the
  // hub from it would deadlock. At the timeout the result is the predicate's last answer.
  bool WaitFor(const std::function<bool(const HubClientView&)>& seen, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, timeout, [&] { return seen(view_); });
  }

 private:
  struct Parts {
    bool audio = false;
    bool video = false;
  };
  // Stamped with the session it was queued for, so that nothing meant for an old connection
  // reaches a new one.
  struct Outgoing {
    uint64_t session = 0;
    bool lost = false;  // the connection breaks here
    std::string frame;
  };

  // The relay forgets a client's rooms, streams and configuration with its connection.
  void ForgetClient() {
    // Uploads and group actions are carried over into the fresh view, so they add up across
    // connections. The caller holds the lock.
    const std::vector<HubUpload> uploads = view_.uploads;
    const auto actions = view_.group_actions;
    view_ = HubClientView{};
    view_.uploads = uploads;
    view_.group_actions = actions;
    streams_.clear();
  }

  // The caller holds the lock. Entries with the same due time keep their queueing order, but a
  // shorter delay lets later packets overtake: one queued with 100 ms is passed by one queued just
  // after the delay is set to 0.
  void Queue(Clock::time_point due, std::string frame) {
    outbox_.emplace(due, Outgoing{session_, false, std::move(frame)});
    changed_.notify_all();
  }

  void Answer(uint32_t serial, int32_t status, const std::string& body = {}) {
    PayloadWriter answer;
    answer.U32(serial).U32(static_cast<uint32_t>(status)).Bytes(body.data(), body.size());
    Queue(Clock::now(), answer.Frame(static_cast<uint8_t>(Delivery::kAnswer)));
  }

  // Applies one request to the view and queues its answer. The caller holds the lock.
  void Handle(const Frame& frame) {
    PayloadReader fields(frame.payload);
    const auto type = static_cast<Request>(frame.type);
    // Must come before the serial is read: an upload has none, and its channel and first packet
    // bytes would be taken for one.
    if (type == Request::kUpload) {
      const int channel = fields.U8();
      if (fields.ok()) view_.uploads.push_back(HubUpload{channel, fields.Rest()});
      return;
    }
    const uint32_t serial = fields.U32();
    int32_t status = 0;
    std::string body;
    switch (type) {
      case Request::kHello:
        view_.user_id = static_cast<int>(fields.U32());
        view_.connected = fields.ok();
        break;
      case Request::kOpenRoom: {
        const int room = static_cast<int>(fields.U32());
        // A refused room is answered with -1 and stays out of the view; opening a room twice
        // succeeds and lists it once.
        if (refused_rooms_.count(room)) {
          status = -1;
        } else if (std::find(view_.rooms.begin(), view_.rooms.end(), room) == view_.rooms.end()) {
          view_.rooms.push_back(room);
        }
        break;
      }
      case Request::kCloseRoom: {
        const int room = static_cast<int>(fields.U32());
        view_.rooms.erase(std::remove(view_.rooms.begin(), view_.rooms.end(), room), view_.rooms.end());
        break;
      }
      case Request::kRegisterConfig:
        view_.config_kind = fields.U8();
        view_.config = fields.Rest();
        break;
      case Request::kStart:
        // Needs a registered configuration. Since kStop sets the kind back to -1, a further start
        // is refused until kRegisterConfig comes again.
        view_.started = view_.config_kind >= 0;
        status = view_.started ? 0 : -1;
        break;
      case Request::kStop:
        view_.started = false;
        view_.config_kind = -1;
        view_.config.clear();
        break;
      case Request::kGetConfig: {
        auto config = published_.find(static_cast<int>(fields.U32()));
        if (config == published_.end()) {
          status = -1;
        } else {
          body = config->second;
        }
        break;
      }
      // Naming the entry creates it with both parts off; a stream that is already open keeps its
      // parts.
      case Request::kOpenStream: streams_[static_cast<int>(fields.U32())]; break;
      case Request::kCloseStream: streams_.erase(static_cast<int>(fields.U32())); break;
      case Request::kOpenAudio:
      case Request::kOpenVideo:
      case Request::kCloseAudio:
      case Request::kCloseVideo: {
        Parts& parts = streams_[static_cast<int>(fields.U32())];
        const bool open = type == Request::kOpenAudio || type == Request::kOpenVideo;
        (type == Request::kOpenAudio || type == Request::kCloseAudio ? parts.audio : parts.video) = open;
        break;
      }
      case Request::kGroupAction: {
        // The cast back to a signed number restores negative actions: 0xFFFFFFFF on the wire is
        // -1.
        const int action = static_cast<int>(fields.U32());
        const int user = static_cast<int>(fields.U32());
        view_.group_actions.emplace_back(action, user);
        break;
      }
      default: status = -1;
    }
    // Fields missing from a short request were read as 0, so the status chosen above does not
    // count and the answer is -1.
    Answer(serial, fields.ok() ? status : -1, body);
  }

  // Takes the earliest entry, sleeps until it is due and delivers it unlocked. After each wait it
  // starts over, because a new entry may be due sooner or the hub may be stopping.
  void DeliverLoop() {
    delivery_id_ = std::this_thread::get_id();
    std::unique_lock<std::mutex> hold(lock_);
    while (!stopping_) {
      if (outbox_.empty()) {
        changed_.wait(hold);
        continue;
      }
      auto next = outbox_.begin();
      if (next->first > Clock::now()) {
        changed_.wait_until(hold, next->first);
        continue;
      }
      // Moved out and erased before the lock is released, since other threads change the outbox
      // during the callback.
      Outgoing out = std::move(next->second);
      outbox_.erase(next);
      LinkSink* sink = sink_;
      if (!sink || out.session != session_) continue;
      if (out.lost) {
        // Cleared before the callback runs: requests made from OnLinkLost then fail, and a session
        // attached from inside it is not wiped afterwards.
        sink_ = nullptr;
        ForgetClient();
      }
      delivering_ = true;
      // The callback may send requests, which take this lock on the same thread.
      hold.unlock();
      if (out.lost) {
        sink->OnLinkLost();
      } else {
        std::vector<Frame> frames;
        FrameCutter cutter;
        cutter.Feed(out.frame.data(), out.frame.size(), &frames);
        for (const Frame& frame : frames) sink->OnFrame(frame);
      }
      hold.lock();
      delivering_ = false;
      // Wakes Detach, which waits for delivering_ to fall, and senders waiting for room in the
      // outbox.
      changed_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  bool stopping_ = false;
  LinkSink* sink_ = nullptr;
  uint64_t session_ = 0;
  bool delivering_ = false;
  HubClientView view_;
  std::map<int, Parts> streams_;
  std::map<int, std::string> published_;
  std::map<int, std::set<int>> peer_rooms_;
  std::set<int> refused_rooms_;
  static constexpr size_t kOutboxLimit = 1024;
  std::multimap<Clock::time_point, Outgoing> outbox_;  // by due time, then in order of queueing
  int drop_percent_ = 0;
  uint64_t data_counter_ = 0;
  std::chrono::milliseconds delay_{0};
  bool corrupt_ = false;
  // Atomic because it is read without the lock. Until the thread has stored its id, the default
  // value matches no running thread.
  std::atomic<std::thread::id> delivery_id_{};
  // Declared last so that every other member exists before the thread starts using them.
  std::thread delivery_;
};

namespace {

// Shares the core, so it may outlive the Hub; once the core has stopped, Send finds no sink and
// returns false. Destroying the link does not detach it, only Shutdown does.
class HubLink final : public Link {
 public:
  HubLink(std::shared_ptr<HubCore> core, uint64_t session) : core_(std::move(core)), session_(session) {}
  bool Send(const std::string& frame) override { return core_->FromClient(session_, frame); }
  void Shutdown() override { core_->Detach(session_); }
  bool OnReceiveThread() const override { return core_->OnDeliveryThread(); }

 private:
  const std::shared_ptr<HubCore> core_;
  const uint64_t session_;
};

std::mutex installed_lock;
// Weak, so installing does not keep a hub alive: when its owners let go, new connections find
// none.
std::weak_ptr<Hub> installed;

}  // namespace

std::shared_ptr<Link> AttachToInstalledHub(LinkSink* sink) {
  std::shared_ptr<Hub> hub;
  {
    std::lock_guard<std::mutex> hold(installed_lock);
    hub = installed.lock();
  }
  return hub ? hub->Attach(sink) : nullptr;
}

Hub::Hub() : core_(std::make_shared<HubCore>()) {}
Hub::~Hub() { core_->Stop(); }

// The caller must keep the returned pointer, as nothing else owns the hub. A hub installed earlier
// is replaced for new connections but not stopped.
std::shared_ptr<Hub> Hub::Install() {
  std::shared_ptr<Hub> hub(new Hub());
  std::lock_guard<std::mutex> hold(installed_lock);
  installed = hub;
  return hub;
}

// Only new connections are affected; sessions already attached go on.
void Hub::Uninstall() {
  std::lock_guard<std::mutex> hold(installed_lock);
  installed.reset();
}

std::shared_ptr<Link> Hub::Attach(LinkSink* sink) {
  const uint64_t session = core_->Attach(sink);
  return session ? std::make_shared<HubLink>(core_, session) : nullptr;
}

void Hub::Publish(int user_id, const std::string& config) { core_->Publish(user_id, config); }
void Hub::Unpublish(int user_id) { core_->Unpublish(user_id); }
void Hub::JoinRoom(int user_id, int room_id) { core_->JoinRoom(user_id, room_id); }
void Hub::Send(int user_id, int channel, const std::string& packet) { core_->Send(user_id, channel, packet); }
void Hub::Talk(int user_id, int type, const std::string& data) { core_->Talk(user_id, type, data); }
void Hub::WatchClientVideo() { core_->WatchClientVideo(); }
void Hub::SetDropPercent(int percent) { core_->SetDropPercent(percent); }
void Hub::SetDelay(std::chrono::milliseconds delay) { core_->SetDelay(delay); }
void Hub::SetCorrupt(bool corrupt) { core_->SetCorrupt(corrupt); }
void Hub::RefuseRoom(int room_id) { core_->RefuseRoom(room_id); }
void Hub::BreakConnection() { core_->BreakConnection(); }
HubClientView Hub::ClientView() { return core_->View(); }
bool Hub::WaitFor(const std::function<bool(const HubClientView&)>& seen, std::chrono::milliseconds timeout) {
  return core_->WaitFor(seen, timeout);
}

}  // namespace wiremod
