/*
 * Takes calls as a signalling client would and appends each one to calls_, waking the threads
 * blocked in WaitFor. Request slots all pass through RecordRequest, which runs the test's hook,
 * copies the record and hands out the sequence number; the other recorded methods build their
 * entry and pass it to Add. One mutex guards the calls, the callback pointer, the hook and the
 * numbering.
 */
#include "recording_korvo.h"

#include <algorithm>
#include <utility>

IKorvoCallBackNotify* RecordingKorvo::notify() const {
  std::lock_guard<std::mutex> lock(lock_);
  return notify_;
}

std::vector<std::string> RecordingKorvo::Methods() const {
  std::lock_guard<std::mutex> lock(lock_);
  std::vector<std::string> names;
  for (const RecordedRequest& call : calls_) names.push_back(call.method);
  return names;
}

size_t RecordingKorvo::Count(const std::string& method) const {
  std::lock_guard<std::mutex> lock(lock_);
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const RecordedRequest& call) { return call.method == method; }));
}

// Counts the calls since construction, so earlier ones satisfy it at once; false when the limit
// passes first.
bool RecordingKorvo::WaitFor(const std::string& method, size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, limit, [&] {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const RecordedRequest& call) {
             return call.method == method;
           })) >= count;
  });
}

void RecordingKorvo::set_during_call(std::function<void(const std::string&, const void*)> hook) {
  std::lock_guard<std::mutex> lock(lock_);
  during_call_ = std::move(hook);
}

void RecordingKorvo::Init(IKorvoCallBackNotify* notify) {
  {
    // Stored before the call is recorded, so a test woken by WaitFor("Init") already finds the
    // pointer in notify().
    std::lock_guard<std::mutex> lock(lock_);
    notify_ = notify;
  }
  RecordedRequest call;
  call.method = "Init";
  Add(std::move(call));
}

int RecordingKorvo::SetAddressList(const char* list) {
  RecordedRequest call;
  call.method = "SetAddressList";
  // A null text is recorded as an empty one, since a std::string cannot be built from null.
  call.texts.push_back(list != nullptr ? list : "");
  Add(std::move(call));
  return 1;
}

int RecordingKorvo::SetAddress(const char* host, int port) {
  RecordedRequest call;
  call.method = "SetAddress";
  call.texts.push_back(host != nullptr ? host : "");
  call.values.push_back(port);
  Add(std::move(call));
  return 1;
}

void RecordingKorvo::Reserved() {}

void RecordingKorvo::Release() {
  RecordedRequest call;
  call.method = "Release";
  Add(std::move(call));
}

// The slot's own name becomes the recorded text, and sizeof(RecordType) bounds the copy to the
// fixed part.
#define VY_KORVO_REQUEST(Slot, RecordType) \
  int RecordingKorvo::Slot(const RecordType* record) { return RecordRequest(#Slot, record, sizeof(RecordType)); }
#include <korvo_request_slots.inc>  // made at configure time
#undef VY_KORVO_REQUEST

int RecordingKorvo::RecordRequest(const char* slot, const void* record, size_t size) {
  std::function<void(const std::string&, const void*)> hook;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // Copied out so that it runs unlocked: a hook that calls Count or Methods would otherwise
    // deadlock on the mutex.
    hook = during_call_;
  }
  if (hook) hook(slot, record);
  RecordedRequest call;
  call.method = slot;
  if (record != nullptr) {
    const char* bytes = static_cast<const char*>(record);
    call.record.assign(bytes, bytes + size);
  }
  std::lock_guard<std::mutex> lock(lock_);
  // Numbering and appending share one locked section, so numbers rise in call order. A refused
  // call uses none up: accepted, refused, accepted gives 1, -1, 2.
  call.cseq = refusing_ ? -1 : next_cseq_++;
  const int cseq = call.cseq;
  calls_.push_back(std::move(call));
  changed_.notify_all();
  return cseq;
}

void RecordingKorvo::set_refusing(bool refusing) {
  std::lock_guard<std::mutex> lock(lock_);
  refusing_ = refusing;
}

void RecordingKorvo::Add(RecordedRequest call) {
  std::lock_guard<std::mutex> lock(lock_);
  calls_.push_back(std::move(call));
  changed_.notify_all();
}
