// A signalling client for tests of its callers (the agents): every method records its call in
// order, under a lock, and touches no socket. A request slot keeps the slot's name and a copy of
// the record's fixed part (the lists it points to are not copied: read them while the call
// runs, through set_during_call) and answers with the next sequence number, 1 first.
//
// The request slots are not written out here: each is declared once, from the list made of the
// interface's own header at configure time (korvo_request_slots.inc), so the fake follows the
// interface without a second list.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "korvo/IKorvoCommon.h"
#include "korvo/im_group_records.h"
#include "korvo/im_records.h"
#include "korvo/notify_records.h"
#include "korvo/room_records.h"

// One call: the method's name, and for a request the sequence number it answered and the
// record's fixed part; for an address, its texts and numbers.
struct RecordedRequest {
  template <typename T>
  const T& As() const {
    return *reinterpret_cast<const T*>(record.data());
  }

  std::string method;
  int cseq = 0;
  std::vector<char> record;
  std::vector<std::string> texts;
  std::vector<int> values;
};

class RecordingKorvo final : public IKorvoCommon {
 public:
  RecordingKorvo() = default;
  ~RecordingKorvo() = default;

  // The callback object of the last Init, or null.
  IKorvoCallBackNotify* notify() const;
  // The names of the methods called, in call order.
  std::vector<std::string> Methods() const;
  size_t Count(const std::string& method) const;
  // Waits until method has been called at least count times.
  bool WaitFor(const std::string& method, size_t count = 1, std::chrono::milliseconds limit = std::chrono::seconds(10));

  // Runs f with the recorded calls under the lock; f copies what it keeps.
  template <typename F>
  auto Read(F&& f) const {
    std::lock_guard<std::mutex> lock(lock_);
    return f(static_cast<const std::vector<RecordedRequest>&>(calls_));
  }

  // Runs on the caller's thread at the start of every request slot, before it is recorded and
  // without the lock, with the record as the caller passed it.
  void set_during_call(std::function<void(const std::string& method, const void* record)> hook);
  // While set, request slots are recorded with sequence number -1 and answer -1, as the client
  // does when it cannot send.
  void set_refusing(bool refusing);

  void Init(IKorvoCallBackNotify* notify) override;
  int SetAddressList(const char* list) override;
  int SetAddress(const char* host, int port) override;
  void Reserved() override;
  // The test owns the fake: nothing is destroyed.
  void Release() override;

#define VY_KORVO_REQUEST(Slot, RecordType) int Slot(const RecordType* record) override;
#include <korvo_request_slots.inc>  // made at configure time
#undef VY_KORVO_REQUEST

 private:
  int RecordRequest(const char* slot, const void* record, size_t size);
  void Add(RecordedRequest call);

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::vector<RecordedRequest> calls_;
  IKorvoCallBackNotify* notify_ = nullptr;
  int next_cseq_ = 1;
  bool refusing_ = false;
  std::function<void(const std::string&, const void*)> during_call_;
};
