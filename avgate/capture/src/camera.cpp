/*
 * Lists the cameras and opens one of them for frame callbacks, from either a set of synthetic
 * names or the system's V4L2 devices. A listing picks its set by VirtualDevicesSelected, while an
 * open goes by the id's "vy:cam:" prefix alone. The handle from an open is started and stopped in
 * turn and ends with a close, which stops it first if need be.
 */
#include "avgate/capture/camera.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "avgate/capture/audio_devices.h"
#include "avgate/media_log.h"
#include "camera_source.h"

namespace avgate {

namespace {

std::mutex synthetic_lock;
std::vector<std::string> synthetic_cameras = {"vy:cam:yuy2:640x480@30", "vy:cam:rgb24:640x480@30"};

std::vector<CameraEntry> Cameras() {
  if (!VirtualDevicesSelected()) return ListV4l2Cameras();
  std::lock_guard<std::mutex> hold(synthetic_lock);
  std::vector<CameraEntry> cameras;
  for (const std::string& name : synthetic_cameras) cameras.push_back({name, name});
  return cameras;
}

// Copies text cut to size bytes with its NUL.
void CopyCut(const std::string& text, char* out, int size) {
  if (!out || size <= 0) return;
  // One byte is kept for the NUL: a size of 8 copies at most 7 bytes.
  const size_t length = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

}  // namespace

// No lock covers running, so the owner makes its start, stop and close calls one at a time.
struct CameraCapture {
  std::unique_ptr<CameraSource> source;
  bool running = false;
};

void SetSyntheticCameras(std::vector<std::string> names) {
  std::lock_guard<std::mutex> hold(synthetic_lock);
  synthetic_cameras = std::move(names);
}

int ListVideoDevices(char** names, int max_count, int name_size) {
  const std::vector<CameraEntry> cameras = Cameras();
  const int count = static_cast<int>(cameras.size());
  // Null names only asks for the count. With a buffer the result is the number written: 3 cameras
  // and a max_count of 2 give 2.
  if (!names || count == 0) return count;
  int written = 0;
  for (; written < count && written < max_count; ++written) {
    CopyCut(cameras[static_cast<size_t>(written)].name, names[written], name_size);
  }
  return written;
}

int find_camera_unique_id(const char* name, char* id, int id_size) {
  if (!name) return -1;
  for (const CameraEntry& camera : Cameras()) {
    // The first match wins where two cameras share a name.
    if (camera.name == name) {
      CopyCut(camera.unique_id, id, id_size);
      return 0;
    }
  }
  return -1;
}

CameraCapture* camera_capture_open(const char* unique_id, int width, int height, int fps, int raw_type,
                                   CameraFrameCallback callback, void* context) {
  if (!unique_id || !callback) return nullptr;
  CameraRequest request{unique_id, width, height, fps, raw_type, callback, context};
  std::unique_ptr<CameraSource> source =
      std::strncmp(unique_id, "vy:cam:", 7) == 0 ? OpenSyntheticCamera(request) : OpenV4l2Camera(request);
  if (!source) {
    log_print(kLogError, "[camera_capture_open] cannot open the camera %s\n", unique_id);
    return nullptr;
  }
  auto* capture = new CameraCapture;
  capture->source = std::move(source);
  return capture;
}

int camera_capture_start(CameraCapture* capture) {
  if (!capture || capture->running) return -1;
  // A start that fails leaves the capture stopped, so it may be tried again.
  capture->running = capture->source->Start();
  return capture->running ? 0 : -1;
}

int camera_capture_stop(CameraCapture* capture) {
  if (!capture || !capture->running) return -1;
  // The source returns from Stop once no frame callback runs, so the caller's context is out of
  // use after this.
  capture->source->Stop();
  capture->running = false;
  return 0;
}

void camera_capture_close(CameraCapture* capture) {
  if (!capture) return;
  // On a capture that is not running this changes nothing, and its -1 is ignored.
  camera_capture_stop(capture);
  delete capture;
}

}  // namespace avgate
