// A frame sender for tests: keeps every frame instead of sending it, and notes how many host
// callbacks had been made when it was sent, so a test can tell an acknowledgement from a frame
// sent after the callback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/frame_sender.h"
#include "recording_notify.h"

struct SentFrame {
  talvik::FrameRoute route;
  uint16_t cmd_id;
  std::string body;
  uint8_t mode;
  uint32_t cseq;
  size_t callbacks_before;
};

class RecordingSender final : public talvik::FrameSender {
 public:
  explicit RecordingSender(const RecordingNotify* notify = nullptr) : notify_(notify) {}

  uint32_t Send(talvik::FrameRoute route, uint16_t cmd_id, const std::string& body, uint8_t mode,
                uint32_t cseq) override {
    const bool request = mode == talvik::kModeRequest || mode == talvik::kModeOneWay;
    const uint32_t issued = request ? next_cseq++ : cseq;
    frames.push_back({route, cmd_id, body, mode, issued, notify_ ? notify_->calls().size() : 0});
    return issued;
  }

  std::vector<SentFrame> frames;
  uint32_t next_cseq = 1;  // what the next request is numbered

 private:
  const RecordingNotify* notify_;
};
