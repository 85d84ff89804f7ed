/* Where the media engine shows video: the "window" of a player or of the host's preview. The
 * engine calls present with a YV12 picture in three planes (Y, U, V), their line sizes, the
 * picture's size and its presentation time; the planes are valid during the call only.
 *
 * A target whose owner may go while the engine still holds it (a window the user closes) gives
 * retain and release: a handle made with the target (a player, a host) retains it when it takes
 * it and releases it once it presents no more, and the target lives as long as one of them holds
 * it (see detachable_target.h). They are NULL for a target that outlives every handle given it.
 *
 * Threads: present runs on the engine's video thread (a player's display thread or the
 * recorder's preview thread), never on two threads at once for one target; retain and release
 * on any thread. */
#ifndef AVGATE_RENDER_RENDER_TARGET_H
#define AVGATE_RENDER_RENDER_TARGET_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VyRenderTarget {
  void (*present)(void* ctx, const uint8_t* const planes[3], const int linesizes[3], int width, int height,
                  int64_t pts);
  void* ctx;
  void (*retain)(void* ctx);
  void (*release)(void* ctx);
} VyRenderTarget;

#ifdef __cplusplus
}
#endif

#endif
