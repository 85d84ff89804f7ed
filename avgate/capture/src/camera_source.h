// One open camera behind camera_capture_open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "avgate/capture/camera.h"

namespace avgate {

class CameraSource {
 public:
  virtual ~CameraSource() = default;
  virtual bool Start() = 0;
  // Returns once no frame callback runs.
  virtual void Stop() = 0;
};

struct CameraRequest {
  std::string unique_id;
  int width = 0;
  int height = 0;
  int fps = 0;
  int raw_type = KR_RAW_YUY2;
  CameraFrameCallback callback = nullptr;
  void* context = nullptr;
};

// A camera known to the system: its name and unique id.
struct CameraEntry {
  std::string name;
  std::string unique_id;
};

std::vector<CameraEntry> ListV4l2Cameras();
std::unique_ptr<CameraSource> OpenV4l2Camera(const CameraRequest& request);
std::unique_ptr<CameraSource> OpenSyntheticCamera(const CameraRequest& request);

}  // namespace avgate
