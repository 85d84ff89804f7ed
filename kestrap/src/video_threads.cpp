// The video decode thread ("VDT") and the display thread ("VPT") of a player.
#include <cstring>

#include "log.h"
#include "player.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace kestrap {
namespace {
// A stop passes through these states in turn: kStopAsked ends the decode loop, which sets
// kDecodeStopped; that ends the display loop, which frees the queued pictures and sets kStopped.
// The display side waits for kDecodeStopped and not kStopAsked, so the decoder has finished
// queueing before the clean-up starts.
enum ThreadState { kRunning = 0, kStopAsked = 2, kDecodeStopped = 3, kStopped = 4 };
enum PlayerState { kPlaying = 1, kHalted = 2, kDestroying = 3 };
std::atomic<bool> pictureFormatLogged{false};
}  // namespace

// Each turn of the outer loop is one playing session: wait until playing and open, open the
// stream, wait for a key packet, decode until told to stop, clean up. After a stop the thread goes
// round and idles for the next session; only kDestroying lets it return.
void Player::videoDecodeThread() {
  videoStreamResult_.set(0);
  readyThreads_.add(1);
  FramePtr frame = makeFrame();
  for (;;) {
    klog(AV_LOG_INFO, "[%d]VDT run...\n", 0);
    timer_->restart();
    bool opened = false;
    int noPicture = 0;
    PacketPtr inHand;
    for (;;) {
      if (vStatus_.get() == kStopAsked || cStatus_.get() == kDestroying) {
        klog(AV_LOG_WARNING, "[%d]VDT exit while 1\n", 0);
        break;
      }
      if (cStatus_.get() != kPlaying) {
        // Nobody else will report the display side stopped when it never ran.
        if (cStatus_.get() == kHalted && displayFailed_) vStatus_.setUnless(kStopped, kStopAsked);
        sleepMs(20);
        continue;
      }
      if (!vOpen_.get()) {
        sleepMs(20);
        continue;
      }
      if (!opened) {
        klog(AV_LOG_INFO, "[%d]VDT stream open\n", 0);
        int r = streamOps_.openVideo ? streamOps_.openVideo(streamOps_.context) : 0;
        // Set whatever openVideo returned, so a failed open is not repeated in this session and
        // closeVideo still runs at its end.
        opened = true;
        videoStreamResult_.set(r == 0 ? 1 : -1);
      }
      std::optional<PacketPtr> packet = videoPackets_.popWait(std::chrono::milliseconds(20));
      if (!packet) continue;
      // Packets before the first key packet are thrown away, as the decoder has no reference
      // pictures for them.
      if (!((*packet)->flags & AV_PKT_FLAG_KEY)) continue;
      klog(AV_LOG_INFO, "[%d]VDT go to work\n", 0);
      inHand = std::move(*packet);
      decodeVideoPackets(frame.get(), inHand, noPicture);
      klog(AV_LOG_WARNING, "[%d]VDT exit main loop\n", 0);
      break;
    }
    if (opened && streamOps_.closeVideo) streamOps_.closeVideo(streamOps_.context);
    // Drops reference and delayed pictures so the next session does not start from this one's; the
    // codec stays open for it.
    avcodec_flush_buffers(videoDecoder_.get());
    videoStreamResult_.set(-1);
    inHand.reset();
    while (videoPackets_.tryPop()) {
    }
    if (cStatus_.get() != kDestroying) {
      vStatus_.set(kDecodeStopped);
      klog(AV_LOG_INFO, "[%d]VDT stop!\n", 0);
      continue;
    }
    scaler_.reset();
    // With a failed display its thread has already ended, so the decode thread gives the final
    // state itself.
    vStatus_.set(displayFailed_ ? kStopped : kDecodeStopped);
    klog(AV_LOG_WARNING, "[%d]VDT destroy\n", 0);
    ended_.arrive();
    return;
  }
}

void Player::decodeVideoPackets(AVFrame* frame, PacketPtr& inHand, int& noPicture) {
  int64_t lastPts = AV_NOPTS_VALUE, lastDts = AV_NOPTS_VALUE;
  while (vStatus_.get() != kStopAsked && cStatus_.get() != kDestroying) {
    // The first turn decodes the key packet the caller already took off the queue; later turns
    // fetch their own.
    if (!inHand) {
      std::optional<PacketPtr> packet = videoPackets_.popWait(std::chrono::milliseconds(30));
      if (!packet) continue;
      inHand = std::move(*packet);
    }
    AVPacket* pkt = inHand.get();
    if (lastPts != AV_NOPTS_VALUE && pkt->pts <= lastPts)
      klog(AV_LOG_ERROR, "FF_threadDecodeVideo Video: key:%d  PTS-DIFF:%4lldms  DTS-DIFF:%4lldms  pts-dts=%lldus \n",
           pkt->flags & AV_PKT_FLAG_KEY, (long long)((pkt->pts - lastPts) / 1000),
           (long long)((pkt->dts - lastDts) / 1000), (long long)((pkt->pts - pkt->dts) / 1000));
    lastPts = pkt->pts;
    lastDts = pkt->dts;
    int frames = decodePacket(videoDecoder_.get(), pkt, frame, [this](AVFrame* f) { handPicture(f); });
    inHand.reset();
    if (frames < 0)
      klog(AV_LOG_WARNING, "[VDT] error %d\n", frames);
    else if (frames == 0)
      klog(AV_LOG_WARNING, "[VDT-got_picture] no %d\n", ++noPicture);
  }
}

void Player::handPicture(AVFrame* frame) {
  pixelFormat_ = frame->format;
  int64_t pts = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->pkt_dts;
  // Written back so that the recorder, the keeper and convertPicture all get the same time, with
  // the packet's dts standing in when the frame has no pts.
  frame->pts = pts;
  {
    std::lock_guard<std::mutex> hold(mp3Lock_);
    if (mp3_) mp3_->pictureInput(frame);
  }
  keeper_->pictureInput(frame);
  KR_Frame* picture = convertPicture(frame);
  if (!picture) return;
  lastPicturePts_ = pts;
  lastPictureTime_ = clock_();
  if (timer_->noteDecoded(pts))
    klog(AV_LOG_INFO, "[VDT] pic is enough to display packetQ:%d pictureQ:%d\n", videoPackets_.length(),
         pictures_.length());
  // From here the picture belongs to the queue and the display thread may free it at any moment.
  queuePicture(picture, pts);
}

// allocPicture is given the decoded picture's layout and supplies the target with its own size and
// format. When these match, the planes are copied; otherwise they are scaled and converted. The
// caller owns the result; null means no picture was allocated or no scaler could be made.
KR_Frame* Player::convertPicture(const AVFrame* frame) {
  KR_Frame decoded{};
  for (int i = 0; i < 8; ++i) {
    decoded.data[i] = frame->data[i];
    decoded.linesize[i] = frame->linesize[i];
  }
  decoded.format = frame->format;
  decoded.width = frame->width;
  decoded.height = frame->height;
  decoded.pts = frame->pts;
  KR_Frame* picture = videoOut_->allocPicture(&decoded, videoOut_->context);
  if (!picture) return nullptr;
  if (!pictureFormatLogged.exchange(true))
    klog(AV_LOG_ERROR, "FW=%d FH=%d FM=%d FS=%d--*2--PW=%d PH=%d PM=%d PS=%d\n", frame->width, frame->height,
         frame->format, frame->linesize[0], picture->width, picture->height, picture->format, picture->linesize[0]);
  int64_t began = clock_();
  bool copy = picture->width == frame->width && picture->height == frame->height && picture->format == frame->format;
  if (copy) {
    av_image_copy(picture->data, picture->linesize, const_cast<const uint8_t**>(frame->data), frame->linesize,
                  AVPixelFormat(frame->format), frame->width, frame->height);
  } else {
    // The scaler follows each picture's own size and format.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height, AVPixelFormat(frame->format),
                                       picture->width, picture->height, AVPixelFormat(picture->format), SWS_BICUBIC,
                                       nullptr, nullptr, nullptr));
    // sws_getCachedContext reuses or frees the context that release() handed over, so scaler_
    // holds only what it returned.
    if (!scaler_) {
      videoOut_->freePicture(picture, videoOut_->context);
      return nullptr;
    }
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, picture->data, picture->linesize);
  }
  klog(AV_LOG_INFO, "ST=%lldms,copy:%d ARGB=%d\n", (long long)((clock_() - began) / 1000), copy ? 1 : 0, 25);
  picture->pts = frame->pts;
  return picture;
}

void Player::queuePicture(KR_Frame* picture, int64_t pts) {
  KR_Frame* dropped = pictures_.withItems([&](std::deque<QueuedPicture>& items) -> KR_Frame* {
    KR_Frame* oldest = nullptr;
    // At the limit the oldest picture gives way to the new one. It is handed out and freed after
    // withItems returns, so the freePicture callback runs outside the queue's lock.
    if (int(items.size()) >= kMaxPictures) {
      oldest = items.front().picture;
      items.pop_front();
    }
    items.push_back({picture, pts});
    return oldest;
  });
  if (dropped) videoOut_->freePicture(dropped, videoOut_->context);
}

// pop waits for the lock, where tryPop could take a contended lock for an empty queue and leave
// pictures behind.
void Player::freeAllPictures() {
  while (std::optional<QueuedPicture> p = pictures_.pop()) videoOut_->freePicture(p->picture, videoOut_->context);
}

void Player::displayThread() {
  if (videoOut_->create(videoOut_->context, config_.vWidth, config_.vHeight) != 0) {
    klog(AV_LOG_WARNING, "EEEEEEE [%d]VPT output create failed\n", 0);
    // The results are set before readyThreads_ is raised, so whoever waits for that count finds
    // them. arrive is still called, so the count of ended threads comes out.
    displayFailed_ = true;
    displayStartResult_.set(-1);
    readyThreads_.add(1);
    ended_.arrive();
    return;
  }
  displayCreated_ = true;
  displayStartResult_.set(0);
  readyThreads_.add(1);
  for (;;) {
    klog(AV_LOG_INFO, "[%d]VPT run...\n", 0);
    bool work = false;
    for (;;) {
      if (vStatus_.get() == kDecodeStopped || cStatus_.get() == kDestroying) {
        klog(AV_LOG_WARNING, "[%d]VPT exit while 1\n", 0);
        break;
      }
      if (cStatus_.get() == kPlaying && vOpen_.get()) {
        work = true;
        break;
      }
      sleepMs(20);
    }
    if (work) {
      klog(AV_LOG_INFO, "[%d]VPT go to work\n", 0);
      if (videoOut_->start(videoOut_->context) != 0) {
        klog(AV_LOG_WARNING, "EEEEEEE [%d]VPT output start failed\n", 0);
        displayStartResult_.set(-1);
      } else {
        displayStartResult_.set(1);
      }
      std::optional<QueuedPicture> inHand;
      while (vStatus_.get() != kDecodeStopped && cStatus_.get() != kDestroying) {
        // A picture that is not due stays in hand for the next turn; pictures_.length() below
        // counts only those behind it.
        if (!inHand && !(inHand = pictures_.popWait(std::chrono::milliseconds(10)))) continue;
        // Blocks read in this mode bring no pts, so pictures are shown as they come, without the
        // timer.
        if (framingMode_ == 0) {
          videoOut_->display(inHand->picture, videoOut_->context);
          videoOut_->freePicture(inHand->picture, videoOut_->context);
          inHand.reset();
          continue;
        }
        int64_t now = clock_();
        switch (timer_->decide(inHand->pts, now, pictures_.length())) {
          case PictureTimer::Verdict::Show:
            videoOut_->display(inHand->picture, videoOut_->context);
            lastShownPts_ = inHand->pts;
            lastShownTime_ = now;
            [[fallthrough]];
          case PictureTimer::Verdict::DropLate:
          case PictureTimer::Verdict::DropBackwards:
            videoOut_->freePicture(inHand->picture, videoOut_->context);
            inHand.reset();
            break;
          case PictureTimer::Verdict::Collecting: sleepMs(3); break;
          case PictureTimer::Verdict::Wait: sleepMs(1); break;
        }
      }
      videoOut_->stop(videoOut_->context);
      klog(AV_LOG_WARNING, "[%d]VPT exit main loop\n", 0);
      // The loop can end while a picture is still waiting its turn; freeAllPictures would not find
      // it, as it has left the queue.
      if (inHand) videoOut_->freePicture(inHand->picture, videoOut_->context);
    }
    displayStartResult_.set(-1);
    if (cStatus_.get() != kDestroying) {
      // Done before kStopped is announced, since a new session may begin as soon as that state is
      // seen.
      freeAllPictures();
      vStatus_.set(kStopped);
      klog(AV_LOG_WARNING, "[%d]VPT stop!\n", 0);
      continue;
    }
    klog(AV_LOG_INFO, "[%d]VPT destroy\n", 0);
    ended_.arrive();
    return;
  }
}

}  // namespace kestrap
