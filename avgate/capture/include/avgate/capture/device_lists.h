// The device lists the engine shows the user: at most 10 sound devices of at most 255 bytes
// (UTF-8, cut at a character), the default device first. A scan pauses 500 ms, as the engine's
// callers expect of a device scan; each list is scanned once and kept until the devices change
// (AudioDevices::Generation), and a call during a scan waits for it.
#pragma once

#include <chrono>

namespace avgate {

constexpr int kMaxListedDevices = 10;
constexpr int kMaxDeviceNameBytes = 255;

// With names NULL: the number of devices. Otherwise copies device i's name into names[i], for i
// below both maxCount and the count, when it fits nameSize bytes with its NUL (else names[i]
// stays as it was), and returns how many entries were visited. 0 when the devices cannot be
// listed.
int ListAudioCaptureDevices(char** names, int max_count, int name_size);
int ListAudioPlaybackDevices(char** names, int max_count, int name_size);

// Copies the default playback device's name (the first one the list shows, cut alike) into name
// without a scan: 0, or -1 when there is none or it does not fit name_size bytes with its NUL.
int DefaultAudioPlaybackDevice(char* name, int name_size);

// 0 when name is exactly one of the listed capture devices, else -1.
int FindAudioCaptureDevice(const char* name);

// The pause before each scan (tests shorten it).
void SetDeviceScanPause(std::chrono::milliseconds pause);

}  // namespace avgate
