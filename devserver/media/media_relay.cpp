/*
 * Runs a poll loop on one thread that accepts sessions, cuts their bytes into frames and acts on
 * each frame. Requests change the session's state and are answered by serial; uploads get no
 * answer and are passed on to subscribers or room members. Deliveries pass through the fault
 * switches and are written at once or queued until due. Public methods reach this state by running
 * a command on the serving thread, so the maps need no lock; only the session count has its own.
 * Closing a session destroys it, so code that may write to several sessions holds ids and looks
 * each one up again.
 */
#include "media/media_relay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "peer/loopback_socket.h"

namespace devserver {

using Clock = std::chrono::steady_clock;

namespace {

// The kind byte of a registered configuration that makes its session a host. Uploads under any
// other kind go out as group data.
constexpr uint8_t kHostConfig = 1;
// An upload's first byte: 0 sound, these two pictures (as the media transport numbers them).
constexpr uint8_t kVideoKeyChannel = 1;
constexpr uint8_t kVideoChannel = 2;
// A session that stops reading for this long is closed rather than stalling the relay.
constexpr int kWriteTimeoutSeconds = 2;

}  // namespace

// Sessions are keyed by id rather than by fd, because the system reuses descriptor numbers while
// ids only count up.
struct MediaRelay::Session {
  uint64_t id = 0;
  int fd = -1;
  uint32_t uid = 0;
  bool greeted = false;
  MediaFrameReader reader;
  std::set<uint32_t> rooms;
  // Registered kinds come from one byte, 0 to 255, so -1 cannot be mistaken for one.
  int config_kind = -1;  // none registered
  std::string config;
  bool started = false;
  std::map<uint32_t, std::pair<bool, bool>> subscriptions;  // uid -> (audio, video)
};

MediaRelay::MediaRelay() : idle_since_(Clock::now()) {}

// Destroying a std::thread that is still joinable ends the program, so the thread has to be joined
// first.
MediaRelay::~MediaRelay() { Stop(); }

int MediaRelay::Start(int port) {
  stopping_ = false;
  // The listener is opened before the thread exists, so an exception from it reaches the caller
  // with nothing to join.
  listen_fd_ = OpenLoopbackListener(port);
  port_ = LocalPort(listen_fd_);
  thread_ = std::thread([this] { Serve(); });
  return port_;
}

// The callers' lambdas capture locals by reference and fill in results, which works only because
// this returns after the command has run.
void MediaRelay::OnServingThread(const std::function<void()>& command) {
  if (thread_.joinable()) {
    commands_.RunAndWait(command);
  } else {
    command();  // not serving yet (or any more): nothing else touches the state
  }
}

void MediaRelay::Stop() {
  if (!thread_.joinable()) return;
  // The flag is set by a queued command, which also wakes a poll that may have no time-out. Once
  // the thread is joined, the sessions can be closed from here.
  commands_.RunAndWait([this] { stopping_ = true; });
  thread_.join();
  for (auto& [id, session] : sessions_) ::close(session->fd);
  sessions_.clear();
  ::close(listen_fd_);
}

void MediaRelay::SetEcho(bool echo) {
  OnServingThread([&] { echo_ = echo; });
}
void MediaRelay::SetDropPercent(int percent) {
  // Clamping keeps the drop arithmetic in Deliver within its range: 0 loses nothing and 100 loses
  // everything.
  OnServingThread([&] { drop_percent_ = std::clamp(percent, 0, 100); });
}
void MediaRelay::SetDelay(std::chrono::milliseconds delay, std::chrono::milliseconds jitter) {
  OnServingThread([&] {
    delay_ = delay;
    jitter_ = jitter;
  });
}
void MediaRelay::SetTruncate(bool truncate) {
  OnServingThread([&] { truncate_ = truncate; });
}
void MediaRelay::SetOversize(bool oversize) {
  OnServingThread([&] { oversize_ = oversize; });
}
void MediaRelay::SetSilent(bool silent) {
  OnServingThread([&] { silent_ = silent; });
}

void MediaRelay::HideConfig(uint32_t uid, bool hidden) {
  OnServingThread([&] {
    if (hidden)
      hidden_configs_.insert(uid);
    else
      hidden_configs_.erase(uid);
  });
}

void MediaRelay::SetBadConfigs(bool bad) {
  OnServingThread([&] { bad_configs_ = bad; });
}
void MediaRelay::RefuseRoom(uint32_t room, bool refused) {
  OnServingThread([&] {
    if (refused) {
      refused_rooms_.insert(room);
    } else {
      refused_rooms_.erase(room);
    }
  });
}

bool MediaRelay::KillSession(uint32_t uid) {
  bool found = false;
  OnServingThread([&] {
    // The ids are collected first because Close erases from sessions_, which would invalidate the
    // loop's iterator.
    std::vector<uint64_t> doomed;
    for (auto& [id, session] : sessions_) {
      if (session->greeted && session->uid == uid) doomed.push_back(id);
    }
    for (uint64_t id : doomed) Close(id);
    found = !doomed.empty();
  });
  return found;
}

MediaCounters MediaRelay::Counters(uint32_t uid) {
  MediaCounters counters;
  // Indexing creates a zeroed entry for a user not seen before, so an unknown uid reads as all
  // zeros.
  OnServingThread([&] { counters = counters_[uid]; });
  return counters;
}

std::string MediaRelay::HostConfig(uint32_t uid) {
  std::string config;
  OnServingThread([&] {
    if (const Session* host = HostOf(uid)) config = host->config;
  });
  return config;
}

std::set<uint32_t> MediaRelay::Rooms(uint32_t uid) {
  std::set<uint32_t> rooms;
  OnServingThread([&] {
    for (const auto& [id, session] : sessions_)
      if (session->greeted && session->uid == uid) rooms.insert(session->rooms.begin(), session->rooms.end());
  });
  return rooms;
}

uint32_t MediaRelay::Hellos(uint32_t uid) {
  uint32_t hellos = 0;
  OnServingThread([&] { hellos = hellos_[uid]; });
  return hellos;
}

size_t MediaRelay::SessionCount() {
  size_t count = 0;
  OnServingThread([&] { count = sessions_.size(); });
  return count;
}

// Keeps a copy of the count under its own lock, so that a thread can sleep on it while the serving
// thread goes on working.
void MediaRelay::PublishSessionCount() {
  std::lock_guard<std::mutex> hold(count_lock_);
  session_count_ = sessions_.size();
  count_changed_.notify_all();
}

bool MediaRelay::WaitForSessionCount(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> hold(count_lock_);
  // The count must be equal, not merely reached: waiting for 1 does not end while 2 sessions are
  // open.
  return count_changed_.wait_for(hold, limit, [&] { return session_count_ == count; });
}

Clock::duration MediaRelay::IdleFor() {
  Clock::duration idle{};
  // idle_since_ is first set in the constructor, so a relay that nobody has visited counts as idle
  // from then on.
  OnServingThread([&] { idle = sessions_.empty() ? Clock::now() - idle_since_ : Clock::duration{}; });
  return idle;
}

int MediaRelay::NextTimeoutMs() const {
  // A time-out of -1 lets poll sleep until a descriptor has something; a new command arrives
  // through the wake descriptor.
  if (delayed_.empty()) return -1;
  auto first = std::min_element(delayed_.begin(), delayed_.end(),
                                [](const Delayed& a, const Delayed& b) { return a.due < b.due; });
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(first->due - Clock::now()).count();
  // The cast drops the fraction, so 1 is added to avoid waking early and spinning: 2.4 ms left
  // gives 3. A packet long overdue gives 0.
  return static_cast<int>(std::max<long long>(0, wait + 1));
}

void MediaRelay::Serve() {
  while (!stopping_) {
    // The first two slots are the wake descriptor and the listener, so the session ids[i] sits at
    // fds[i + 2].
    std::vector<pollfd> fds{{commands_.wake_fd(), POLLIN, 0}, {listen_fd_, POLLIN, 0}};
    std::vector<uint64_t> ids;
    for (auto& [id, session] : sessions_) {
      fds.push_back({session->fd, POLLIN, 0});
      ids.push_back(id);
    }
    ::poll(fds.data(), fds.size(), NextTimeoutMs());
    if (fds[0].revents) commands_.RunQueued();
    if (stopping_) break;
    if (fds[1].revents & POLLIN) Accept();
    for (size_t i = 0; i < ids.size(); ++i) {
      // A command or an earlier read in this round may have closed the session, so it is looked up
      // again. One accepted in this round is not in ids and is read in the next.
      auto session = sessions_.find(ids[i]);
      if (session != sessions_.end() && fds[i + 2].revents) Read(*session->second);
    }
    SendDue();
  }
}

void MediaRelay::Accept() {
  const int fd = AcceptClient(listen_fd_);
  if (fd < 0) return;
  timeval timeout{kWriteTimeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  auto session = std::make_unique<Session>();
  session->id = next_session_id_++;
  session->fd = fd;
  sessions_[session->id] = std::move(session);
  PublishSessionCount();
}

void MediaRelay::Read(Session& session) {
  char buffer[64 * 1024];
  const ssize_t got = ::recv(session.fd, buffer, sizeof buffer, 0);
  if (got < 0 && errno == EINTR) return;
  std::vector<MediaFrame> frames;
  // A result of 0 means the peer closed. Testing got first keeps a negative value from being cast
  // to a huge size.
  if (got <= 0 || !session.reader.Append(buffer, static_cast<size_t>(got), &frames)) {
    Close(session.id);
    return;
  }
  // The id is copied because handling a frame may destroy the session that the reference names.
  const uint64_t id = session.id;
  for (const MediaFrame& frame : frames) {
    if (!sessions_.count(id)) return;  // closed by a fault while handling
    Handle(session, frame);
  }
}

void MediaRelay::Handle(Session& session, const MediaFrame& frame) {
  // Uploads carry no serial, so they branch off before it is read, and also before the silence
  // switch, which leaves them working.
  if (frame.type == kMediaUpload) {
    Upload(session, frame);
    return;
  }
  uint32_t serial = 0;
  uint32_t first = 0;
  uint32_t second = 0;
  if (!GetU32(frame.payload, 0, &serial)) {
    Close(session.id);  // a request without its serial cannot be answered
    return;
  }
  // Arguments are optional at this point: one that is missing stays 0, and the cases that need it
  // test has_first or has_second.
  const bool has_first = GetU32(frame.payload, 4, &first);
  const bool has_second = GetU32(frame.payload, 8, &second);
  // Counted ahead of the silence check, so requests that go unanswered still show in the counters.
  if (frame.type == kMediaGetConfig && session.greeted) counters_[session.uid].config_asks++;
  if (silent_) return;
  if (frame.type != kMediaHello && !session.greeted) {
    Answer(session, serial, -1);
    return;
  }
  const uint64_t id = session.id;
  int32_t status = 0;
  std::string body;
  switch (frame.type) {
    case kMediaHello:
      session.uid = first;
      session.greeted = has_first;
      status = has_first ? 0 : -1;
      if (has_first) ++hellos_[first];
      break;
    case kMediaOpenRoom:
      if (!has_first || refused_rooms_.count(first)) {
        status = -1;
      } else {
        session.rooms.insert(first);
      }
      break;
    case kMediaCloseRoom: session.rooms.erase(first); break;
    case kMediaRegisterConfig:
      // The payload is the serial (4 bytes), the kind (1 byte) and then the configuration, so 5
      // bytes is the least and leaves the configuration empty.
      if (frame.payload.size() < 5) {
        status = -1;
        break;
      }
      session.config_kind = static_cast<uint8_t>(frame.payload[4]);
      session.config = frame.payload.substr(5);
      break;
    case kMediaStart:
      // Starting needs a registered configuration, and kMediaStop clears it, so each new start
      // after a stop needs another registration.
      session.started = session.config_kind >= 0;
      status = session.started ? 0 : -1;
      break;
    case kMediaStop:
      session.started = false;
      session.config_kind = -1;
      session.config.clear();
      break;
    case kMediaGetConfig: {
      status = -1;
      // Leaves with status -1 and no body, the same answer as for a user without a host session.
      if (hidden_configs_.count(first)) break;
      if (const Session* host = HostOf(first)) {
        body = bad_configs_ ? std::string(180, '\xEE') : host->config;
        status = 0;
      }
      break;
    }
    // Indexing adds an entry with sound and pictures both closed, or leaves an existing one as it
    // is.
    case kMediaOpenStream: session.subscriptions[first]; break;
    case kMediaCloseStream: session.subscriptions.erase(first); break;
    case kMediaOpenAudio:
    case kMediaCloseAudio: session.subscriptions[first].first = frame.type == kMediaOpenAudio; break;
    case kMediaOpenVideo:
    case kMediaCloseVideo: {
      bool& video = session.subscriptions[first].second;
      // Only the change from closed to open asks for a key frame; opening video that is already
      // open does not.
      const bool began = !video && frame.type == kMediaOpenVideo;
      video = frame.type == kMediaOpenVideo;
      if (began) AskForKeyFrame(first);
      break;
    }
    case kMediaGroupAction: {
      if (!has_second || first > 3) {
        status = -1;
        break;
      }
      // The one who asked hears it too: listening to a talker opens his own slot for him.
      std::string group(1, static_cast<char>(first));
      PutU32(&group, second);
      DeliverToRoom(session, group, true);
      break;
    }
    default: status = -1;
  }
  // The delivery or key frame request above may have closed this very session, in which case there
  // is nobody left to answer.
  if (sessions_.count(id)) Answer(session, serial, status, body);
}

void MediaRelay::Upload(Session& from, const MediaFrame& frame) {
  if (!from.greeted || frame.payload.empty()) return;
  const uint8_t channel = static_cast<uint8_t>(frame.payload[0]);
  MediaCounters& counters = counters_[from.uid];
  counters.packets_in++;
  // The channel byte is left out of the byte counts. Counting comes before the started check, so
  // uploads that are not passed on are counted too.
  counters.bytes_in += frame.payload.size() - 1;
  if (channel == kVideoKeyChannel || channel == kVideoChannel) {
    counters.video_packets_in++;
    counters.video_bytes_in += frame.payload.size() - 1;
  }
  if (!from.started) return;
  std::string payload;
  uint8_t type = kMediaData;
  // Both layouts put 5 bytes before the packet, which Deliver relies on. For user 258 and an
  // upload of 01 AA, a host's viewers get 00 00 01 02 01 AA, and a group gets 00 00 00 01 02 AA.
  if (from.config_kind == kHostConfig) {
    PutU32(&payload, from.uid);
    payload += frame.payload;  // channel, packet
  } else {
    type = kMediaGroupData;
    payload.push_back(0);  // audio of a talker
    PutU32(&payload, from.uid);
    payload += frame.payload.substr(1);
  }
  if (type == kMediaGroupData) {
    DeliverToRoom(from, payload);
    return;
  }
  std::vector<uint64_t> targets;
  for (auto& [id, other] : sessions_) {
    // Echo only lifts the ban on the sender; to hear itself, a host must still subscribe to its
    // own uid.
    if (other.get() == &from && !echo_) continue;
    auto subscription = other->subscriptions.find(from.uid);
    if (subscription == other->subscriptions.end()) continue;
    // Channel 0 needs the sound part open; any other channel needs the video part.
    const bool wanted = channel == 0 ? subscription->second.first : subscription->second.second;
    if (wanted) targets.push_back(id);
  }
  DeliverTo(targets, type, payload);
}

// A new viewer's decoder can start only at a key frame; the host's encoder makes one at once
// instead of the viewer waiting for the next of its regular interval.
void MediaRelay::AskForKeyFrame(uint32_t host_uid) {
  std::vector<uint64_t> hosts;
  for (auto& [id, other] : sessions_) {
    if (other->greeted && other->uid == host_uid && other->started && other->config_kind == kHostConfig) {
      hosts.push_back(id);
    }
  }
  // Written directly rather than through Deliver, so the fault switches and delivery counters do
  // not touch it.
  for (uint64_t id : hosts) Write(id, EncodeMediaFrame(kMediaKeyFrameWanted, {}));
}

void MediaRelay::DeliverToRoom(const Session& from, const std::string& group_payload, bool toSender) {
  std::vector<uint64_t> targets;
  for (auto& [id, other] : sessions_) {
    // The sender also has to be in a room, even with toSender: with no rooms, SharesRoom is false
    // and nobody is reached.
    if ((other.get() != &from || echo_ || toSender) && SharesRoom(from, *other)) targets.push_back(id);
  }
  DeliverTo(targets, kMediaGroupData, group_payload);
}

// Looked up one by one: a delivery may close a session.
void MediaRelay::DeliverTo(const std::vector<uint64_t>& targets, uint8_t type, const std::string& payload) {
  for (uint64_t id : targets) {
    auto target = sessions_.find(id);
    if (target != sessions_.end()) Deliver(*target->second, type, payload);
  }
}

const MediaRelay::Session* MediaRelay::HostOf(uint32_t uid) const {
  for (const auto& [id, session] : sessions_) {
    // The configuration counts from its registration, before kMediaStart. With several host
    // sessions for one user, the lowest id wins.
    if (session->greeted && session->uid == uid && session->config_kind == kHostConfig) return session.get();
  }
  return nullptr;
}

bool MediaRelay::SharesRoom(const Session& a, const Session& b) const {
  return std::any_of(a.rooms.begin(), a.rooms.end(), [&](uint32_t room) { return b.rooms.count(room) > 0; });
}

void MediaRelay::Answer(Session& to, uint32_t serial, int32_t status, const std::string& body) {
  std::string payload;
  PutU32(&payload, serial);
  PutU32(&payload, static_cast<uint32_t>(status));
  // Answers go straight to Write, so they are neither dropped nor delayed and can overtake
  // deliveries that are still queued.
  Write(to.id, EncodeMediaFrame(kMediaAnswer, payload + body));
}

void MediaRelay::Deliver(Session& to, uint8_t type, std::string payload) {
  MediaCounters& counters = counters_[to.uid];
  // Spreads the losses evenly: at 25 the products run 0, 25, 50, 75, 100, and the remainders below
  // 25 lose deliveries 0, 4, 8 and so on. The count moves on only while the switch is above 0.
  if (drop_percent_ > 0 &&
      (delivery_count_++ * static_cast<uint64_t>(drop_percent_)) % 100 < static_cast<uint64_t>(drop_percent_)) {
    counters.dropped++;
    return;
  }
  if (oversize_) {
    std::string header;
    // Announces 1048577 bytes, one over the limit, and sends none of them, so a reader has to
    // reject the frame by its length.
    PutU32(&header, kMaxMediaPayload + 1);
    header.push_back(static_cast<char>(type));
    Write(to.id, header);
    Close(to.id);
    return;
  }
  constexpr size_t header = 5;  // from uid and channel, or type and uid
  // Only the packet is halved and the 5 header bytes stay: 14 bytes become 5 + 4 = 9. A group
  // action has nothing after its header and stays whole.
  if (truncate_ && payload.size() > header) payload.resize(header + (payload.size() - header) / 2);
  counters.packets_out++;
  counters.bytes_out += payload.size() - header;
  const std::string bytes = EncodeMediaFrame(type, payload);
  if (delay_.count() == 0 && jitter_.count() == 0) {
    Write(to.id, bytes);
    return;
  }
  // A fixed starting seed makes the jitter repeat from run to run for the same deliveries. The
  // shift discards the low bits, which vary least in such a generator, and a jitter of 20 gives 0
  // to 20 ms.
  jitter_seed_ = jitter_seed_ * 1103515245u + 12345u;
  const auto jitter = jitter_.count() > 0 ? std::chrono::milliseconds((jitter_seed_ >> 8) % (jitter_.count() + 1))
                                          : std::chrono::milliseconds(0);
  Clock::time_point due = Clock::now() + delay_ + jitter;
  Clock::time_point& last = last_due_[to.id];
  // Keeps a session's packets in order: if the last one is due at 130 ms and this one draws 110,
  // it waits until 130 too.
  due = std::max(due, last);
  last = due;
  delayed_.push_back(Delayed{due, to.id, bytes});
}

void MediaRelay::SendDue() {
  const auto now = Clock::now();
  std::vector<Delayed> due;
  // Both the partition and the sort are stable, so packets with equal due times leave in the order
  // they were queued.
  auto keep = std::stable_partition(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.due > now; });
  due.assign(std::make_move_iterator(keep), std::make_move_iterator(delayed_.end()));
  delayed_.erase(keep, delayed_.end());
  std::stable_sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) { return a.due < b.due; });
  for (const Delayed& d : due) Write(d.session_id, d.bytes);
}

void MediaRelay::Write(uint64_t session_id, const std::string& bytes) {
  auto session = sessions_.find(session_id);
  // Queued packets can outlive their session. As ids are not reused, they are discarded here and
  // cannot reach a later session.
  if (session == sessions_.end()) return;
  if (!SendAll(session->second->fd, bytes.data(), bytes.size())) Close(session_id);
}

void MediaRelay::Close(uint64_t session_id) {
  auto session = sessions_.find(session_id);
  if (session == sessions_.end()) return;
  ::close(session->second->fd);
  // Destroys the Session, so any reference a caller still holds is invalid from here on.
  sessions_.erase(session);
  last_due_.erase(session_id);
  if (sessions_.empty()) idle_since_ = Clock::now();
  PublishSessionCount();
}

}  // namespace devserver
