/*
 * Captures from Linux cameras through V4L2, with buffers the driver shares by memory mapping.
 * Listing probes the video nodes in /dev; opening settles format, rate and buffers in that order.
 * Start queues the buffers and launches a thread that waits for a filled one, lends it to the
 * request's callback and queues it again. The descriptor, format and buffers are set before that
 * thread exists and stay unchanged while it runs, so the atomic running_ is all the two sides
 * share to stop.
 */
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "avgate/media_log.h"
#include "camera_source.h"
#include "wall_clock.h"

namespace avgate {

namespace {

// An ioctl interrupted by a signal is repeated; other failures go back to the caller with errno
// set.
int Control(int fd, unsigned long request, void* argument) {
  int result;
  do {
    result = ::ioctl(fd, request, argument);
  } while (result < 0 && errno == EINTR);
  return result;
}

bool IsCaptureDevice(int fd, std::string* card) {
  v4l2_capability capability{};
  if (Control(fd, VIDIOC_QUERYCAP, &capability) != 0) return false;
  // capabilities covers the whole device, device_caps this node alone. A camera may have a
  // metadata node beside its picture node, and the wider set would let both pass.
  const uint32_t caps =
      capability.capabilities & V4L2_CAP_DEVICE_CAPS ? capability.device_caps : capability.capabilities;
  // Streaming is needed as well, since the pictures come through mapped buffers.
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
  *card = reinterpret_cast<const char*>(capability.card);
  return true;
}

class V4l2Camera final : public CameraSource {
 public:
  explicit V4l2Camera(const CameraRequest& request) : request_(request) {}
  // The thread must end before the buffers it reads are unmapped. This also cleans up after an
  // Open that failed halfway: buffers_ holds just the mappings that succeeded.
  ~V4l2Camera() override {
    Stop();
    for (const Buffer& buffer : buffers_) ::munmap(buffer.start, buffer.length);
    if (fd_ >= 0) ::close(fd_);
  }

  bool Open() {
    // With O_NONBLOCK a dequeue that finds nothing returns at once, so Run can go back and look
    // for a stop.
    fd_ = ::open(request_.unique_id.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    std::string card;
    if (fd_ < 0 || !IsCaptureDevice(fd_, &card)) return false;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<uint32_t>(request_.width);
    format.fmt.pix.height = static_cast<uint32_t>(request_.height);
    format.fmt.pix.pixelformat = request_.raw_type == KR_RAW_RGB24 ? V4L2_PIX_FMT_RGB24 : V4L2_PIX_FMT_YUYV;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may change the size and pixel format instead of refusing, and writes what it
    // chose into format. Everything below therefore reads format, not the request.
    if (Control(fd_, VIDIOC_S_FMT, &format) != 0) return false;
    if (format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV && format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
      log_print(kLogError, "[camera] %s offers neither YUYV nor RGB24\n", request_.unique_id.c_str());
      return false;
    }
    raw_type_ = format.fmt.pix.pixelformat == V4L2_PIX_FMT_RGB24 ? KR_RAW_RGB24 : KR_RAW_YUY2;
    width_ = static_cast<int>(format.fmt.pix.width);  // the size the driver grants
    height_ = static_cast<int>(format.fmt.pix.height);
    log_print(kLogTrace, "[camera] %s (%s) gives %dx%d %s\n", request_.unique_id.c_str(), card.c_str(), width_, height_,
              raw_type_ == KR_RAW_RGB24 ? "RGB24" : "YUYV");
    if (request_.fps > 0) {
      v4l2_streamparm rate{};
      rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      // Time per picture as a fraction: 30 fps is 1/30 s.
      rate.parm.capture.timeperframe.numerator = 1;
      rate.parm.capture.timeperframe.denominator = static_cast<uint32_t>(request_.fps);
      Control(fd_, VIDIOC_S_PARM, &rate);  // a driver may keep its own rate
    }
    v4l2_requestbuffers wanted{};
    wanted.count = 4;
    wanted.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    wanted.memory = V4L2_MEMORY_MMAP;
    // Comes after the format, which decides how large the buffers are. The driver writes back how
    // many it gives, which may not be 4.
    if (Control(fd_, VIDIOC_REQBUFS, &wanted) != 0 || wanted.count == 0) return false;
    for (uint32_t i = 0; i < wanted.count; ++i) {
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      buffer.index = i;
      if (Control(fd_, VIDIOC_QUERYBUF, &buffer) != 0) return false;
      void* start = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
      if (start == MAP_FAILED) return false;
      // Added in the driver's order, so that buffers_[i] is the driver's buffer i; Run depends on
      // this.
      buffers_.push_back({start, buffer.length});
    }
    return true;
  }

  bool Start() override {
    if (running_) return false;
    // All buffers are handed to the driver before streaming begins, so that it has somewhere to
    // put the first pictures.
    for (uint32_t i = 0; i < buffers_.size(); ++i) {
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      buffer.index = i;
      if (Control(fd_, VIDIOC_QBUF, &buffer) != 0) return false;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Control(fd_, VIDIOC_STREAMON, &type) != 0) return false;
    // Set before the thread starts, or Run could find it false and leave at once.
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  void Stop() override {
    // The exchange lets one caller through; a camera not running returns here.
    if (!running_.exchange(false)) return;
    // Takes up to one poll timeout of 100 ms, plus a callback under way. The callback must not
    // call Stop, as the thread would join itself.
    thread_.join();
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Takes all buffers out of the driver's queues, which is why Start queues each of them again.
    Control(fd_, VIDIOC_STREAMOFF, &type);
  }

 private:
  struct Buffer {
    void* start;
    size_t length;
  };

  void Run() {
    pthread_setname_np(pthread_self(), "capture_thread");
    while (running_) {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;  // wakes to see a stop
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      if (Control(fd_, VIDIOC_DQBUF, &buffer) != 0) continue;
      KR_Frame frame{};
      frame.data[0] = static_cast<uint8_t*>(buffers_[buffer.index].start);
      // The bytes the driver filled in for the whole picture, not the length of a row.
      frame.linesize[0] = static_cast<int32_t>(buffer.bytesused);
      frame.format = raw_type_;
      frame.width = width_;
      frame.height = height_;
      // The wall clock when the picture was taken from the queue, not the driver's own timestamp.
      frame.pts = WallMicros();
      // The callback gets the mapped memory itself, without a copy. Once the buffer is queued
      // again the driver may overwrite it, so the callback must be done with the pixels when it
      // returns. While it runs, the driver has one buffer fewer to fill.
      request_.callback(&frame, request_.context);
      Control(fd_, VIDIOC_QBUF, &buffer);
    }
  }

  const CameraRequest request_;
  int fd_ = -1;
  int raw_type_ = KR_RAW_YUY2;
  int width_ = 0;
  int height_ = 0;
  std::vector<Buffer> buffers_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace

std::vector<CameraEntry> ListV4l2Cameras() {
  std::vector<std::string> paths;
  if (DIR* dev = ::opendir("/dev")) {
    while (const dirent* entry = ::readdir(dev)) {
      if (std::strncmp(entry->d_name, "video", 5) == 0) paths.push_back(std::string("/dev/") + entry->d_name);
    }
    ::closedir(dev);
  }
  // readdir gives no fixed order. The sort is by text, so video10 comes before video2.
  std::sort(paths.begin(), paths.end());
  std::vector<CameraEntry> cameras;
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    // A node that cannot be opened is left out, and the listing goes on.
    if (fd < 0) continue;
    std::string card;
    if (IsCaptureDevice(fd, &card)) cameras.push_back({card, path});
    ::close(fd);
  }
  return cameras;
}

// Null when any step of opening fails; the camera's destructor then releases what was already
// acquired.
std::unique_ptr<CameraSource> OpenV4l2Camera(const CameraRequest& request) {
  auto camera = std::make_unique<V4l2Camera>(request);
  if (!camera->Open()) return nullptr;
  return camera;
}

}  // namespace avgate
