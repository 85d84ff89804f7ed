/*
 * Plain functions in one table act as the engine's chat devices and reach the test's object
 * through current. Each records its name and thread first, then opens, refuses, hangs or stops as
 * the object's flags say. A FakeDevices must live from before engine() is called until the last
 * call through the table.
 */
#include "fake_devices.h"

#include <atomic>

struct Vy_Sound {};

struct Vy_VoiceCapture {
  std::atomic<bool> running{true};
  std::thread device;
};

namespace {

FakeDevices* current = nullptr;

void keep(const char* name) {
  std::lock_guard<std::mutex> hold(current->lock);
  current->kept.push_back({name, std::this_thread::get_id()});
  current->changed.notify_all();
}

Vy_Sound* soundStart(const char*, int, int, const short*, int) {
  keep("soundStart");
  std::unique_lock<std::mutex> hold(current->lock);
  // The call is already recorded, so a test can wait for it, then clear speakerHangs under the
  // lock and notify changed.
  current->changed.wait(hold, [] { return !current->speakerHangs; });
  return current->speakerOpens ? new Vy_Sound : nullptr;
}

int soundStop(Vy_Sound* sound) {
  keep("soundStop");
  delete sound;
  return 0;
}

Vy_VoiceCapture* voiceCaptureStart(const char*, int, int samplesPerBlock, Vy_VoiceSamples samples, void* context) {
  keep("voiceCaptureStart");
  {
    std::lock_guard<std::mutex> hold(current->lock);
    if (!current->microphoneOpens) return nullptr;
  }
  auto* capture = new Vy_VoiceCapture;
  capture->device = std::thread([capture, samplesPerBlock, samples, context] {
    const std::vector<short> block(static_cast<size_t>(samplesPerBlock), 100);
    while (capture->running) {
      samples(context, block.data(), samplesPerBlock);
      {
        std::lock_guard<std::mutex> hold(current->lock);
        ++current->blocksDelivered;
      }
      current->changed.notify_all();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  return capture;
}

int voiceCaptureStop(Vy_VoiceCapture* capture) {
  keep("voiceCaptureStop");
  capture->running = false;
  // The device thread uses capture until its loop ends, so the join precedes the delete. The lock
  // must be free here, since the loop takes it after each block.
  capture->device.join();
  delete capture;
  return 0;
}

}  // namespace

FakeDevices::FakeDevices() { current = this; }

FakeDevices::~FakeDevices() { current = nullptr; }

const VyEngineCalls& FakeDevices::engine() {
  keep("engine");
  static const VyEngineCalls table = [] {
    VyEngineCalls t{};
    t.chat = {soundStart, soundStop, voiceCaptureStart, voiceCaptureStop};
    return t;
  }();
  return table;
}

std::vector<FakeDevices::Call> FakeDevices::calls() {
  std::lock_guard<std::mutex> hold(lock);
  return kept;
}

std::vector<std::string> FakeDevices::names() {
  std::vector<std::string> out;
  for (const Call& call : calls())
    if (call.name != "engine") out.push_back(call.name);
  return out;
}

bool FakeDevices::waitUntil(const std::function<bool()>& check) {
  // The check runs with this lock held, so it must read the fields directly: calls() and names()
  // would lock the same mutex again.
  std::unique_lock<std::mutex> hold(lock);
  return changed.wait_for(hold, std::chrono::seconds(10), check);
}
