// A handle's hold on the render target it was made with (a player's window, a host's preview),
// from when it takes the target to its own end, after its last present: a target that counts its
// holds (render_target.h) lives at least that long, whoever owned it. Empty for no target.
//
// Threads: the thread that makes and ends the handle.
#pragma once

#include <utility>

#include "avgate/render/render_target.h"

namespace avgate {

class HeldTarget {
 public:
  HeldTarget() = default;
  explicit HeldTarget(VyRenderTarget* target) : target_(target) {
    if (target_ && target_->retain) target_->retain(target_->ctx);
  }
  ~HeldTarget() {
    if (target_ && target_->release) target_->release(target_->ctx);
  }
  HeldTarget(HeldTarget&& other) noexcept : target_(std::exchange(other.target_, nullptr)) {}
  HeldTarget& operator=(HeldTarget&& other) noexcept {
    std::swap(target_, other.target_);
    return *this;
  }
  HeldTarget(const HeldTarget&) = delete;
  HeldTarget& operator=(const HeldTarget&) = delete;

  VyRenderTarget* get() const { return target_; }

 private:
  VyRenderTarget* target_ = nullptr;
};

}  // namespace avgate
