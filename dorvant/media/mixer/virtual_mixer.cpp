/*
 * Keeps a scripted set of cards in memory and serves them as mixer devices. An opened device holds
 * only its card's name and a reference to the mixer, and looks the card up again on each call, so
 * it follows a later setCards and finds nothing once its card is gone. One lock guards the cards
 * and the record of opens.
 */
#include "virtual_mixer.h"

#include <algorithm>

class VirtualMixer::Device final : public ElementMixerDevice {
 public:
  Device(VirtualMixer& mixer, std::string card) : mixer_(mixer), card_(std::move(card)) {}

  std::vector<MixerElement> elements() override {
    std::vector<MixerElement> out;
    std::lock_guard<std::mutex> hold(mixer_.lock_);
    // Each element has a single volume, so exactly one of the two flags is set. A card that is
    // gone gives an empty list.
    if (VirtualMixerCard* card = find())
      for (const VirtualMixerElement& e : card->elements)
        out.push_back({e.name, e.capture, !e.capture, e.minimum, e.maximum});
    return out;
  }

  bool volume(size_t element, bool capture, long* value) override {
    std::lock_guard<std::mutex> hold(mixer_.lock_);
    VirtualMixerElement* e = at(element, capture);
    if (e == nullptr) return false;
    *value = e->value;
    return true;
  }

  bool setVolume(size_t element, bool capture, long value) override {
    std::lock_guard<std::mutex> hold(mixer_.lock_);
    VirtualMixerElement* e = at(element, capture);
    if (e == nullptr) return false;
    // With the range 0 to 100, setting 130 stores 100 and still succeeds.
    e->value = std::clamp(value, e->minimum, e->maximum);
    return true;
  }

 private:
  // The caller must hold the mixer's lock for as long as it uses the pointer, since setCards
  // replaces the cards it points into.
  VirtualMixerCard* find() {
    for (VirtualMixerCard& card : mixer_.cards_)
      if (card.name == card_) return &card;
    return nullptr;
  }
  VirtualMixerElement* at(size_t element, bool capture) {
    VirtualMixerCard* card = find();
    if (card == nullptr || element >= card->elements.size()) return nullptr;
    VirtualMixerElement& e = card->elements[element];
    // Asking for the wrong side counts as having no such element.
    return e.capture == capture ? &e : nullptr;
  }

  VirtualMixer& mixer_;
  const std::string card_;
};

VirtualMixer& VirtualMixer::instance() {
  // Never deleted, so a device still in use at process exit keeps a valid mixer.
  static VirtualMixer* const mixer = new VirtualMixer;
  return *mixer;
}

void VirtualMixer::setCards(std::vector<VirtualMixerCard> cards) {
  std::lock_guard<std::mutex> hold(lock_);
  cards_ = std::move(cards);
  opens_.clear();
}

long VirtualMixer::value(const std::string& card, const std::string& element) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const VirtualMixerCard& c : cards_) {
    if (c.name != card) continue;
    for (const VirtualMixerElement& e : c.elements)
      if (e.name == element) return e.value;
  }
  return -1;
}

std::vector<void*> VirtualMixer::opens(const std::string& card) {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<void*> windows;
  for (const auto& [name, window] : opens_)
    if (name == card) windows.push_back(window);
  return windows;
}

std::vector<std::string> VirtualMixer::devices() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::string> names;
  for (const VirtualMixerCard& card : cards_) names.push_back(card.name);
  return names;
}

std::unique_ptr<ElementMixerDevice> VirtualMixer::open(const std::string& device, void* window) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto card =
      std::find_if(cards_.begin(), cards_.end(), [&](const VirtualMixerCard& c) { return c.name == device; });
  // A card scripted not to open fails like an unknown one and leaves no entry in opens_.
  if (card == cards_.end() || !card->opens) return nullptr;
  opens_.emplace_back(device, window);
  return std::make_unique<Device>(*this, device);
}
