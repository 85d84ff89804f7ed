// The players' video output and the host's preview, drawn through an emulated YV12 surface:
// each picture is copied row by row into the surface (pitch: the width rounded up to 32; rows
// cut at the pitch and at the surface's height) and the surface is presented to the target,
// which scales it to its window.
//
// Threads: create and destroy on the caller's thread; display on the engine's video thread
// under the output's render lock, which destroy takes too.
#pragma once

#include <cstdint>

#include "avgate/render/render_target.h"
#include "kestrap/kestrap.h"

namespace avgate {

struct VideoOutput;

// An output of width x height pictures for target; NULL for a NULL target or a size that is
// not positive.
VideoOutput* video_output_create(VyRenderTarget* target, int width, int height);
int video_output_destroy(VideoOutput* output);
// A picture for Kestrap with room for the decoded picture's planes (Y, U, V in one block), or
// NULL for an odd height.
KR_Frame* video_output_alloc_picture(const KR_Frame* decoded);
void video_output_free_picture(KR_Frame* picture);
// Copies the picture into the surface and presents it with the picture's pts.
void video_output_display(VideoOutput* output, const KR_Frame* picture);

// The surface's pitch for a width.
int SurfacePitch(int width);

}  // namespace avgate
