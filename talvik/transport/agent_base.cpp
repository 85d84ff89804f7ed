/*
 * Runs one connection endpoint as a state machine driven from three sides: OnMessage brings
 * commands, OnRead brings socket bytes and OnTimer brings the clock. Received bytes collect in
 * input_, CutFrames turns them into batches in cut_, and ParseFrames passes each frame to
 * OnRequest, which posts a new message, or to OnResponse, which finds the waiting message in
 * pending_ by cseq. SendFrame puts requests into pending_; an answer or a time-out takes them out,
 * and Close leaves them there. An address must be set before a connect message can open a socket,
 * and connects and closes are reported through PostEvent.
 */
#include "agent_base.h"

#include <glog/logging.h>

#include <cstdio>
#include <ctime>
#include <random>

#include "agent_group.h"
#include "agent_mgr.h"
#include "clock.h"
#include "frame_codec.h"
#include "send.h"
#include "split_string.h"

namespace vywire {
namespace {

const TransportTiming& Timing() { return AgentMgr::instance()->timing(); }

// "Recv TAS mode=2 cmd_id=0x4101 cseq=7 len=12 connect=5 error=200"
std::string DescribeReceived(const std::string& name, const Packet& packet, int fd) {
  const PacketHeader& h = packet.header;
  // snprintf cuts the text at 159 characters, so a long agent name shortens the log line instead
  // of overrunning the buffer.
  char line[160];
  std::snprintf(line, sizeof line, "Recv %s mode=%d cmd_id=0x%x cseq=%u len=%u connect=%d error=%d", name.c_str(),
                h.mode, h.cmd_id, h.cseq, h.len, fd, h.error);
  return line;
}

}  // namespace

bool ParseHostPort(const std::string& text, std::string* host, int* port) {
  std::vector<std::string> pieces;
  SplitString(text, "_", &pieces);
  // Exactly two pieces are required, so a host that itself contains an underscore is refused:
  // "my_host_80" gives three.
  if (pieces.size() != 2) return false;
  const std::string& digits = pieces[1];
  // Checking for one to five plain digits first keeps std::stoi from throwing: it sees no sign, no
  // blank and nothing above 99999. "host_70000" passes here and fails the range test below.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const int value = std::stoi(digits);
  if (value < 1 || value > 65535) return false;
  *host = pieces[0];
  *port = value;
  return true;
}

// cut_ is filled with kCutBatch packets once, so CutFrames can index its slots without growing the
// vector. The first keep-alive period counts from construction.
AgentBase::AgentBase(std::string name)
    : last_keepalive_tick_(vybase::NowTick()), cut_(kCutBatch, Packet(0)), name_(std::move(name)) {}

AgentBase::~AgentBase() {
  if (group_) {
    // The socket has to leave the poller first, because Remove sets group_ to null. When the group
    // itself is being destroyed it has already cleared group_, and this whole block is skipped.
    if (fd_ >= 0) group_->RemoveSocket(fd_);
    group_->Remove(this);
  }
  LOG(INFO) << "vywire::AgentBase::~AgentBase";
}

const char* AgentBase::StateText(int32_t state) {
  switch (state) {
    case kStateInitialized: return "initialized";
    case kStateConnecting: return "connecting";
    case kStateConnected: return "connected";
    case kStateDisconnected: return "disconnected";
    case kStateReconnecting: return "reconnecting";
    case kStateLoggingIn: return "loging";
    case kStateLoggedIn: return "login";
    default: return "";
  }
}

void AgentBase::set_connect_state(int32_t state) {
  // Connect paths may set the same state twice, once in OnConnect and again in Reconnect; the
  // repeat is dropped so that the log shows real transitions only.
  if (state == state_) return;
  LOG(INFO) << name_ << " "
            << "vywire::AgentBase::set_connect_state"
            << " " << StateText(state_) << "->" << StateText(state);
  state_ = state;
}

// The message is taken by reference so that the default case leaves ownership with the caller,
// which can still handle it or advance it; the other cases move it out and leave the caller's
// pointer null.
bool AgentBase::OnMessage(MessagePtr& message) {
  switch (message->Current().kind) {
    case kSetAddress: SetAddress(std::move(message)); return true;
    case kSend: OnSendMessage(std::move(message)); return true;
    case kDisconnect: OnDisconnectMessage(std::move(message)); return true;
    case kConnect: OnConnectMessage(std::move(message)); return true;
    default: return false;
  }
}

// --- receive path ---------------------------------------------------------------------

void AgentBase::OnRead() {
  for (;;) {
    uint8_t* block = input_.prepare(kReadBlock);
    const int got = Recv(block, kReadBlock);
    // Nothing was committed in this case, so the prepared block adds no bytes to the input.
    if (got <= 0) return;  // nothing more now, or closed
    input_.commit(static_cast<size_t>(got));
    // One clock read a read, not a frame: the frames of one read arrived together.
    ParseFrames(vybase::NowTick());
    // A block that came back full may have left more bytes in the socket.
    if (got < kReadBlock || fd_ < 0) return;
  }
}

bool AgentBase::IsRequestFrame(const Packet& packet) {
  return packet.header.mode == kModeRequest || packet.header.mode == kModeOneWay;
}

// Alternates between cutting a batch and handing it on until the input holds no complete frame.
// With 40 small frames waiting, the passes cut 16, 16 and 8; the first two end as kMore, the third
// as kNeedMore.
void AgentBase::ParseFrames(uint32_t tick) {
  for (;;) {
    CutEnd end = CutEnd::kNeedMore;
    const size_t count = CutFrames(tick, &end);
    // fd_ is tested before each frame because a handler may close the connection; the frames left
    // in the batch are then dropped along with the input.
    for (size_t i = 0; i < count && fd_ >= 0; ++i) {
      const Packet& packet = cut_[i];
      if (IsRequestFrame(packet)) {
        OnRequest(packet);
      } else {
        OnResponse(packet);
      }
    }
    // A large body (always the last of its batch) is not held here until the next read.
    if (count > 0 && cut_[count - 1].body.size() > PacketBody::kInlineBytes) cut_[count - 1].body.clear();
    if (fd_ < 0) return;  // a handler closed the connection; its bytes are gone
    // Tested after the hand-on loop, so complete frames that came ahead of the oversized one are
    // still delivered before the connection closes.
    if (end == CutEnd::kBroken) {
      // The stream cannot be resynchronised behind a body that is never read: start over.
      Close(kCloseFrameTooLarge, name_ + " frame too large");
      return;
    }
    if (end == CutEnd::kNeedMore) return;
  }
}

size_t AgentBase::CutFrames(uint32_t tick, CutEnd* end) {
  const uint8_t* data = input_.data();
  const size_t size = input_.pending();
  size_t at = 0;
  size_t count = 0;
  *end = CutEnd::kMore;
  while (count < kCutBatch) {
    Packet& packet = cut_[count];
    std::string_view body;
    // body is a view into the input buffer, and the header is written straight into the slot. A
    // slot filled by an unfinished cut is not counted, and the next cut overwrites it.
    const CutResult cut = CutFrame(data + at, size - at, &packet.header, &body);
    if (cut.skipped > 0) LOG(INFO) << "packet error";
    // Added before the status is looked at, so bytes consumed without yielding a frame also leave
    // the input and are not scanned again.
    at += cut.consumed;
    if (cut.status != CutStatus::kFrame) {
      *end = cut.status == CutStatus::kOversize ? CutEnd::kBroken : CutEnd::kNeedMore;
      break;
    }
    // The one copy of the body, before consuming may free the bytes it lies in: the packet
    // travels on to other threads.
    packet.body.assign(body);
    packet.tick = tick;
    ++count;
    // A large body is handed on before the next is cut: one at a time in memory.
    if (body.size() > PacketBody::kInlineBytes) break;
  }
  input_.consume(at);
  // Only a complete frame moves the idle watch forward here; a partial frame or skipped bytes do
  // not postpone the idle close in OnTimer.
  if (count > 0) last_receive_tick_ = tick;
  return count;
}

void AgentBase::OnRequest(const Packet& packet) {
  LOG(INFO) << DescribeReceived(name_, packet, fd_);
  auto message = std::make_unique<InternalMessage>(MessageItem{kAgentMq, kRecv, name_, packet});
  AgentMgr::instance()->Post(std::move(message));
  OnFrame(packet);
}

void AgentBase::OnResponse(const Packet& packet) {
  const auto it = pending_.find(packet.header.cseq);
  // An answer without a waiting request, such as one arriving after its time-out, is logged and
  // goes no further; OnFrame is not called for it.
  if (it == pending_.end()) {
    LogUnexpectedResponse(packet);
    return;
  }
  MessagePtr message = std::move(it->second);
  pending_.erase(it);
  // Counts from the request's tick to the read that brought the answer, not to this moment: a
  // request stamped 1000 and read at 1045 logs 45. Unsigned subtraction keeps this right when the
  // tick counter wraps.
  const uint32_t elapsed = packet.tick - message->Current().packet.tick;
  LOG(INFO) << DescribeReceived(name_, packet, fd_) << " time=" << elapsed;
  message->AddItem(kAgentMq, kRecv, name_, packet);
  InternalMessage::Advance(std::move(message));
  OnFrame(packet);
}

// --- send path ------------------------------------------------------------------------

void AgentBase::OnSendMessage(MessagePtr message) {
  // Without a socket the message goes on at once with a kSendFailed item, so the sender need not
  // wait for the request time-out.
  if (fd_ < 0) {
    message->AddItem(kAgentMq, kSendFailed, std::string(), std::string());
    InternalMessage::Advance(std::move(message));
    return;
  }
  OnFrame(message->Current().packet);
  SendFrame(std::move(message));
}

void AgentBase::SendFrame(MessagePtr message) {
  const Packet& packet = message->Current().packet;
  // One-way frames and answers expect no reply, so their message advances as soon as the frame is
  // written.
  if (packet.header.mode != kModeRequest) {
    WriteFrame(packet);
    InternalMessage::Advance(std::move(message));
    return;
  }
  // Copied out because the message, and the packet inside it, is moved into pending_ at the end.
  const uint32_t cseq = packet.header.cseq;
  if (pending_.count(cseq) != 0) {
    // Only after the counter wrapped while a request still waits: its answer could not be
    // told apart, so this one is not written and the host hears of it.
    LOG(INFO) << name_ << " cseq " << cseq << " is still pending; not sent";
    message->AddItem(kAgentMq, kSendFailed, std::string(), std::string());
    InternalMessage::Advance(std::move(message));
    return;
  }
  WriteFrame(packet);
  // Registering after the write loses no answer, since OnRead runs under the same registry lock.
  // If the write closed the socket, the request is registered all the same and ends as a time-out
  // in OnTimer.
  pending_.emplace(cseq, std::move(message));
}

void AgentBase::WriteFrame(const Packet& packet) {
  // Kept before Send, which can close the socket and change fd_; the log line then still names the
  // descriptor that was used.
  const int fd = fd_;
  const std::string block = EncodeFrame(packet);
  Send(reinterpret_cast<const uint8_t*>(block.data()), static_cast<int>(block.size()));
  const PacketHeader& h = packet.header;
  char line[160];
  std::snprintf(line, sizeof line, "Send %s mode=%d cmd_id=0x%x cseq=%u len=%u connect=%d", name_.c_str(), h.mode,
                h.cmd_id, h.cseq, h.len, fd);
  LOG(INFO) << line;
}

// --- timer ----------------------------------------------------------------------------

void AgentBase::OnTimer() {
  const uint32_t now = vybase::NowTick();
  const TransportTiming& timing = Timing();

  // Keys are gathered first because erasing an entry inside the range loop would invalidate its
  // iterator.
  std::vector<uint32_t> expired;
  for (const auto& [cseq, message] : pending_) {
    if (now - message->Current().packet.tick > timing.request_timeout_ms) expired.push_back(cseq);
  }
  for (const uint32_t cseq : expired) {
    MessagePtr message = std::move(pending_[cseq]);
    pending_.erase(cseq);
    message->SetError(kErrorTimeOut);
    message->SetErrorText("time out");
    LOG(INFO) << name_ << " "
              << "vywire::AgentBase::OnTimer"
              << " message=" << message->Current().kind << " error=" << message->error()
              << " desc=" << message->ErrorText();
    OnRequestTimeout(message->Current().packet);
    message->AddItem(kAgentMq, kTimeOut, std::string(), std::string());
    InternalMessage::Advance(std::move(message));
  }

  if (fd_ >= 0 && state_ == kStateLoggedIn) SendKeepAlive();

  if (state_ == kStateDisconnected && now - last_reconnect_tick_ > timing.reconnect_interval_ms) {
    LOG(INFO) << "=============" << name_ << " Reconnect";
    Reconnect();
  }

  // Stands after the reconnect test, so a connection closed here is not reopened before a later
  // timer call. It applies to the logged-in state alone.
  if (state_ == kStateLoggedIn && now - last_receive_tick_ > timing.idle_close_ms) {
    Close(kCloseIdle, name_ + " connect timeout");
  }
}

bool AgentBase::KeepAliveDue() {
  const uint32_t now = vybase::NowTick();
  if (now - last_keepalive_tick_ < Timing().keepalive_ms) return false;
  // The new period starts now, not when the old one ran out, so a late call shifts the following
  // keep-alives instead of bunching them.
  last_keepalive_tick_ = now;
  return true;
}

// --- address --------------------------------------------------------------------------

void AgentBase::SetAddress(MessagePtr message) {
  const std::string& text = message->Current().text;
  LOG(INFO) << name_ << " SetAddress " << text;
  // A refused address, or the one already connected, leaves the state alone. A different address
  // sets kStateInitialized even over an open socket, and the next connect message then replaces
  // that socket.
  if (ParseAddress(text)) set_connect_state(kStateInitialized);
  InternalMessage::Advance(std::move(message));
}

bool AgentBase::ParseAddress(const std::string& text) {
  // The old list goes in every case. A single address leaves it empty, which makes
  // TrySwitchAddress do nothing; "a_1;b_2" stores both entries and uses "a_1" first.
  address_list_.clear();
  std::string address = text;
  if (address.find(';') != std::string::npos) {
    std::vector<std::string> pieces;
    SplitString(address, ";", &pieces);
    for (const std::string& piece : pieces) {
      if (piece.find('_') == std::string::npos) continue;
      address_list_.push_back(piece);
      LOG(INFO) << name_ << " set address:" << piece;
    }
    if (address_list_.empty()) {
      LOG(INFO) << name_ << " set addr_list format error!";
      return false;
    }
    address = address_list_.front();
  }
  std::string host;
  int port = 0;
  if (!ParseHostPort(address, &host, &port)) {
    LOG(INFO) << name_ << " address format error!";
    return false;
  }
  // False here means nothing to change rather than a bad format: a repeated address must not knock
  // a live connection out of its state.
  if (fd_ >= 0 && host == host_ && port == port_) return false;
  host_ = host;
  port_ = port;
  return true;
}

void AgentBase::TrySwitchAddress() {
  if (address_list_.empty()) return;
  const std::string current = host_ + "_" + std::to_string(port_);
  std::vector<const std::string*> others;
  for (const std::string& entry : address_list_) {
    if (entry != current) others.push_back(&entry);
  }
  if (others.empty()) return;
  // A generator of our own: the host's rand() sequence is not ours to reseed.
  std::minstd_rand random(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
  // The pointers refer to entries of address_list_, which stays unchanged in this method. With two
  // candidates a draw of 7 picks index 1.
  const std::string& chosen = *others[random() % others.size()];
  std::string host;
  int port = 0;
  if (!ParseHostPort(chosen, &host, &port)) {
    LOG(INFO) << name_ << " address format error!";
    return;
  }
  host_ = host;
  port_ = port;
  LOG(INFO) << name_ << " TrySwitchAddress: " << host_ << ":" << port_;
}

// --- connect --------------------------------------------------------------------------

void AgentBase::OnConnectMessage(MessagePtr message) {
  LOG(INFO) << "vywire::AgentBase::OnConnectMessage";
  // While a login is under way a connect message repeats the login request on the existing
  // connection. In states other than this and kStateInitialized it has no effect but still
  // advances.
  if (state_ == kStateLoggingIn) {
    SendLoginRequest();
  } else if (state_ == kStateInitialized) {
    set_connect_state(kStateConnecting);
    const int fd = Connect(host_, port_).first;
    LOG(INFO) << name_ << (fd < 0 ? " connect failed! " : " connect success! ") << message->Current().text;
  }
  InternalMessage::Advance(std::move(message));
}

std::pair<int, int> AgentBase::Connect(const std::string& host, int port) {
  // Closing first posts kDisconnect for the old connection and clears its buffers before the new
  // attempt reports its own result.
  if (fd_ >= 0) Close(kCloseReplaced, "add new fd");
  LOG(INFO) << "AgentBase::Connect";
  set_connect_timeout_ms(Timing().connect_timeout_ms);
  std::pair<int, int> result = Socket::Connect(host, port);
  // The qualified Socket::Close below bypasses AgentBase::Close, so this path posts no
  // kDisconnect; OnConnect reports the failed attempt instead.
  if (fd_ >= 0 && group_ && group_->AddSocket(fd_, this) != 0) {
    // A socket the poller cannot hold would never be read.
    Socket::Close(-1, "poller full");
    result = {-1, -1};
  }
  OnConnect();
  return result;
}

void AgentBase::OnConnect() {
  LOG(INFO) << name_ << " "
            << "vywire::AgentBase::OnConnect"
            << " " << fd_;
  if (fd_ < 0) {
    set_connect_state(kStateDisconnected);
    PostEvent(kConnectFailed);
  } else {
    set_connect_state(kStateConnected);
    PostEvent(kConnected);
  }
}

void AgentBase::Reconnect() {
  // Stamped before the attempt, so a failed one counts towards the interval. With an interval of
  // 3000, a try begun at 10000 that fails at 12000 is repeated once the tick passes 13000.
  last_reconnect_tick_ = vybase::NowTick();
  set_connect_state(kStateConnecting);
  if (Connect(host_, port_).first < 0) {
    set_connect_state(kStateDisconnected);
    ++reconnect_attempts_;
    // The address is changed only after a failure, for the next attempt to use; a successful
    // connect stays with its current one.
    TrySwitchAddress();
    LOG(INFO) << name_ << " reconnect failed " << host_ << " " << port_ << " times:" << reconnect_attempts_;
    return;
  }
  set_connect_state(kStateConnected);
  last_reconnect_tick_ = vybase::NowTick();
  reconnect_attempts_ = 0;
  LOG(INFO) << name_ << " reconnect success! " << host_ << " " << port_;
}

// --- close ----------------------------------------------------------------------------

void AgentBase::Close(int code, const std::string& text) {
  // The poller must drop the descriptor while fd_ still holds it, so this comes before
  // Socket::Close.
  if (group_ && fd_ >= 0) group_->RemoveSocket(fd_);
  Socket::Close(code, text);
  PostEvent(kDisconnect);
  // Half a frame left from the old connection would otherwise be joined to the first bytes of the
  // next one and spoil its framing.
  input_.clear();
  output_.clear();
  set_connect_state(kStateDisconnected);
}

void AgentBase::OnDisconnectMessage(MessagePtr message) {
  LOG(INFO) << "vywire::AgentBase::OnDisconnectMessage";
  InternalMessage::Advance(std::move(message));
  Close(kCloseLogout, "vywire::AgentBase::OnDisconnectMessage");
  // Close has left kStateDisconnected, from which OnTimer would reconnect. Going back to
  // kStateInitialized keeps a requested disconnect down and lets a later connect message open the
  // socket again.
  set_connect_state(kStateInitialized);
}

void AgentBase::PostEvent(InternalKind kind) {
  std::string address = host_ + ":" + std::to_string(port_) + "\n";
  auto message = std::make_unique<InternalMessage>();
  message->AddItem(kAgentMq, kind, name_, std::move(address));
  AgentMgr::instance()->Post(std::move(message));
}

}  // namespace vywire
