// Mixer devices scripted by tests (VY_MEDIA_DEVICES=virtual): cards of named elements with a
// capture or playback volume; what is set on them is kept for the tests to read, with the
// window each open was given. No card at first.
//
// Threads: every member from any thread.
#pragma once

#include "element_mixer.h"

#include <mutex>
#include <string>
#include <vector>

struct VirtualMixerElement {
  std::string name;
  bool capture = false;  // the volume is a capture volume, else a playback one
  long minimum = 0;
  long maximum = 100;
  long value = 0;
};

struct VirtualMixerCard {
  std::string name;
  std::vector<VirtualMixerElement> elements;
  bool opens = true;
};

class VirtualMixer final : public ElementMixerBackend {
 public:
  static VirtualMixer& instance();

  void setCards(std::vector<VirtualMixerCard> cards);
  // The volume an element of a card holds now; -1 when there is no such element.
  long value(const std::string& card, const std::string& element);
  // The window of each open of the card, in order.
  std::vector<void*> opens(const std::string& card);

  std::vector<std::string> devices() override;
  std::unique_ptr<ElementMixerDevice> open(const std::string& device, void* window) override;

 private:
  class Device;

  std::mutex lock_;
  std::vector<VirtualMixerCard> cards_;
  std::vector<std::pair<std::string, void*>> opens_;
};
