// A parsed message object kept per thread and message type, so that the pushes that arrive by
// the thousand parse into objects whose strings and lists keep their memory from one push to the
// next instead of allocating and freeing it each time.
//
// Threads: each thread has its own objects. A lease held while a callback dispatches again on the
// same thread (a nested use of the same type) gets a fresh object of its own instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace talvik {

template <typename Message>
class ReusedMessage {
 public:
  ReusedMessage() {
    Slot& slot = ThreadSlot();
    if (slot.in_use) {
      message_ = &own_.emplace();
    } else {
      slot.in_use = true;
      held_ = &slot;
      message_ = &slot.message;
    }
  }
  ~ReusedMessage() {
    if (held_ == nullptr) return;
    // One large body would otherwise keep its memory for the thread's life.
    if (parsed_bytes_ > kKeepBelowBytes) held_->message = Message();
    held_->in_use = false;
  }
  ReusedMessage(const ReusedMessage&) = delete;
  ReusedMessage& operator=(const ReusedMessage&) = delete;

  // Replaces the whole content, as ParseFromArray does; false when the bytes do not decode (a
  // required field missing included).
  bool Parse(std::string_view bytes) {
    parsed_bytes_ = bytes.size();
    return message_->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
  }
  const Message& operator*() const { return *message_; }
  const Message* operator->() const { return message_; }

 private:
  static constexpr size_t kKeepBelowBytes = 64 * 1024;

  struct Slot {
    Message message;
    bool in_use = false;
  };
  static Slot& ThreadSlot() {
    thread_local Slot slot;
    return slot;
  }

  Slot* held_ = nullptr;
  Message* message_ = nullptr;
  std::optional<Message> own_;
  size_t parsed_bytes_ = 0;
};

}  // namespace talvik
