// When a decoded picture is shown: no synchronisation with the audio. Once the decoded
// pictures span more than the output's threshold, the first picture shown fixes the relation
// between picture timestamps and the clock; a later picture is shown when the clock reaches
// its place, dropped when it is more than 400 ms overdue or its pts goes backwards.
//
// Threads: noteDecoded runs on the video decode thread, decide on the display thread; the
// sync state between them is atomic, everything else belongs to one side.
#pragma once

#include <atomic>
#include <cstdint>

namespace kestrap {

class PictureTimer {
 public:
  enum class Verdict { Show, Wait, Collecting, DropLate, DropBackwards };
  static constexpr int64_t kMaxLateUs = 400000;

  // timed is false for headerless streams, whose pictures carry no pts: shown at once.
  PictureTimer(int64_t thresholdUs, bool timed) : thresholdUs_(thresholdUs), timed_(timed) {}

  // Decode side: back to collecting, with no reference pts (each restart of video).
  void restart();
  // Decode side: returns true the first time the decoded pictures span enough to present.
  bool noteDecoded(int64_t pts);

  // Display side: the verdict for the picture in hand at time nowUs (queued: pictures waiting
  // behind it, for the log).
  Verdict decide(int64_t pts, int64_t nowUs, int queued = 0);

  int64_t lastShownPts() const { return lastPts_; }
  int64_t basePts() const { return basePts_; }
  int64_t baseTime() const { return baseTime_; }

 private:
  enum Sync { kCollecting = 0, kEnough = 1, kPresenting = 2 };
  const int64_t thresholdUs_;
  const bool timed_;
  std::atomic<int> sync_{kCollecting};
  bool haveReference_ = false;
  int64_t referencePts_ = 0;
  int64_t basePts_ = 0;
  int64_t baseTime_ = 0;
  int64_t lastPts_ = 0;
  int64_t lastTime_ = 0;
};

}  // namespace kestrap
