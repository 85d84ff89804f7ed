// A handle's hold on the render target it was made with (a player's window, a host's preview),
// from when it takes the target to its own end, after its last present: a target that counts its
// holds (render_target.h) lives at least that long, whoever owned it. The hold keeps what its end
// needs, so that it never reads a target that does not count its holds once it was given; empty
// for no target.
//
// Threads: the thread that makes and ends the handle.
#pragma once

#include <utility>

#include "avgate/render/render_target.h"

namespace avgate {

class HeldTarget {
 public:
  HeldTarget() = default;
  explicit HeldTarget(VyRenderTarget* target)
      : target_(target), release_(target ? target->release : nullptr), ctx_(target ? target->ctx : nullptr) {
    if (target_ && target_->retain) target_->retain(ctx_);
  }
  ~HeldTarget() {
    if (release_) release_(ctx_);
  }
  HeldTarget(HeldTarget&& other) noexcept
      : target_(std::exchange(other.target_, nullptr)),
        release_(std::exchange(other.release_, nullptr)),
        ctx_(std::exchange(other.ctx_, nullptr)) {}
  HeldTarget& operator=(HeldTarget&& other) noexcept {
    std::swap(target_, other.target_);
    std::swap(release_, other.release_);
    std::swap(ctx_, other.ctx_);
    return *this;
  }
  HeldTarget(const HeldTarget&) = delete;
  HeldTarget& operator=(const HeldTarget&) = delete;

  VyRenderTarget* get() const { return target_; }

 private:
  VyRenderTarget* target_ = nullptr;
  void (*release_)(void* ctx) = nullptr;
  void* ctx_ = nullptr;
};

}  // namespace avgate
