/*
 * Reads and sets sound card volumes through ALSA's simple mixer. A device name becomes a loaded
 * mixer handle, whose elements are listed once when the device object is built; later volume calls
 * address them by their position in that list. The device object owns the handle and closes it
 * when destroyed.
 */
#include "alsa_mixer.h"

// Its error.h declares snd_lib_error_set_local after its own extern "C" block ends.
extern "C" {
#include <alsa/asoundlib.h>
}

#include <cstdarg>

namespace {

// Silences ALSA's error lines on this thread while it lives.
class QuietAlsa {
 public:
  // The setter returns the handler it replaces, which the destructor puts back, so guards can
  // nest.
  QuietAlsa() : previous_(snd_lib_error_set_local(quiet)) {}
  ~QuietAlsa() { snd_lib_error_set_local(previous_); }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  static void quiet(const char*, int, const char*, int, const char*, va_list) {}
  snd_local_error_handler_t previous_;
};

snd_mixer_t* openMixer(const std::string& device) {
  snd_mixer_t* mixer = nullptr;
  if (snd_mixer_open(&mixer, 0) != 0) return nullptr;
  // Attaching, registering and loading depend on this order, and loading fills the element list
  // that AlsaDevice walks. After a failure the handle is closed here, since the caller gets only
  // null.
  if (snd_mixer_attach(mixer, device.c_str()) != 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) != 0 ||
      snd_mixer_load(mixer) != 0) {
    snd_mixer_close(mixer);
    return nullptr;
  }
  return mixer;
}

class AlsaDevice final : public ElementMixerDevice {
 public:
  explicit AlsaDevice(snd_mixer_t* mixer) : mixer_(mixer) {
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e != nullptr; e = snd_mixer_elem_next(e)) {
      MixerElement element;
      element.name = snd_mixer_selem_get_name(e);
      element.captureVolume = snd_mixer_selem_has_capture_volume(e) != 0;
      element.playbackVolume = snd_mixer_selem_has_playback_volume(e) != 0;
      if (element.captureVolume)
        snd_mixer_selem_get_capture_volume_range(e, &element.minimum, &element.maximum);
      else if (element.playbackVolume)
        snd_mixer_selem_get_playback_volume_range(e, &element.minimum, &element.maximum);
      // Both vectors grow together, also for an element without a volume, so one index serves
      // both.
      handles_.push_back(e);
      elements_.push_back(element);
    }
  }
  ~AlsaDevice() override {
    QuietAlsa quiet;
    snd_mixer_close(mixer_);
  }
  AlsaDevice(const AlsaDevice&) = delete;
  AlsaDevice& operator=(const AlsaDevice&) = delete;

  std::vector<MixerElement> elements() override { return elements_; }

  bool volume(size_t element, bool capture, long* value) override {
    if (element >= handles_.size()) return false;
    QuietAlsa quiet;
    // ALSA's mono channel is the front left one under another name, so one channel speaks for the
    // element, while setVolume writes them all.
    return (capture ? snd_mixer_selem_get_capture_volume(handles_[element], SND_MIXER_SCHN_MONO, value)
                    : snd_mixer_selem_get_playback_volume(handles_[element], SND_MIXER_SCHN_MONO, value)) == 0;
  }

  bool setVolume(size_t element, bool capture, long value) override {
    if (element >= handles_.size()) return false;
    QuietAlsa quiet;
    return (capture ? snd_mixer_selem_set_capture_volume_all(handles_[element], value)
                    : snd_mixer_selem_set_playback_volume_all(handles_[element], value)) == 0;
  }

 private:
  snd_mixer_t* const mixer_;
  std::vector<snd_mixer_elem_t*> handles_;
  std::vector<MixerElement> elements_;
};

}  // namespace

std::vector<std::string> AlsaMixer::devices() {
  QuietAlsa quiet;
  std::vector<std::string> names;
  // Opened only to learn whether it works, and closed at once.
  if (snd_mixer_t* probe = openMixer("default")) {
    snd_mixer_close(probe);
    names.emplace_back("default");
  }
  // Passing -1 asks for the first card, and ALSA sets card back to -1 after the last. Cards 0 and
  // 2 give hw:0 and hw:2.
  for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) names.push_back("hw:" + std::to_string(card));
  return names;
}

std::unique_ptr<ElementMixerDevice> AlsaMixer::open(const std::string& device, void*) {
  QuietAlsa quiet;
  snd_mixer_t* mixer = openMixer(device);
  if (mixer == nullptr) return nullptr;
  return std::make_unique<AlsaDevice>(mixer);
}
