/*
 * Turns the calls of the C interface into request frames on one relay link, and the frames read
 * from that link into answers and callbacks. A control call puts its answer slot into a table
 * under a serial number, sends, and sleeps until the receive thread fills the slot, the link
 * changes or the time runs out. One mutex guards the link, the tables of rooms and streams and the
 * delivery flags, and one condition variable announces their changes. Data, group, key frame and
 * event callbacks run with the mutex released, so they may call back in; the flags let closing
 * calls wait for them.
 */
#include "client.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hub_link.h"

namespace wiremod {

namespace {

// Bounds each request, not a whole call: a Reconnect with one room and one stream with both parts
// asks five times, so it can wait up to 15 s for answers.
constexpr auto kAnswerTimeout = std::chrono::seconds(3);

// Builds a payload of a single 32-bit number. CloseRoom uses it for a room number too, since the
// layout is the same.
PayloadWriter User(uint32_t user_id) {
  PayloadWriter fields;
  fields.U32(user_id);
  return fields;
}

}  // namespace

Client::Client(const Callbacks& callbacks) : callbacks_(callbacks) {}

// A broken connection's receive thread may still be telling of the loss: it is waited for, so
// that it never reaches a client that is gone.
Client::~Client() {
  Close();
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold,
                [&] { return reporting_loss_ == std::thread::id() || reporting_loss_ == std::this_thread::get_id(); });
}

void Client::Log(int kind, const char* format, ...) {
  if (!callbacks_.log) return;
  // Longer messages are cut to 511 characters and the terminator.
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // The finished line goes through "%s", so a percent sign in an address or error text is not
  // taken as a format by the callback.
  callbacks_.log(kind, "%s", line);
}

std::shared_ptr<Link> Client::CurrentLink() {
  std::lock_guard<std::mutex> hold(lock_);
  return link_;
}

// Forgets the connection first, so that its end raises no event, then shuts it down outside
// the lock (its receive thread may be waiting for the lock in a callback).
void Client::DropLink() {
  std::shared_ptr<Link> old;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The swap leaves link_ empty, so of two threads dropping at once only one gets the link to
    // shut down. The wake-up below ends the wait of every Ask on the old link, which sees that
    // link_ has changed.
    old.swap(link_);
    connected_ = false;
    changed_.notify_all();
  }
  if (old) old->Shutdown();
}

int Client::Connect(const std::string& ip, int port, int user_id) {
  DropLink();
  std::shared_ptr<Link> link = AttachToInstalledHub(this);
  std::string error;
  if (!link) link = ConnectTcp(ip, port, this, &error);
  if (!link) {
    Log(2, "[Vywire_connect] %s\n", error.c_str());
    return -1;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The link must be in place before the greeting, because Ask sends through link_. The address
    // is kept even if the greeting then fails, so Reconnect can try it again. connected_ stays
    // false until the relay has answered.
    link_ = link;
    ip_ = ip;
    port_ = port;
    user_id_ = user_id;
  }
  if (AskStatus(Request::kHello, User(static_cast<uint32_t>(user_id))) != 0) {
    Log(2, "[Vywire_connect] the relay at %s:%d did not greet user %d\n", ip.c_str(), port, user_id);
    DropLink();
    return -1;
  }
  std::lock_guard<std::mutex> hold(lock_);
  if (link_ != link) return -1;  // lost while greeting
  connected_ = true;
  Log(1, "[Vywire_connect] connected to %s:%d as %d\n", ip.c_str(), port, user_id);
  return 0;
}

int Client::Reconnect() {
  std::string ip;
  int port = 0, user_id = 0;
  std::map<int, Stream> streams;
  std::set<int> rooms;
  {
    // Works on copies, since each request below takes the lock itself and other threads may change
    // the tables meanwhile.
    std::lock_guard<std::mutex> hold(lock_);
    if (ip_.empty() && port_ == 0) return -1;
    ip = ip_;
    port = port_;
    user_id = user_id_;
    streams = streams_;
    rooms = rooms_;
  }
  if (Connect(ip, port, user_id) != 0) return -1;
  // Refusals here are ignored: the result is 0 once the connection itself stands, even if a room
  // or stream could not be opened again.
  for (int room : rooms) AskStatus(Request::kOpenRoom, PayloadWriter().U32(static_cast<uint32_t>(room)).U32(0));
  for (const auto& [user, stream] : streams) {
    AskStatus(Request::kOpenStream, User(static_cast<uint32_t>(user)));
    if (stream.audio) AskStatus(Request::kOpenAudio, User(static_cast<uint32_t>(user)));
    if (stream.video) AskStatus(Request::kOpenVideo, User(static_cast<uint32_t>(user)));
  }
  return 0;
}

// A connection that broke is closed already: closing it succeeds.
int Client::Close() {
  DropLink();
  return 0;
}

bool Client::IsConnected() {
  std::lock_guard<std::mutex> hold(lock_);
  return connected_;
}

// Sends one request and waits for the answer with the same serial. True means that an answer
// arrived, whatever its status; false means no link, a lost link or a time-out.
bool Client::Ask(Request type, const PayloadWriter& fields, Answer* answer) {
  std::shared_ptr<Link> link;
  uint32_t serial = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!link_) return false;
    link = link_;
    serial = next_serial_++;
    // Registered before sending, as the answer may come before Send returns. On the receive thread
    // nothing is registered, so the later answer finds no asker and is dropped.
    if (!link->OnReceiveThread()) waiting_[serial] = answer;
  }
  PayloadWriter request;
  request.U32(serial).Bytes(fields.payload().data(), fields.payload().size());
  const bool sent = link->Send(request.Frame(static_cast<uint8_t>(type)));
  std::unique_lock<std::mutex> hold(lock_);
  if (link->OnReceiveThread()) {
    // The answer cannot be read while its reader is busy here: take the sending as the result.
    answer->arrived = sent;
    answer->status = sent ? 0 : -1;
    return sent;
  }
  if (sent) {
    changed_.wait_for(hold, kAnswerTimeout, [&] { return answer->arrived || link_ != link; });
  }
  // The slot lives on the caller's stack, so its pointer must leave the table before returning.
  // OnFrame writes through it only under the same lock and therefore never reaches a dead slot.
  waiting_.erase(serial);
  return answer->arrived;
}

int Client::AskStatus(Request type, const PayloadWriter& fields) {
  Answer answer;
  // Any nonzero status from the relay becomes -1, the same as no answer at all.
  return Ask(type, fields, &answer) && answer.status == 0 ? 0 : -1;
}

int Client::OpenRoom(int room_id, int flag) {
  const int status = AskStatus(Request::kOpenRoom,
                               PayloadWriter().U32(static_cast<uint32_t>(room_id)).U32(static_cast<uint32_t>(flag)));
  if (status == 0) {
    std::lock_guard<std::mutex> hold(lock_);
    // Only rooms the relay accepted are remembered for Reconnect.
    rooms_.insert(room_id);
  } else {
    Log(2, "[Vywire_openRoom] room %d was not opened\n", room_id);
  }
  return status;
}

int Client::CloseRoom(int room_id) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    rooms_.erase(room_id);
  }
  return AskStatus(Request::kCloseRoom, User(static_cast<uint32_t>(room_id)));
}

int Client::GroupAction(int action, int user_id) {
  return AskStatus(Request::kGroupAction,
                   PayloadWriter().U32(static_cast<uint32_t>(action)).U32(static_cast<uint32_t>(user_id)));
}

int Client::SetGroupCallback(Vywire_GroupCallback receive, void* context) {
  std::unique_lock<std::mutex> hold(lock_);
  group_receive_ = receive;
  group_context_ = context;
  const std::shared_ptr<Link> link = link_;
  // Only unregistering waits; after a change to another receiver the old one may still be
  // finishing a packet. On the receive thread the wait is skipped, because a callback would be
  // waiting for its own end.
  if (!receive && !(link && link->OnReceiveThread())) {
    changed_.wait(hold, [&] { return !delivering_group_; });
  }
  return 0;
}

int Client::SetKeyFrameCallback(Vywire_KeyFrameCallback wanted, void* context) {
  std::unique_lock<std::mutex> hold(lock_);
  key_frame_wanted_ = wanted;
  key_frame_context_ = context;
  const std::shared_ptr<Link> link = link_;
  // Same rule as for the group receiver, with its own flag, so a running group callback does not
  // hold this up.
  if (!wanted && !(link && link->OnReceiveThread())) {
    changed_.wait(hold, [&] { return !telling_key_frame_; });
  }
  return 0;
}

int Client::GetConfig(int user_id, char* buffer) {
  if (!buffer) return -1;
  Answer answer;
  if (!Ask(Request::kGetConfig, User(static_cast<uint32_t>(user_id)), &answer) || answer.status != 0) return -1;
  // Exactly 512 bytes still fit. No terminator is written, so the caller must go by the returned
  // length.
  if (answer.body.size() > VYWIRE_CONFIG_MAX) {
    Log(2, "[Vywire_getConfig] configuration of %d has %zu bytes\n", user_id, answer.body.size());
    return -1;
  }
  std::memcpy(buffer, answer.body.data(), answer.body.size());
  return static_cast<int>(answer.body.size());
}

int Client::OpenStream(int user_id, void* context) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Stored before the relay is asked, so that the first packet already finds its context;
    // Deliver drops packets of users not in the table.
    streams_[user_id].context = context;
  }
  return AskStatus(Request::kOpenStream, User(static_cast<uint32_t>(user_id)));
}

int Client::OpenPart(int user_id, bool audio) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto stream = streams_.find(user_id);
    // The part is noted for Reconnect only if OpenStream came first; the request is sent either
    // way.
    if (stream != streams_.end()) (audio ? stream->second.audio : stream->second.video) = true;
  }
  return AskStatus(audio ? Request::kOpenAudio : Request::kOpenVideo, User(static_cast<uint32_t>(user_id)));
}

int Client::ClosePart(int user_id, bool audio) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto stream = streams_.find(user_id);
    if (stream != streams_.end()) (audio ? stream->second.audio : stream->second.video) = false;
  }
  return AskStatus(audio ? Request::kCloseAudio : Request::kCloseVideo, User(static_cast<uint32_t>(user_id)));
}

int Client::CloseStream(int user_id) {
  {
    std::unique_lock<std::mutex> hold(lock_);
    // Erasing first keeps new deliveries from starting, so only one already running needs waiting
    // for. If user 9's packet is being delivered while user 7 is closed, the condition holds at
    // once and nothing waits.
    streams_.erase(user_id);
    const std::shared_ptr<Link> link = link_;
    if (!(link && link->OnReceiveThread())) {
      changed_.wait(hold, [&] { return !(delivering_data_ && delivering_user_ == user_id); });
    }
  }
  return AskStatus(Request::kCloseStream, User(static_cast<uint32_t>(user_id)));
}

int Client::RegisterConfig(int kind, const char* config, int length) {
  if (!config || length < 0 || length > VYWIRE_CONFIG_MAX) return -1;
  PayloadWriter fields;
  fields.U8(static_cast<uint8_t>(kind)).Bytes(config, static_cast<size_t>(length));
  return AskStatus(Request::kRegisterConfig, fields);
}

int Client::Start() { return AskStatus(Request::kStart, PayloadWriter()); }
int Client::Stop() { return AskStatus(Request::kStop, PayloadWriter()); }

int Client::Upload(int channel, const char* data, int length) {
  // One byte of the payload limit is taken by the channel number in front of the data. A length of
  // 0 is accepted if data is not null.
  if (!data || length < 0 || static_cast<uint32_t>(length) > kMaxPayload - 1) return -1;
  // Holds its own reference to the link and sends without the client's lock, so a connection
  // dropped meanwhile does not free the link under this call.
  const std::shared_ptr<Link> link = CurrentLink();
  if (!link) return -1;
  PayloadWriter fields;
  fields.U8(static_cast<uint8_t>(channel)).Bytes(data, static_cast<size_t>(length));
  return link->Send(fields.Frame(static_cast<uint8_t>(Request::kUpload))) ? 0 : -1;
}

void Client::OnFrame(const Frame& frame) {
  switch (static_cast<Delivery>(frame.type)) {
    case Delivery::kData: Deliver(frame); return;
    case Delivery::kGroupData: DeliverGroup(frame); return;
    case Delivery::kKeyFrameWanted: TellKeyFrameWanted(); return;
    // An answer is a serial, a status and the remaining bytes as body. A status sent as 0xFFFFFFFF
    // reads as -1; a frame under 8 bytes leaves the switch and is logged.
    case Delivery::kAnswer: {
      PayloadReader fields(frame.payload);
      const uint32_t serial = fields.U32();
      const int32_t status = static_cast<int32_t>(fields.U32());
      if (!fields.ok()) break;
      std::lock_guard<std::mutex> hold(lock_);
      auto waiting = waiting_.find(serial);
      if (waiting == waiting_.end()) return;  // its asker gave up
      waiting->second->status = status;
      waiting->second->body = fields.Rest();
      waiting->second->arrived = true;
      changed_.notify_all();
      return;
    }
  }
  Log(2, "[Vywire] unknown or short frame of type %d and %zu bytes\n", frame.type, frame.payload.size());
}

// The packet goes to the stream's context as the relay sent it: a packet the engine cannot
// read is for the engine to refuse.
void Client::Deliver(const Frame& frame) {
  PayloadReader fields(frame.payload);
  const int from = static_cast<int>(fields.U32());
  const int channel = fields.U8();
  if (!fields.ok()) return;
  const std::string packet = fields.Rest();
  void* context = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto stream = streams_.find(from);
    if (stream == streams_.end()) return;
    context = stream->second.context;
    // Set in the same locked step as the lookup. CloseStream thus either removes the stream before
    // it is found here or sees the flag and waits.
    delivering_data_ = true;
    delivering_user_ = from;
  }
  callbacks_.data(context, channel, packet.data(), static_cast<int>(packet.size()));
  std::lock_guard<std::mutex> hold(lock_);
  delivering_data_ = false;
  changed_.notify_all();
}

void Client::DeliverGroup(const Frame& frame) {
  PayloadReader fields(frame.payload);
  // The type comes before the user here, while stream data has the user first.
  const int type = fields.U8();
  const int user = static_cast<int>(fields.U32());
  if (!fields.ok()) return;
  const std::string data = fields.Rest();
  Vywire_GroupCallback receive = nullptr;
  void* context = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    receive = group_receive_;
    context = group_context_;
    if (!receive) return;
    delivering_group_ = true;
  }
  receive(context, type, user, data.data(), static_cast<int>(data.size()));
  std::lock_guard<std::mutex> hold(lock_);
  delivering_group_ = false;
  changed_.notify_all();
}

void Client::TellKeyFrameWanted() {
  Vywire_KeyFrameCallback wanted = nullptr;
  void* context = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    wanted = key_frame_wanted_;
    context = key_frame_context_;
    if (!wanted) return;
    telling_key_frame_ = true;
  }
  wanted(context);
  std::lock_guard<std::mutex> hold(lock_);
  telling_key_frame_ = false;
  changed_.notify_all();
}

void Client::OnLinkLost() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // DropLink clears link_ before shutting down, so a deliberate close ends here without an
    // event.
    if (!link_ || !link_->OnReceiveThread()) return;  // an old or closed connection
    connected_ = false;
    link_.reset();  // the receive thread ends after this call; the link frees itself then
    // Marks this thread as still inside the client after link_ is gone; the destructor waits on
    // this mark.
    reporting_loss_ = std::this_thread::get_id();
    changed_.notify_all();
  }
  Log(2, "[Vywire] connection to the relay lost\n");
  if (callbacks_.event) callbacks_.event(callbacks_.context, VYWIRE_EVENT_CONNECTION_LOST, 0);
  std::lock_guard<std::mutex> hold(lock_);
  reporting_loss_ = std::thread::id();
  changed_.notify_all();
}

}  // namespace wiremod
