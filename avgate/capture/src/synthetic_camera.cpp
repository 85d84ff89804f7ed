/*
 * Makes pictures in software for a camera whose name describes it, with no device behind it.
 * OpenSyntheticCamera parses the name, counts the opening and returns a camera at rest. Start
 * launches a thread that waits for each picture's due time, paints it and passes it to the
 * request's callback on that same thread. lock_ guards the thread handle and the stop flag, while
 * the picture itself belongs to the thread. The counts of openings are kept per name under a lock
 * of their own and outlast the cameras.
 */
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "avgate/capture/camera_stamp.h"
#include "camera_source.h"
#include "wall_clock.h"

namespace avgate {

namespace {

using Clock = std::chrono::steady_clock;

// What a camera's name asks for. ParseSpec writes over the defaults only where the name says
// something, so it expects a fresh one. Flash times are milliseconds since the camera's start.
struct SyntheticSpec {
  int raw_type = KR_RAW_YUY2;
  int width = 640;
  int height = 480;
  int fps = 30;
  uint32_t sender_id = 0;
  std::vector<int64_t> flashes_ms;
  bool wrong_size = false;
};

// "vy:cam:FORMAT:WxH@FPS[:id=N][:flash=MS,...][:wrongsize]"; false when it is not one.
bool ParseSpec(const std::string& name, SyntheticSpec* spec) {
  std::vector<std::string> parts;
  std::stringstream items(name);
  for (std::string part; std::getline(items, part, ':');) parts.push_back(part);
  if (parts.size() < 4 || parts[0] != "vy" || parts[1] != "cam") return false;
  if (parts[2] == "rgb24") {
    spec->raw_type = KR_RAW_RGB24;
  } else if (parts[2] != "yuy2") {
    return false;
  }
  // "640x480@30" fills all three numbers; fewer than three refuse the name.
  if (std::sscanf(parts[3].c_str(), "%dx%d@%d", &spec->width, &spec->height, &spec->fps) != 3) return false;
  for (size_t i = 4; i < parts.size(); ++i) {
    // rfind with position 0 tests for a prefix. Options that match nothing here are ignored.
    if (parts[i].rfind("id=", 0) == 0)
      spec->sender_id = static_cast<uint32_t>(std::strtoul(parts[i].c_str() + 3, nullptr, 10));
    if (parts[i] == "wrongsize") spec->wrong_size = true;
    if (parts[i].rfind("flash=", 0) == 0) {
      std::stringstream times(parts[i].substr(6));
      for (std::string t; std::getline(times, t, ',');) spec->flashes_ms.push_back(std::atoll(t.c_str()));
    }
  }
  // A rate of 0 is allowed: such a camera starts but delivers no picture.
  return spec->width > 0 && spec->height > 0 && spec->fps >= 0;
}

class SyntheticCamera final : public CameraSource {
 public:
  SyntheticCamera(const SyntheticSpec& spec, const CameraRequest& request) : spec_(spec), request_(request) {
    // A positive size in the request wins over the one in the name. With wrongsize a request for
    // 640 gets 656, so the pictures differ from what was asked.
    width_ = request.width > 0 ? request.width : spec.width;
    height_ = request.height > 0 ? request.height : spec.height;
    if (spec.wrong_size) width_ += 16;
    // RGB24 when either the request or the name says so, otherwise YUY2.
    raw_type_ = request.raw_type == KR_RAW_RGB24 || spec.raw_type == KR_RAW_RGB24 ? KR_RAW_RGB24 : KR_RAW_YUY2;
  }
  ~SyntheticCamera() override { Stop(); }

  bool Start() override {
    std::lock_guard<std::mutex> hold(lock_);
    // A joinable thread means started. Stop joins it, after which Start may be called again and
    // the counter begins at 0.
    if (thread_.joinable()) return false;
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  // The join is done without lock_, because Run takes it for each picture and would otherwise
  // never finish. The callback must not call this: the thread would join itself.
  void Stop() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (!thread_.joinable()) return;
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void Run() {
    pthread_setname_np(pthread_self(), "capture_thread");
    const Clock::time_point begun = Clock::now();
    // The request can lower the rate but not raise it: 15 asked of a 30 fps camera gives 15, 60
    // gives 30.
    const int fps = request_.fps > 0 ? std::min(request_.fps, spec_.fps) : spec_.fps;
    for (uint32_t counter = 0;; ++counter) {
      std::unique_lock<std::mutex> hold(lock_);
      if (fps <= 0) {
        wake_.wait(hold, [&] { return stopping_; });
        return;
      }
      // An absolute schedule: pictures come at exactly fps on average.
      const Clock::time_point due = begun + std::chrono::microseconds(int64_t{1000000} * counter / fps);
      // True means a stop, false that the picture is due. At 30 fps picture 1 is due after 33333
      // us and picture 3 after exactly 100000, so rounding does not add up.
      if (wake_.wait_until(hold, due, [&] { return stopping_; })) return;
      // Released before the callback, so that Stop can set its flag while a picture is being
      // delivered.
      hold.unlock();
      const int64_t since_start_ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun).count();
      Deliver(counter, since_start_ms);
    }
  }

  void Deliver(uint32_t counter, int64_t since_start_ms) {
    bool flash = false;
    // A flash lasts 100 ms: flash=1000 lights the pictures from 1000 to 1099 ms.
    for (int64_t at : spec_.flashes_ms) flash |= since_start_ms >= at && since_start_ms < at + 100;
    const int64_t now_us = WallMicros();
    const bool rgb = raw_type_ == KR_RAW_RGB24;
    const int pixel_bytes = rgb ? 3 : 2;
    picture_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(pixel_bytes), 0);
    auto paint = [&](int x, int y, int luma) {
      if (x >= width_ || y >= height_) return;
      if (rgb) {
        const int row = height_ - 1 - y;  // bottom-up rows
        uint8_t* p = &picture_[(static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3];
        p[0] = p[1] = p[2] = static_cast<uint8_t>(luma);
      } else {
        uint8_t* p = &picture_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 2];
        p[0] = static_cast<uint8_t>(luma);
        p[1] = 128;  // U or V: no colour
      }
    };
    for (int y = 0; y < height_; ++y) {
      // A flash is evenly bright at 235. Otherwise a diagonal ramp from 64 to 191 shifts by one
      // with each picture: x 10, y 5, counter 3 gives 82.
      for (int x = 0; x < width_; ++x) paint(x, y, flash ? 235 : 64 + (x + y + static_cast<int>(counter)) % 128);
    }
    if (!flash) DrawStamp({spec_.sender_id, counter, static_cast<uint64_t>(now_us / 1000)}, width_, paint);
    KR_Frame frame{};
    frame.data[0] = picture_.data();
    // The size of the whole picture, not of a row: 640x480 in YUY2 gives 614400.
    frame.linesize[0] = static_cast<int32_t>(picture_.size());
    frame.format = raw_type_;
    frame.width = width_;
    // A negative height marks the bottom-up rows that paint writes for RGB24.
    frame.height = rgb ? -height_ : height_;
    frame.pts = now_us;
    // The pixels are in picture_, which the next picture overwrites, so the callback must copy
    // what it wants to keep.
    request_.callback(&frame, request_.context);
  }

  const SyntheticSpec spec_;
  const CameraRequest request_;
  int width_ = 0;
  int height_ = 0;
  int raw_type_ = KR_RAW_YUY2;
  std::vector<uint8_t> picture_;  // capture thread only
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

namespace {

std::mutex openings_lock;
std::map<std::string, int> openings;  // by name, guarded by openings_lock

}  // namespace

int SyntheticCameraOpenings(const std::string& name) {
  std::lock_guard<std::mutex> hold(openings_lock);
  const auto found = openings.find(name);
  return found == openings.end() ? 0 : found->second;
}

// Null for a name that is not a synthetic camera's, and that attempt is not counted. The count
// rises with each opening and does not fall when a camera goes.
std::unique_ptr<CameraSource> OpenSyntheticCamera(const CameraRequest& request) {
  SyntheticSpec spec;
  if (!ParseSpec(request.unique_id, &spec)) return nullptr;
  {
    std::lock_guard<std::mutex> hold(openings_lock);
    ++openings[request.unique_id];
  }
  return std::make_unique<SyntheticCamera>(spec, request);
}

}  // namespace avgate
