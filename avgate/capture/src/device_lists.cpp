#include "avgate/capture/device_lists.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "avgate/capture/audio_devices.h"

namespace avgate {

namespace {

std::atomic<int64_t> scan_pause_ms{500};

// A name cut to at most limit bytes without splitting a UTF-8 character.
std::string CutUtf8(const std::string& name, size_t limit) {
  if (name.size() <= limit) return name;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// One list as the last scan found it, for the devices' generation it saw.
struct KeptList {
  std::mutex lock;  // held through a scan: a second caller waits for it rather than scanning again
  bool kept = false;
  uint64_t generation = 0;
  std::vector<std::string> names;
};

KeptList& Kept(bool capture) {
  static KeptList capture_list;
  static KeptList playback_list;
  return capture ? capture_list : playback_list;
}

// A scan pauses, so the list is scanned once and kept until the devices change; a failed
// scan is not kept.
bool Scan(bool capture, std::vector<std::string>* listed) {
  AudioDevices& devices = ProcessAudioDevices();
  KeptList& kept = Kept(capture);
  std::lock_guard<std::mutex> hold(kept.lock);
  const uint64_t generation = devices.Generation();
  if (!kept.kept || kept.generation != generation) {
    std::vector<std::string> names;
    const bool ok = capture ? devices.CaptureNames(&names) : devices.PlaybackNames(&names);
    std::this_thread::sleep_for(std::chrono::milliseconds(scan_pause_ms.load()));
    kept.kept = ok;
    if (!ok) return false;
    kept.generation = generation;
    kept.names.clear();
    for (size_t i = 0; i < names.size() && i < static_cast<size_t>(kMaxListedDevices); ++i) {
      kept.names.push_back(CutUtf8(names[i], kMaxDeviceNameBytes));
    }
  }
  *listed = kept.names;
  return true;
}

int List(bool capture, char** names, int max_count, int name_size) {
  std::vector<std::string> listed;
  if (!Scan(capture, &listed)) return 0;
  const int count = static_cast<int>(listed.size());
  if (!names) return count;
  int visited = 0;
  for (; visited < max_count && visited < count; ++visited) {
    const std::string& name = listed[static_cast<size_t>(visited)];
    if (name_size > 0 && name.size() + 1 <= static_cast<size_t>(name_size)) {
      std::memcpy(names[visited], name.c_str(), name.size() + 1);
    }
  }
  return visited;
}

}  // namespace

int ListAudioCaptureDevices(char** names, int max_count, int name_size) {
  return List(true, names, max_count, name_size);
}

int ListAudioPlaybackDevices(char** names, int max_count, int name_size) {
  return List(false, names, max_count, name_size);
}

int DefaultAudioPlaybackDevice(char* name, int name_size) {
  std::string found;
  if (name == nullptr || name_size <= 0 || !ProcessAudioDevices().DefaultPlaybackName(&found)) return -1;
  const std::string cut = CutUtf8(found, kMaxDeviceNameBytes);
  if (cut.size() >= static_cast<size_t>(name_size)) return -1;
  std::memcpy(name, cut.c_str(), cut.size() + 1);
  return 0;
}

int FindAudioCaptureDevice(const char* name) {
  std::vector<std::string> listed;
  if (!name || !Scan(true, &listed)) return -1;
  for (const std::string& candidate : listed) {
    if (candidate == name) return 0;
  }
  return -1;
}

void SetDeviceScanPause(std::chrono::milliseconds pause) { scan_pause_ms = pause.count(); }

}  // namespace avgate
