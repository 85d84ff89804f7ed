/*
 * Turns callbacks, which may arrive on a worker thread, into RoomCall entries that a test thread
 * can wait for and read. Each callback copies what it keeps into a RoomCall before the lock is
 * taken, mostly through Answer; Add then appends it and wakes the waiters. The reading methods
 * return copies made under the same lock, so a test can go on using them while more calls arrive.
 */
#include "room_recording_notify.h"

#include <algorithm>

std::vector<RoomCall> RoomRecordingNotify::calls() const {
  std::lock_guard<std::mutex> hold(lock_);
  return calls_;
}

std::vector<std::string> RoomRecordingNotify::slots() const {
  std::vector<std::string> names;
  // No lock is taken here: calls() locks the mutex, which is not recursive, and hands back a copy
  // to walk.
  for (const RoomCall& call : calls()) names.push_back(call.slot);
  return names;
}

bool RoomRecordingNotify::WaitFor(const std::string& slot, size_t count,
                                  std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> hold(lock_);
  // The predicate recounts the whole recording each time, so calls made before the wait count too,
  // and a count of 0 returns true at once.
  return changed_.wait_for(hold, limit, [&] {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const RoomCall& call) {
             return call.slot == slot;
           })) >= count;
  });
}

RoomCall RoomRecordingNotify::Last(const std::string& slot) const {
  std::lock_guard<std::mutex> hold(lock_);
  const auto found =
      std::find_if(calls_.rbegin(), calls_.rend(), [&](const RoomCall& call) { return call.slot == slot; });
  return found == calls_.rend() ? RoomCall{} : *found;
}

void RoomRecordingNotify::OnCmdResponseError(uint16_t cmd_id, uint16_t status, const char* text) {
  RoomCall call;
  call.slot = "OnCmdResponseError";
  call.cmd_id = cmd_id;
  call.error = status;
  call.status = text;
  Add(std::move(call));
}

void RoomRecordingNotify::RecvMsg_LoginMtsResponse(const char*, int cseq) {
  Answer("RecvMsg_LoginMtsResponse", nullptr, 0, cseq, 0, nullptr);
}

void RoomRecordingNotify::RecvMsg_RegisterInterestGroupIdResponse(const char*, int cseq) {
  Answer("RecvMsg_RegisterInterestGroupIdResponse", nullptr, 0, cseq, 0, nullptr);
}

void RoomRecordingNotify::OnNotifyUserOnline(UserOnlineNotify_s const& record, int cseq, const char*) {
  Answer("OnNotifyUserOnline", &record, sizeof record, cseq, 0, nullptr);
}

void RoomRecordingNotify::OnNotifySendGift(SendGiftNotify_s const& record, int cseq, const char*) {
  Answer("OnNotifySendGift", &record, sizeof record, cseq, 0, nullptr);
}

void RoomRecordingNotify::OnNotifyControlMic(ControlMicNotify_s const& record, int cseq, const char*) {
  RoomCall call;
  call.slot = "OnNotifyControlMic";
  call.cseq = cseq;
  const auto* bytes = reinterpret_cast<const char*>(&record);
  call.record.assign(bytes, bytes + sizeof record);
  // The ids are read during the callback, since a test looks at the call later, when the list may
  // be gone.
  for (uint32_t i = 0; i < record.mic_users_count; ++i) call.ids.push_back(record.mic_users[i].uid);
  Add(std::move(call));
}

void RoomRecordingNotify::Answer(const char* slot, const void* record, size_t size, int cseq, int result,
                                 const char* status) {
  RoomCall call;
  call.slot = slot;
  call.cseq = cseq;
  call.result = result;
  if (status != nullptr) call.status = status;
  const auto* bytes = static_cast<const char*>(record);
  // A null record comes with size 0 and leaves the bytes empty.
  call.record.assign(bytes, bytes + size);
  Add(std::move(call));
}

void RoomRecordingNotify::Add(RoomCall call) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    calls_.push_back(std::move(call));
  }
  // Notifying after the lock is released lets a woken waiter take it at once.
  changed_.notify_all();
}
