/*
 * Checks the path from a decoded frame through the output's surface to a target, and how a
 * detachable target ends. Decoded builds the source planes, CaptureTarget records what comes out,
 * and checksums of both sides are compared. Displaying is synchronous, so those tests read the
 * capture without waiting. The last test uses threads and promises to hold a picture open while
 * its owner detaches.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "avgate/render/capture_target.h"
#include "avgate/render/detachable_target.h"
#include "avgate/render/held_target.h"
#include "avgate/render/video_render.h"

namespace avgate {
namespace {

// A decoded picture of three planes filled with a pattern, with the line sizes given.
struct Decoded {
  Decoded(int width, int height, int y_linesize, int c_linesize, uint8_t seed) {
    frame.width = width;
    frame.height = height;
    frame.linesize[0] = y_linesize;
    frame.linesize[1] = frame.linesize[2] = c_linesize;
    planes[0].resize(static_cast<size_t>(y_linesize) * static_cast<size_t>(height));
    planes[1].resize(static_cast<size_t>(c_linesize) * static_cast<size_t>(height / 2));
    planes[2].resize(planes[1].size());
    for (int p = 0; p < 3; ++p) {
      // The step is 3, 4 or 5 by plane, so swapped planes change the checksum: byte 10 with seed 1
      // is 31 in Y, 41 in U and 51 in V.
      for (size_t i = 0; i < planes[p].size(); ++i) planes[p][i] = static_cast<uint8_t>(i * (p + 3) + seed);
      frame.data[p] = planes[p].data();
    }
  }
  KR_Frame frame{};
  std::vector<uint8_t> planes[3];
};

TEST(VideoRender, OddHeightsAreRefusedAndEvenOnesGetOneBlockOfThreePlanes) {
  // The folder must be set before the first log line of the process, since the process log picks
  // its folder once. mkdtemp replaces the X's in place, so folder then holds the real name.
  char folder[] = "/tmp/vy_render_log_XXXXXX";
  ::setenv("VY_LOG_DIR", ::mkdtemp(folder), 1);
  Decoded odd(480, 361, 480, 240, 1);
  EXPECT_EQ(video_output_alloc_picture(&odd.frame), nullptr);
  std::ifstream log(std::string(folder) + "/log.txt");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("GLSerfaceView don't support the height 361\n"), std::string::npos);

  Decoded even(480, 360, 512, 256, 1);
  KR_Frame* picture = video_output_alloc_picture(&even.frame);
  ASSERT_NE(picture, nullptr);
  // Y takes 360 * 512 = 184320 bytes and U 360 * 256 / 2 = 46080, with no gap between the planes.
  EXPECT_EQ(picture->data[1], picture->data[0] + 360 * 512);
  EXPECT_EQ(picture->data[2], picture->data[1] + 360 * 256 / 2);
  EXPECT_EQ(picture->linesize[1], 256);
  EXPECT_EQ(picture->width, 480);
  video_output_free_picture(picture);
}

TEST(VideoRender, SurfaceRowsAreCutAtThePitchAndTheSurfaceHeight) {
  struct Case {
    int surface_width, surface_height;          // what the output was created for
    int width, height, y_linesize, c_linesize;  // the picture shown
  };
  const std::vector<Case> cases = {
      {320, 240, 320, 240, 320, 160},  // exact
      {300, 240, 300, 240, 304, 152},  // pitch 320: the whole row fits
      {320, 240, 320, 240, 400, 200},  // line sizes wider than the pitch are cut
      {320, 240, 320, 300, 320, 160},  // taller than the surface: cut at its height
  };
  // A fresh capture and output for each case, so exactly one picture is expected and no bytes are
  // left from another size.
  for (const Case& c : cases) {
    CaptureTarget capture;
    VideoOutput* output = video_output_create(capture.target(), c.surface_width, c.surface_height);
    ASSERT_NE(output, nullptr);
    Decoded decoded(c.width, c.height, c.y_linesize, c.c_linesize, 7);
    decoded.frame.pts = 4242;
    video_output_display(output, &decoded.frame);
    EXPECT_EQ(video_output_destroy(output), 0);
    const auto pictures = capture.pictures();
    ASSERT_EQ(pictures.size(), 1u);
    const CapturedPicture& shown = pictures[0];
    const int pitch = SurfacePitch(c.surface_width);
    EXPECT_EQ(shown.linesizes, (std::vector<int>{pitch, pitch / 2, pitch / 2}));
    EXPECT_EQ(shown.width, c.surface_width);
    EXPECT_EQ(shown.height, c.surface_height);
    EXPECT_EQ(shown.pts, 4242);
    // The source is summed with its own line size but the surface's width and height, which leaves
    // out just what the copy cuts. For the 400-byte lines that is the first 320 bytes of each row;
    // for 300 rows it is the first 240.
    EXPECT_EQ(shown.y_checksum,
              PlaneChecksum(decoded.planes[0].data(), c.y_linesize, c.surface_width, c.surface_height));
    EXPECT_EQ(shown.u_checksum,
              PlaneChecksum(decoded.planes[1].data(), c.c_linesize, c.surface_width / 2, c.surface_height / 2));
    EXPECT_EQ(shown.v_checksum,
              PlaneChecksum(decoded.planes[2].data(), c.c_linesize, c.surface_width / 2, c.surface_height / 2));
  }
  EXPECT_EQ(SurfacePitch(300), 320);
  EXPECT_EQ(SurfacePitch(320), 320);
}

TEST(VideoRender, CaptureTargetKeepsEachPicturesPtsAndPresentTime) {
  CaptureTarget capture;
  VideoOutput* output = video_output_create(capture.target(), 64, 48);
  for (int i = 0; i < 3; ++i) {
    // The seed shifts each byte of the pattern, so the pictures differ in every plane.
    Decoded decoded(64, 48, 64, 32, static_cast<uint8_t>(i));
    decoded.frame.pts = 1000 * i;
    video_output_display(output, &decoded.frame);
  }
  video_output_destroy(output);
  const auto pictures = capture.pictures();
  ASSERT_EQ(pictures.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pictures[i].pts, 1000 * static_cast<int64_t>(i));
  EXPECT_NE(pictures[0].y_checksum, pictures[1].y_checksum) << "different pictures";
  // Not strictly less, as two presents may fall within the same microsecond.
  EXPECT_LE(pictures[0].presented_us, pictures[2].presented_us);
  EXPECT_EQ(video_output_create(nullptr, 64, 48), nullptr);
  EXPECT_EQ(video_output_create(capture.target(), 0, 48), nullptr);
}

// A window that goes while a player draws into it: its detach waits for the picture under way,
// nothing reaches it after that, and the target the player holds outlives it until let go.
TEST(DetachableTarget, DetachWaitsForThePictureUnderWayAndTheHeldTargetOutlivesItsOwner) {
  std::atomic<int> shown{0};
  std::atomic<bool> finished{false};
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  auto owner = std::make_unique<DetachableTarget>([&](const uint8_t* const*, const int*, int, int, int64_t) {
    // Only the first picture blocks; a second set_value on the same promise would throw.
    if (++shown == 1) {
      entered.set_value();
      released.wait();
      // Set as the callback's last act, so a detach that returned too early would find it still
      // false.
      finished = true;
    }
  });
  const HeldTarget player(owner->target());
  Decoded decoded(64, 48, 64, 32, 1);
  const uint8_t* const planes[3] = {decoded.planes[0].data(), decoded.planes[1].data(), decoded.planes[2].data()};
  const int linesizes[3] = {64, 32, 32};
  const auto present = [&] { player.get()->present(player.get()->ctx, planes, linesizes, 64, 48, 0); };

  std::thread display(present);
  // Waits until the callback is running, and so holds the target's lock, before detach is tried.
  entered.get_future().wait();
  std::thread detaching([&] {
    owner->detach();
    EXPECT_TRUE(finished) << "detach returned while a picture was under way";
  });
  // The pause only gives detach time to reach the lock; if it came later the test would still pass
  // but prove less.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // detach is waiting by now
  release.set_value();
  display.join();
  detaching.join();

  // The first call meets an emptied callback. The second comes after the owner is gone and relies
  // on the player's hold to keep the target's memory, and shown stays at 1 through both.
  present();
  owner.reset();
  present();
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace avgate
