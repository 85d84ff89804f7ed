#include "avgate/capture/virtual_audio.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "avgate/capture/tone_meter.h"
#include "avgate/media_log.h"
#include "virtual_sources.h"
#include "wall_clock.h"

namespace avgate {

namespace {

using Clock = std::chrono::steady_clock;

// What a playback device played: its latest buffers, and how many it played in all.
struct PlayedRecord {
  std::deque<PlayedBuffer> kept;
  uint64_t count = 0;
};

// A device call that never returns: the thread stays in it until the process ends.
[[noreturn]] void Hang() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

bool Listed(const char* list, const std::string& word) {
  const std::string text = list == nullptr ? std::string() : std::string(list);
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    if (text.compare(at, comma - at, word) == 0) return true;
    at = comma + 1;
  }
  return false;
}

}  // namespace

class VirtualStream;

class VirtualAudioState {
 public:
  std::mutex lock;
  std::vector<std::string> capture_names{"vy:mic:tone:440", "vy:mic:silence", "vy:mic:ring"};
  std::vector<std::string> playback_names{"vy:speaker:0", "vy:speaker:1"};
  bool listing_fails = false;
  bool scans_hang = false;
  bool opens_hang = false;
  std::chrono::milliseconds drain{0};
  uint64_t closes = 0;  // counts the playbacks stopped, which gives each its own drain

  // How long the next playback stopped goes on playing first: 0, 1/4, 1/2, 3/4 and all of the
  // drain in turn.
  std::chrono::milliseconds NextDrain() {
    std::lock_guard<std::mutex> hold(lock);
    return drain * static_cast<int64_t>(closes++ % 5) / 4;
  }
  uint64_t generation = 0;  // counts the changes of the lists
  bool manual = false;
  std::chrono::milliseconds jitter{0};
  int underrun_every = 0;
  std::map<std::string, std::deque<int16_t>> rings;
  std::map<std::string, PlayedRecord> played;
  std::set<VirtualStream*> ticked_by_hand;
  // Held through a round of ticks by hand, so that a stream stopped meanwhile is not ticked
  // after its Stop returned (recursive: a callback may stop its own stream).
  std::recursive_mutex manual_round;

  size_t ReadRing(const std::string& device, int16_t* out, size_t count) {
    std::lock_guard<std::mutex> hold(lock);
    std::deque<int16_t>& ring = rings[device];
    const size_t taken = std::min(count, ring.size());
    std::copy(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(taken), out);
    ring.erase(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
  }
};

// One open virtual stream. Its ticks run on its own paced thread, or on the test's thread
// under the manual clock; tick_lock_ keeps a tick and Stop apart.
class VirtualStream final : public AudioStream {
 public:
  VirtualStream(std::shared_ptr<VirtualAudioState> impl, const StreamParams& params, CaptureCallback capture,
                PlaybackCallback playback)
      : impl_(std::move(impl)),
        params_(params),
        frames_per_tick_(static_cast<size_t>(params.sample_rate) * VirtualAudio::kTick.count() / 1000),
        capture_(std::move(capture)),
        playback_(std::move(playback)) {
    if (capture_) {
      const std::string device = params.device;
      auto impl_ref = impl_;
      source_ = MakeVirtualSource(
          device, [impl_ref, device](int16_t* out, size_t count) { return impl_ref->ReadRing(device, out, count); });
    }
    std::lock_guard<std::mutex> hold(impl_->lock);
    manual_ = impl_->manual;
  }
  ~VirtualStream() override { Stop(); }

  bool Start() override {
    std::lock_guard<std::mutex> hold(state_lock_);
    if (running_) return false;
    running_ = true;
    if (manual_) {
      std::lock_guard<std::mutex> impl_hold(impl_->lock);
      impl_->ticked_by_hand.insert(this);
    } else {
      stopping_ = false;
      pacer_ = std::thread([this] { Pace(); });
    }
    return true;
  }

  void Stop() override {
    std::lock_guard<std::mutex> hold(state_lock_);
    if (!running_) return;
    running_ = false;
    if (manual_) {
      {
        std::lock_guard<std::mutex> impl_hold(impl_->lock);
        impl_->ticked_by_hand.erase(this);
      }
      std::lock_guard<std::recursive_mutex> round_hold(impl_->manual_round);
    } else {
      // A sound card plays out what it was given before it stops.
      if (playback_) std::this_thread::sleep_for(impl_->NextDrain());
      {
        std::lock_guard<std::mutex> wake_hold(wake_lock_);
        stopping_ = true;
      }
      wake_.notify_all();
      pacer_.join();
    }
    if (playback_) LogPlayed();
  }

  void Tick() {
    std::lock_guard<std::mutex> hold(tick_lock_);
    const uint64_t tick = ticks_++;
    const size_t samples = frames_per_tick_ * static_cast<size_t>(params_.channels);
    buffer_.assign(samples, 0);
    if (capture_) {
      int underrun_every = 0;
      {
        std::lock_guard<std::mutex> impl_hold(impl_->lock);
        underrun_every = impl_->underrun_every;
      }
      if (underrun_every > 0 && (tick + 1) % static_cast<uint64_t>(underrun_every) == 0) return;
      source_->Fill(buffer_.data(), frames_per_tick_, params_.channels, params_.sample_rate, frames_moved_);
      frames_moved_ += frames_per_tick_;
      capture_(buffer_.data(), frames_per_tick_);
      return;
    }
    playback_(buffer_.data(), frames_per_tick_);
    int loudest = 0;
    for (const int16_t sample : buffer_) loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    sounding_ticks_ += loudest > 0;
    loudest_ = std::max(loudest_, loudest);
    crossings_.Add(buffer_, params_.channels);
    PlayedBuffer played;
    played.clock_us = static_cast<int64_t>(tick) * VirtualAudio::kTick.count() * 1000;
    played.wall_us = WallMicros();
    played.pcm = buffer_;
    std::lock_guard<std::mutex> impl_hold(impl_->lock);
    PlayedRecord& record = impl_->played[params_.device];
    record.kept.push_back(std::move(played));
    ++record.count;
    if (record.kept.size() > VirtualAudio::kKeptBuffers) record.kept.pop_front();
  }

 private:
  // Ticks on an absolute schedule: a late tick never shifts the later ones, so the stream
  // moves exactly rate x 20 ms per 20 ms of the steady clock.
  void Pace() {
    std::mt19937 random(12345);
    const Clock::time_point begun = Clock::now();
    for (uint64_t n = 1;; ++n) {
      std::chrono::milliseconds jitter{0};
      {
        std::lock_guard<std::mutex> hold(impl_->lock);
        jitter = impl_->jitter;
      }
      const auto late = jitter.count() > 0 ? std::chrono::milliseconds(random() % (jitter.count() + 1))
                                           : std::chrono::milliseconds(0);
      const Clock::time_point due = begun + VirtualAudio::kTick * n + late;
      {
        std::unique_lock<std::mutex> hold(wake_lock_);
        if (wake_.wait_until(hold, due, [&] { return stopping_; })) return;
      }
      Tick();
    }
  }

  // The speaker's record of a stream in the media log, once it stopped: how long it played, how
  // much of that was sound, its loudest sample and the tone its audible part held (0 without
  // one), so that a client's log tells whose voice it played.
  void LogPlayed() {
    std::lock_guard<std::mutex> hold(tick_lock_);
    const long long tick_ms = VirtualAudio::kTick.count();
    log_print(kLogError, "[audio] virtual speaker \"%s\" played %lld ms, %lld ms of sound, loudest %d, tone %d Hz\n",
              params_.device.c_str(), static_cast<long long>(ticks_) * tick_ms,
              static_cast<long long>(sounding_ticks_) * tick_ms, loudest_, crossings_.Hz(params_.sample_rate));
  }

  const std::shared_ptr<VirtualAudioState> impl_;
  const StreamParams params_;
  const size_t frames_per_tick_;
  const CaptureCallback capture_;
  const PlaybackCallback playback_;
  std::unique_ptr<VirtualSource> source_;
  bool manual_ = false;

  std::mutex state_lock_;  // running_, the pacer
  bool running_ = false;
  std::thread pacer_;
  std::mutex wake_lock_;
  std::condition_variable wake_;
  bool stopping_ = false;

  std::mutex tick_lock_;
  uint64_t ticks_ = 0;
  uint64_t sounding_ticks_ = 0;  // of a playback, with any sample not zero
  int loudest_ = 0;
  Crossings crossings_;  // of a playback's audible ticks
  uint64_t frames_moved_ = 0;
  std::vector<int16_t> buffer_;
};

VirtualAudio::VirtualAudio() : impl_(std::make_shared<VirtualAudioState>()) {}
VirtualAudio::~VirtualAudio() = default;

VirtualAudio& VirtualAudio::Instance() {
  static VirtualAudio* devices = [] {
    // Once per device layer: a process whose layers play and record apart says so twice.
    log_print(kLogError, "[audio] virtual sound devices in use\n");
    auto* made = new VirtualAudio();  // streams may outlive static destruction
    const char* hangs = std::getenv("VY_VIRTUAL_DEVICES_HANG");
    made->impl_->scans_hang = Listed(hangs, "scan");
    made->impl_->opens_hang = Listed(hangs, "open");
    if (const char* drain = std::getenv("VY_VIRTUAL_DEVICES_DRAIN"))
      made->impl_->drain = std::chrono::milliseconds(std::max(0, std::atoi(drain)));
    return made;
  }();
  return *devices;
}

bool VirtualAudio::CaptureNames(std::vector<std::string>* names) {
  std::unique_lock<std::mutex> hold(impl_->lock);
  if (impl_->scans_hang) {
    hold.unlock();
    Hang();
  }
  *names = impl_->capture_names;
  return !impl_->listing_fails;
}

bool VirtualAudio::PlaybackNames(std::vector<std::string>* names) {
  std::unique_lock<std::mutex> hold(impl_->lock);
  if (impl_->scans_hang) {
    hold.unlock();
    Hang();
  }
  *names = impl_->playback_names;
  return !impl_->listing_fails;
}

bool VirtualAudio::DefaultPlaybackName(std::string* name) {
  std::unique_lock<std::mutex> hold(impl_->lock);
  if (impl_->scans_hang) {
    hold.unlock();
    Hang();
  }
  if (impl_->listing_fails || impl_->playback_names.empty()) return false;
  *name = impl_->playback_names.front();
  return true;
}

std::unique_ptr<AudioStream> VirtualAudio::OpenCapture(const StreamParams& params, CaptureCallback callback) {
  if (OpensHang()) Hang();
  if (params.sample_rate <= 0 || params.channels <= 0 || !callback) return nullptr;
  return std::make_unique<VirtualStream>(impl_, params, std::move(callback), nullptr);
}

std::unique_ptr<AudioStream> VirtualAudio::OpenPlayback(const StreamParams& params, PlaybackCallback callback) {
  if (OpensHang()) Hang();
  if (params.sample_rate <= 0 || params.channels <= 0 || !callback) return nullptr;
  return std::make_unique<VirtualStream>(impl_, params, nullptr, std::move(callback));
}

bool VirtualAudio::OpensHang() {
  std::lock_guard<std::mutex> hold(impl_->lock);
  return impl_->opens_hang;
}

uint64_t VirtualAudio::Generation() {
  std::lock_guard<std::mutex> hold(impl_->lock);
  return impl_->generation;
}

void VirtualAudio::SetCaptureNames(std::vector<std::string> names) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  impl_->capture_names = std::move(names);
  ++impl_->generation;
}

void VirtualAudio::SetPlaybackNames(std::vector<std::string> names) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  impl_->playback_names = std::move(names);
  ++impl_->generation;
}

void VirtualAudio::SetListingFails(bool fails) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  ++impl_->generation;
  impl_->listing_fails = fails;
}

void VirtualAudio::SetManualClock(bool manual) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  impl_->manual = manual;
}

void VirtualAudio::Tick(int ticks) {
  std::lock_guard<std::recursive_mutex> round(impl_->manual_round);
  for (int i = 0; i < ticks; ++i) {
    std::vector<VirtualStream*> streams;
    {
      std::lock_guard<std::mutex> hold(impl_->lock);
      streams.assign(impl_->ticked_by_hand.begin(), impl_->ticked_by_hand.end());
    }
    for (VirtualStream* stream : streams) {
      {
        std::lock_guard<std::mutex> hold(impl_->lock);
        if (!impl_->ticked_by_hand.count(stream)) continue;  // stopped by an earlier callback
      }
      stream->Tick();  // outside the lock: callbacks may use the devices
    }
  }
}

void VirtualAudio::SetJitter(std::chrono::milliseconds jitter) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  impl_->jitter = jitter;
}

void VirtualAudio::SetDrain(std::chrono::milliseconds drain) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  impl_->drain = std::max(drain, std::chrono::milliseconds(0));
}

void VirtualAudio::SetUnderrunEvery(int n) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  impl_->underrun_every = std::max(0, n);
}

void VirtualAudio::Feed(const std::string& device, const std::vector<int16_t>& pcm) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  auto& ring = impl_->rings[device];
  ring.insert(ring.end(), pcm.begin(), pcm.end());
}

uint64_t VirtualAudio::PlayedCount(const std::string& device) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  const auto found = impl_->played.find(device);
  return found == impl_->played.end() ? 0 : found->second.count;
}

std::vector<PlayedBuffer> VirtualAudio::Played(const std::string& device, uint64_t mark) {
  std::lock_guard<std::mutex> hold(impl_->lock);
  const auto found = impl_->played.find(device);
  if (found == impl_->played.end()) return {};
  const PlayedRecord& record = found->second;
  const uint64_t oldest = record.count - record.kept.size();  // the count when the oldest kept played
  const uint64_t skipped = std::min<uint64_t>(mark > oldest ? mark - oldest : 0, record.kept.size());
  return {record.kept.begin() + static_cast<std::ptrdiff_t>(skipped), record.kept.end()};
}

}  // namespace avgate
