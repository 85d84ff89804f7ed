// Cameras: V4L2 devices (/dev/video*, named by their card, unique id the device path), or in
// virtual mode (VY_MEDIA_DEVICES=virtual) synthetic cameras whose unique id is their name:
//
//   vy:cam:FORMAT:WxH@FPS[:id=N][:flash=MS,MS,...][:wrongsize]
//
// FORMAT yuy2 or rgb24 (rows bottom-up); FPS 0 never delivers; wrongsize delivers pictures 16
// pixels wider than asked. Each picture carries a stamp (see camera_stamp.h) with the id, its
// counter and its capture time, and is all white for 100 ms from each flash time.
//
// Threads: open, start, stop and close on the caller's thread; the frame callback on the
// camera's own thread, named "capture_thread". Stop returns once no callback runs.
#pragma once

#include <string>
#include <vector>

#include "kestrap/kestrap.h"

namespace avgate {

using CameraFrameCallback = void (*)(KR_Frame* picture, void* context);

struct CameraCapture;

// With names NULL or no camera: the number of cameras. Otherwise writes camera i's name (cut
// to name_size bytes with its NUL) into names[i] for i below both the number and max_count,
// and returns how many were written.
int ListVideoDevices(char** names, int max_count, int name_size);
// Writes the unique id of the camera called name (cut to id_size bytes); 0, or -1 when no
// camera has that name.
int find_camera_unique_id(const char* name, char* id, int id_size);

// Opens the camera for pictures of width x height at fps in raw_type (KR_RAW_YUY2 or
// KR_RAW_RGB24; a real camera delivers the size its driver grants). NULL when it cannot.
CameraCapture* camera_capture_open(const char* unique_id, int width, int height, int fps, int raw_type,
                                   CameraFrameCallback callback, void* context);
int camera_capture_start(CameraCapture* capture);
int camera_capture_stop(CameraCapture* capture);
// Stops and frees the capture.
void camera_capture_close(CameraCapture* capture);

// The synthetic cameras listed in virtual mode.
void SetSyntheticCameras(std::vector<std::string> names);
// How many times the synthetic camera of that name was opened in this process: what tests count
// to know the captures a host made.
int SyntheticCameraOpenings(const std::string& name);

}  // namespace avgate
