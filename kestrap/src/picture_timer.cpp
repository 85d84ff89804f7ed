/*
 * Gives each decoded picture a verdict in two stages. noteDecoded measures the pts span from its
 * reference and moves the sync state to kEnough; the next decide takes that over to kPresenting
 * and pins its picture's pts to the present time, from which later pictures get their due time.
 */
#include "picture_timer.h"

#include "log.h"

namespace kestrap {

void PictureTimer::restart() {
  sync_.store(kCollecting);
  haveReference_ = false;
}

bool PictureTimer::noteDecoded(int64_t pts) {
  // A first pts of 0 says nothing about the clock; the first non-zero one is the reference.
  if (!haveReference_) {
    if (pts == 0) return false;
    haveReference_ = true;
    referencePts_ = pts;
    return false;
  }
  if (sync_.load() == kCollecting && pts - referencePts_ > thresholdUs_) {
    sync_.store(kEnough);
    return true;
  }
  return false;
}

PictureTimer::Verdict PictureTimer::decide(int64_t pts, int64_t now, int queued) {
  if (!timed_) return Verdict::Show;
  int expected = kEnough;
  // Succeeds once per kEnough, so one picture sets the base until a restart.
  if (sync_.compare_exchange_strong(expected, kPresenting)) {
    basePts_ = pts;
    baseTime_ = now;
    lastPts_ = pts;
    lastTime_ = now;
    klog(AV_LOG_INFO, "##VPT StartTime SystemStartTime:%lld,PicStartTime:%lld,Plus:%lld\n", (long long)baseTime_,
         (long long)basePts_, (long long)(baseTime_ + basePts_));
  }
  if (sync_.load() != kPresenting) return Verdict::Collecting;
  if (pts < lastPts_) {
    klog(AV_LOG_INFO, "##PTS error,LF-PTS:%lld,CF-PTS:%lld\n", (long long)lastPts_, (long long)pts);
    return Verdict::DropBackwards;
  }
  // With base pts 2000000 pinned at time 50000000, pts 2040000 is due at 50040000: Wait before
  // that, Show up to 50440000, DropLate after.
  int64_t due = baseTime_ + pts - basePts_;
  if (now > due + kMaxLateUs) {
    int64_t late = now - due;
    klog(AV_LOG_WARNING, "##Too slowly %llds:%lldms Diff %lldms queue:%d\n", (long long)(late / 1000000),
         (long long)(late % 1000000 / 1000), (long long)((pts - lastPts_) / 1000), queued);
    lastPts_ = pts;
    lastTime_ = now;
    return Verdict::DropLate;
  }
  if (due <= now) {
    lastPts_ = pts;
    lastTime_ = now;
    return Verdict::Show;
  }
  return Verdict::Wait;
}

}  // namespace kestrap
