// A render target for an owner that may go while the engine still draws into it (a window the
// user closes): pictures reach the owner's present until the owner detaches it, which waits for
// one under way, and reach nothing after that. The target handed to the engine counts its holds
// (render_target.h) and lives on until the owner and every handle that retained it let it go, so
// a player that outlives the window presents into nothing rather than into freed memory.
//
// Threads: made, detached and destroyed on the owner's thread; present on the engine's video
// thread, under the target's lock, so that what present touches is touched by one thread at a
// time until detach returns; the holds on any thread.
#pragma once

#include <cstdint>
#include <functional>

#include "avgate/render/render_target.h"

namespace avgate {

class DetachableTarget {
 public:
  using Present =
      std::function<void(const uint8_t* const planes[3], const int linesizes[3], int width, int height, int64_t pts)>;

  explicit DetachableTarget(Present present);
  // Detaches, then lets go of the owner's hold.
  ~DetachableTarget();
  DetachableTarget(const DetachableTarget&) = delete;
  DetachableTarget& operator=(const DetachableTarget&) = delete;

  // What the engine is given.
  VyRenderTarget* target() const;
  // No picture reaches present once this returned. Never from within present.
  void detach();

 private:
  struct Shared;
  Shared* const shared_;
};

}  // namespace avgate
