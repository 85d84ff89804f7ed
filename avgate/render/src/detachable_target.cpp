/*
 * Lets an owner stop receiving pictures at once while others still hold the target. The callback
 * and its lock live in a counted block, which the owner and each handle keep alive through Retain
 * and Release. Show calls the callback under the lock and detach empties it under the same lock,
 * so after detach no call is running or can begin.
 */
#include "avgate/render/detachable_target.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace avgate {

// What the engine holds: the target itself, first, and the owner's present until it detaches.
struct DetachableTarget::Shared {
  explicit Shared(Present p) : present(std::move(p)) {}

  static void Show(void* ctx, const uint8_t* const planes[3], const int linesizes[3], int width, int height,
                   int64_t pts) {
    auto* self = static_cast<Shared*>(ctx);
    // Held through the whole callback, so a callback that called detach itself would deadlock.
    std::lock_guard<std::mutex> hold(self->lock);
    if (self->present) self->present(planes, linesizes, width, height, pts);
  }
  static void Retain(void* ctx) { static_cast<Shared*>(ctx)->holds.fetch_add(1, std::memory_order_relaxed); }
  static void Release(void* ctx) {
    auto* self = static_cast<Shared*>(ctx);
    // Acquire and release ordering makes the other holders' last writes visible to the one that
    // deletes.
    if (self->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete self;
  }

  VyRenderTarget target{&Shared::Show, this, &Shared::Retain, &Shared::Release};
  std::mutex lock;
  Present present;            // empty once detached
  std::atomic<int> holds{1};  // the owner's and every handle's
};

DetachableTarget::DetachableTarget(Present present) : shared_(new Shared(std::move(present))) {}

DetachableTarget::~DetachableTarget() {
  detach();
  Shared::Release(shared_);
}

VyRenderTarget* DetachableTarget::target() const { return &shared_->target; }

void DetachableTarget::detach() {
  // Declared outside the locked block, so the callback and its captures are destroyed after the
  // lock is let go.
  Present gone;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    gone.swap(shared_->present);
  }
}

}  // namespace avgate
