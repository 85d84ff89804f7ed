/*
 * Runs cameras through open, start, stop and close and checks the pictures they deliver. A
 * callback copies each picture under a lock while the test thread waits for a count; Capture then
 * closes the camera and returns the copies. Stamp checks read sender id, counter and time back out
 * of the picture's luma. The fixture selects virtual devices; the last test stands outside it and
 * uses a V4L2 camera if one is listed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "avgate/capture/audio_devices.h"
#include "avgate/capture/camera.h"
#include "avgate/capture/camera_stamp.h"
#include "camera_source.h"

namespace avgate {
namespace {

// A negative height means the rows are stored bottom-up; pts is in microseconds.
struct Picture {
  int format, width, height;
  int64_t pts;
  std::vector<uint8_t> bytes;
};

class Pictures {
 public:
  // self is the pointer given to camera_capture_open, so the Pictures must outlive the camera.
  static void Take(KR_Frame* frame, void* self) { static_cast<Pictures*>(self)->Add(frame); }
  void Add(const KR_Frame* frame) {
    std::lock_guard<std::mutex> hold(lock_);
    // Copies plane 0 alone, taking linesize[0] as the byte size of the whole picture, not of one
    // row: 153600 for 320x240 YUY2.
    pictures_.push_back({frame->format, frame->width, frame->height, frame->pts,
                         std::vector<uint8_t>(frame->data[0], frame->data[0] + frame->linesize[0])});
    changed_.notify_all();
  }
  bool WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::unique_lock<std::mutex> hold(lock_);
    // The predicate also counts pictures that came before the wait, and more than count will do,
    // since the camera keeps delivering.
    return changed_.wait_for(hold, limit, [&] { return pictures_.size() >= count; });
  }
  std::vector<Picture> pictures() {
    std::lock_guard<std::mutex> hold(lock_);
    return pictures_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Picture> pictures_;
};

// The luma of a YUY2 picture, or of a bottom-up RGB24 one.
LumaAt LumaOf(const Picture& p) {
  const int width = p.width, rows = std::abs(p.height);
  if (p.format == KR_RAW_RGB24) {
    // Top row y = 0 is the last one stored, row 239 of 240. The middle byte of each three stands
    // for luma. The lambda refers to p, which must outlive it.
    return [&p, width, rows](int x, int y) { return p.bytes[(static_cast<size_t>(rows - 1 - y) * width + x) * 3 + 1]; };
  }
  // Luma is the first of two bytes per pixel: x = 3, y = 1 at width 320 reads byte 646.
  return [&p, width](int x, int y) { return p.bytes[(static_cast<size_t>(y) * width + x) * 2]; };
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("VY_MEDIA_DEVICES", "virtual", 1); }

  std::vector<Picture> Capture(const char* id, int width, int height, int fps, int raw_type, size_t count) {
    Pictures pictures;
    CameraCapture* camera = camera_capture_open(id, width, height, fps, raw_type, Pictures::Take, &pictures);
    EXPECT_NE(camera, nullptr);
    // ASSERT_NE cannot be used in a function that returns a value, hence this explicit return.
    if (!camera) return {};
    EXPECT_EQ(camera_capture_start(camera), 0);
    EXPECT_TRUE(pictures.WaitFor(count));
    // Closed before the local Pictures that its callback writes to goes away.
    camera_capture_close(camera);
    return pictures.pictures();
  }
};

TEST_F(CameraTest, SyntheticCameraDeliversStampedPicturesAt30FramesPerSecond) {
  // Taken before the camera opens, so it is a lower bound for the start of the schedule.
  const int64_t asked_us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const auto pictures = Capture("vy:cam:yuy2:320x240@30:id=77", 320, 240, 30, KR_RAW_YUY2, 31);
  ASSERT_GE(pictures.size(), 31u);
  for (size_t i = 0; i < 31; ++i) {
    const Picture& p = pictures[i];
    ASSERT_EQ(p.format, KR_RAW_YUY2);
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 240);
    ASSERT_EQ(p.bytes.size(), 320u * 240 * 2);
    CameraStamp stamp;
    ASSERT_TRUE(ReadStamp(LumaOf(p), p.width, p.height, &stamp)) << "picture " << i;
    EXPECT_EQ(stamp.sender_id, 77u);
    EXPECT_EQ(stamp.counter, i);
    // The stamp keeps whole milliseconds, so the microseconds are cut off: 1234567 gives 1234.
    EXPECT_EQ(static_cast<int64_t>(stamp.capture_ms), p.pts / 1000);
  }
  // Pictures are due on a fixed schedule of 30 a second from the start. A busy machine may deliver
  // one late, never early, so a camera running fast shows as a picture ahead of its slot.
  for (size_t i = 0; i < 31; ++i) {
    // Picture 10 is due 333333 us after the start and passes from 331333 on.
    EXPECT_GE(pictures[i].pts - asked_us, static_cast<int64_t>(i) * 1000000 / 30 - 2000) << "picture " << i;
  }
}

TEST_F(CameraTest, Rgb24PicturesComeBottomUpWithTheirStamp) {
  const auto pictures = Capture("vy:cam:rgb24:320x240@30:id=5", 320, 240, 30, KR_RAW_RGB24, 2);
  ASSERT_GE(pictures.size(), 2u);
  const Picture& p = pictures[1];
  EXPECT_EQ(p.format, KR_RAW_RGB24);
  EXPECT_EQ(p.height, -240) << "bottom-up rows";
  EXPECT_EQ(p.bytes.size(), 320u * 240 * 3);
  CameraStamp stamp;
  // The height is given as 240 because p.height is negative here.
  ASSERT_TRUE(ReadStamp(LumaOf(p), p.width, 240, &stamp));
  EXPECT_EQ(stamp.sender_id, 5u);
  EXPECT_EQ(stamp.counter, 1u);
}

TEST_F(CameraTest, WrongSizeAndFlashVariants) {
  const auto wide = Capture("vy:cam:yuy2:320x240@30:wrongsize", 320, 240, 30, KR_RAW_YUY2, 1);
  ASSERT_FALSE(wide.empty());
  EXPECT_EQ(wide[0].width, 336);

  const auto flashed = Capture("vy:cam:yuy2:320x240@30:flash=0", 320, 240, 30, KR_RAW_YUY2, 1);
  ASSERT_FALSE(flashed.empty());
  CameraStamp stamp;
  // The flash whitens picture 0, leaving no stamp to read.
  EXPECT_FALSE(ReadStamp(LumaOf(flashed[0]), 320, 240, &stamp));
  EXPECT_EQ(flashed[0].bytes[0], 235) << "all white";
}

TEST_F(CameraTest, ZeroFramesPerSecondDeliversNothing) {
  Pictures pictures;
  CameraCapture* camera =
      camera_capture_open("vy:cam:yuy2:320x240@0", 320, 240, 30, KR_RAW_YUY2, Pictures::Take, &pictures);
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera_capture_start(camera), 0);
  // At 30 a second, 300 ms would have brought about nine pictures.
  EXPECT_FALSE(pictures.WaitFor(1, std::chrono::milliseconds(300)));
  EXPECT_EQ(camera_capture_stop(camera), 0);
  EXPECT_EQ(camera_capture_stop(camera), -1) << "not running";
  camera_capture_close(camera);
}

TEST_F(CameraTest, CamerasAreListedAndFoundByName) {
  SetSyntheticCameras({"vy:cam:yuy2:320x240@30", "vy:cam:rgb24:640x480@15"});
  EXPECT_EQ(ListVideoDevices(nullptr, 0, 0), 2);
  char first[8], second[64];
  char* names[2] = {first, second};
  EXPECT_EQ(ListVideoDevices(names, 2, 8), 2);
  // Eight bytes hold seven characters and the terminating zero.
  EXPECT_STREQ(first, "vy:cam:") << "cut to the size given";
  char id[512];
  ASSERT_EQ(find_camera_unique_id("vy:cam:rgb24:640x480@15", id, sizeof id), 0);
  EXPECT_STREQ(id, "vy:cam:rgb24:640x480@15");
  EXPECT_EQ(find_camera_unique_id("no such camera", id, sizeof id), -1);
  EXPECT_EQ(camera_capture_open("vy:cam:bad", 320, 240, 30, KR_RAW_YUY2, Pictures::Take, nullptr), nullptr);
  EXPECT_EQ(camera_capture_open("/dev/no-such-video", 320, 240, 30, KR_RAW_YUY2, Pictures::Take, nullptr), nullptr);
  // The list outlives this test unless emptied.
  SetSyntheticCameras({});
  EXPECT_EQ(ListVideoDevices(names, 2, 8), 0);
}

TEST(RealCamera, OpensTheFirstV4l2CameraWhenThereIsOne) {
  const std::vector<CameraEntry> cameras = ListV4l2Cameras();
  // The skip also returns, so cameras[0] below exists.
  if (cameras.empty()) GTEST_SKIP() << "no camera on this machine";
  Pictures pictures;
  CameraCapture* camera =
      camera_capture_open(cameras[0].unique_id.c_str(), 640, 480, 30, KR_RAW_YUY2, Pictures::Take, &pictures);
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera_capture_start(camera), 0);
  EXPECT_TRUE(pictures.WaitFor(1));
  camera_capture_close(camera);
  const auto got = pictures.pictures();
  ASSERT_FALSE(got.empty());
  EXPECT_GT(got[0].width, 0);
}

}  // namespace
}  // namespace avgate
