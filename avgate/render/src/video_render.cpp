/*
 * Copies decoded YUV pictures into a surface of fixed size and presents that surface to a render
 * target. An output is created for one size, shown any number of pictures, then destroyed;
 * render_lock keeps displays from overlapping and lets a running one finish before the delete. The
 * picture functions separately allocate and free frames whose three planes share one block.
 */
#include "avgate/render/video_render.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "avgate/media_log.h"

namespace avgate {

struct VideoOutput {
  std::mutex render_lock;
  VyRenderTarget* target = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  std::vector<uint8_t> surface;  // Y, then V, then U, as YV12 lays them out
};

// Rounds up to a multiple of 32: 300 gives 331 / 32 * 32 = 320, and 320 stays 320.
int SurfacePitch(int width) { return (width + 31) / 32 * 32; }

VideoOutput* video_output_create(VyRenderTarget* target, int width, int height) {
  log_print(kLogInfo, "---windows_video_create--- enter %p\n", static_cast<void*>(target));
  if (!target || !target->present || width <= 0 || height <= 0) return nullptr;
  auto* output = new VideoOutput;
  // Kept as a bare pointer without a retain, so the caller must keep the target alive until the
  // output is destroyed.
  output->target = target;
  output->width = width;
  output->height = height;
  output->pitch = SurfacePitch(width);
  const size_t luma = static_cast<size_t>(output->pitch) * static_cast<size_t>(height);
  // Two quarter-size chroma planes take half the luma: 320x240 needs 76800 + 38400 bytes.
  output->surface.assign(luma + luma / 2, 0);
  log_print(kLogInfo, "---windows_video_create---- leave\n");
  return output;
}

int video_output_destroy(VideoOutput* output) {
  log_print(kLogInfo, "--windows_video_destroy---- enter\n");
  if (!output) return -1;
  {
    // The scope ends before the delete, since a mutex must not be destroyed while locked.
    std::lock_guard<std::mutex> hold(output->render_lock);  // a display under way ends first
  }
  delete output;
  log_print(kLogInfo, "--windows_video_destroy---- leave\n");
  return 0;
}

// Only the layout is taken from decoded: the new planes are zeroed, and neither pixels nor pts are
// copied. Odd heights are refused because chroma has half the rows.
KR_Frame* video_output_alloc_picture(const KR_Frame* decoded) {
  if (!decoded) return nullptr;
  const int height = decoded->height;
  if (height % 2 != 0 || height <= 0) {
    log_print(kLogError, "GLSerfaceView don't support the height %d\n", height);
    return nullptr;
  }
  const size_t rows = static_cast<size_t>(height);
  const size_t y_bytes = rows * static_cast<size_t>(decoded->linesize[0]);
  const size_t u_bytes = rows * static_cast<size_t>(decoded->linesize[1]) / 2;
  const size_t v_bytes = rows * static_cast<size_t>(decoded->linesize[2]) / 2;
  auto* picture = new KR_Frame{};
  picture->data[0] = new uint8_t[y_bytes + u_bytes + v_bytes]();
  picture->data[1] = picture->data[0] + y_bytes;
  picture->data[2] = picture->data[1] + u_bytes;
  for (int i = 0; i < 3; ++i) picture->linesize[i] = decoded->linesize[i];
  picture->width = decoded->width;
  picture->height = height;
  return picture;
}

void video_output_free_picture(KR_Frame* picture) {
  if (!picture) return;
  // data[0] owns the block and the other two point into it, so one delete[] frees all three
  // planes.
  delete[] picture->data[0];
  delete picture;
}

namespace {

// Copies rows of a plane into the surface, each cut at the surface's pitch and the copy cut at
// the surface's rows.
void CopyPlane(const uint8_t* from, int from_linesize, int from_rows, uint8_t* to, int to_pitch, int to_rows) {
  // A missing plane leaves what the surface held before.
  if (!from || from_linesize <= 0) return;
  // Line sizes, not picture widths, set the length: 400 into a pitch of 320 copies 320 bytes,
  // while 304 leaves the last 16 of each row as they were.
  const size_t row_bytes = static_cast<size_t>(std::min(from_linesize, to_pitch));
  for (int row = 0; row < std::min(from_rows, to_rows); ++row) {
    std::memcpy(to + static_cast<size_t>(row) * static_cast<size_t>(to_pitch),
                from + static_cast<size_t>(row) * static_cast<size_t>(from_linesize), row_bytes);
  }
}

}  // namespace

void video_output_display(VideoOutput* output, const KR_Frame* picture) {
  if (!output || !picture) return;
  std::lock_guard<std::mutex> hold(output->render_lock);
  const int pitch = output->pitch, rows = output->height;
  uint8_t* y = output->surface.data();
  uint8_t* v = y + static_cast<size_t>(pitch) * static_cast<size_t>(rows);
  // With pitch 320 and 240 rows, V begins at 76800 and U at 76800 + 160 * 120 = 96000.
  uint8_t* u = v + static_cast<size_t>(pitch / 2) * static_cast<size_t>(rows / 2);
  CopyPlane(picture->data[0], picture->linesize[0], picture->height, y, pitch, rows);
  CopyPlane(picture->data[2], picture->linesize[2], picture->height / 2, v, pitch / 2, rows / 2);
  CopyPlane(picture->data[1], picture->linesize[1], picture->height / 2, u, pitch / 2, rows / 2);
  const uint8_t* const planes[3] = {y, u, v};
  const int linesizes[3] = {pitch, pitch / 2, pitch / 2};
  // Called with the lock held, so the target must not display to or destroy this output from
  // within. The planes are the shared surface, which the next picture overwrites, and the size
  // given is the surface's, not the picture's.
  output->target->present(output->target->ctx, planes, linesizes, output->width, output->height, picture->pts);
}

}  // namespace avgate
