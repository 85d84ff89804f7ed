// The mixer control over scripted virtual cards: where the microphone volume is found (the
// microphone source, else line-in, else the capture line's own), what is opened and with which
// window; and the ALSA backend on whatever this machine has.
#include "mixer/alsa_mixer.h"
#include "mixer/element_mixer.h"
#include "mixer/mixer_volume_control.h"
#include "mixer/virtual_mixer.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The value starts at 0 unless a test gives one, so a later write of 42 or 9 stands out from
// untouched elements.
VirtualMixerElement capture(const char* name, long value = 0) { return {name, true, 0, 100, value}; }
VirtualMixerElement playback(const char* name, long value = 0) { return {name, false, 0, 100, value}; }

class MixerTest : public ::testing::Test {
 protected:
  // Declared before api_, which keeps its address: it is constructed first and destroyed last.
  VirtualMixer mixer_;
  ElementMixerApi api_{&mixer_};
  // The two window fields serve only as distinct addresses to pass as windows; their values are
  // not read.
  int window_ = 0;
  int otherWindow_ = 0;
};

// Each row sets up cards, writes 42 through the microphone mixer and control that were found, and
// then looks for it. The rows with several candidates list them in an order that would make a
// plain first match fail, such as "Capture" before "Mic".
TEST_F(MixerTest, TheMicrophoneVolumeIsTheMicrophoneSourceElseLineInElseTheCaptureLine) {
  const struct {
    const char* what;
    std::vector<VirtualMixerCard> cards;
    const char* card;     // where the value lands
    const char* element;  // empty: nowhere
  } rows[] = {
      {"microphone source", {{"c", {capture("Capture"), capture("Line"), capture("Mic")}}}, "c", "Mic"},
      {"line-in when no microphone", {{"c", {capture("Capture"), capture("Line")}}}, "c", "Line"},
      {"the capture line when the microphone has no capture volume",
       {{"c", {capture("Capture"), playback("Mic"), playback("Master")}}},
       "c",
       "Capture"},
      {"the first card with a microphone", {{"a", {playback("Master")}}, {"b", {capture("Mic")}}}, "b", "Mic"},
      {"a microphone on a later card wins over line-in on an earlier one",
       {{"a", {capture("Line")}}, {"b", {capture("Mic")}}},
       "b",
       "Mic"},
      {"playback only", {{"c", {playback("Master"), playback("PCM")}}}, "c", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The cards must be in place before attach, which runs the lookups. A new control for each row
    // keeps an earlier row's choice out of this one.
    mixer_.setCards(row.cards);
    MixerVolumeControl control(&api_);
    control.attach(&window_);
    const bool set = control.setValue(control.micMixer(), control.micControl(), 42);
    // With nowhere to write, the refusal is all there is to check.
    if (*row.element == '\0') {
      EXPECT_FALSE(set);
      continue;
    }
    EXPECT_TRUE(set);
    // All elements are read back, not just the expected one, so a write to a wrong or additional
    // place fails too. For a later card's microphone, "Mic" on "b" must hold 42 and "Line" on "a"
    // must still hold 0.
    for (const VirtualMixerCard& card : row.cards)
      for (const VirtualMixerElement& e : card.elements)
        EXPECT_EQ(mixer_.value(card.name, e.name), card.name == row.card && e.name == row.element ? 42 : 0)
            << card.name << " " << e.name;
  }
}

TEST_F(MixerTest, TheSpeakerVolumeIsWaveOutElseTheSpeakersOwn) {
  mixer_.setCards({{"c", {capture("Mic"), playback("Master", 5), playback("PCM", 6)}}});
  MixerVolumeControl control(&api_);
  control.attach(&window_);
  // Control ids count from 1 within the card: Mic is 1, Master 2 and PCM 3.
  EXPECT_EQ(control.speakerControl(), 3u) << "PCM, the third element";
  int32_t value = 0;
  EXPECT_TRUE(control.getValue(control.speakerMixer(), control.speakerControl(), &value));
  // Master holds 5 and PCM 6, so the number read tells which of them was used.
  EXPECT_EQ(value, 6);

  // PCM keeps its name and place but is now a capture element, which rules it out as a speaker
  // volume and leaves Master.
  mixer_.setCards({{"c", {capture("Mic"), playback("Master", 5), capture("PCM")}}});
  MixerVolumeControl fallback(&api_);
  fallback.attach(&window_);
  EXPECT_EQ(fallback.speakerControl(), 2u) << "Master, the second element";
}

TEST_F(MixerTest, WithoutDevicesNothingIsFoundAndAVolumeChangesNothing) {
  MixerVolumeControl control(&api_);
  control.attach(&window_);
  EXPECT_EQ(control.mixerCount(), 0);
  EXPECT_FALSE(control.setValue(control.micMixer(), control.micControl(), 42));
  // Starts at 0 so that the -1 expected below can only have been written by the failing getValue.
  int32_t value = 0;
  EXPECT_FALSE(control.getValue(0, 0, &value));
  EXPECT_EQ(value, -1);
  EXPECT_TRUE(control.close()) << "nothing to close";
}

TEST_F(MixerTest, AtMostFifteenDevicesAreOpenedAndTheFirstWindowStays) {
  std::vector<VirtualMixerCard> cards;
  // Playback elements only, so none of the first fifteen cards can supply a microphone volume.
  for (int i = 0; i < 16; ++i) cards.push_back({"card" + std::to_string(i), {playback("Master")}});
  cards.back().elements = {capture("Mic")};  // only the sixteenth has a microphone
  mixer_.setCards(cards);
  MixerVolumeControl control(&api_);
  control.attach(&window_);
  // A second attach must neither open the devices again nor replace the window.
  control.attach(&otherWindow_);
  EXPECT_EQ(control.mixerCount(), 15);
  // The whole list of openings is compared: one entry per card, made with the first window. A
  // reopening would add an entry and fail here.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(mixer_.opens("card" + std::to_string(i)), std::vector<void*>{&window_}) << i;
  EXPECT_TRUE(mixer_.opens("card15").empty());
  // The only microphone is on card15, which was not opened, so there is nothing to set.
  EXPECT_FALSE(control.setValue(control.micMixer(), control.micControl(), 42));
  EXPECT_TRUE(control.close());
}

// A device that cannot be opened ends the opening there: the devices before it are looked at.
TEST_F(MixerTest, ADeviceThatCannotBeOpenedEndsTheOpening) {
  // The trailing false makes "b" the card that cannot be opened.
  mixer_.setCards({{"a", {capture("Mic")}}, {"b", {capture("Mic")}, false}});
  MixerVolumeControl control(&api_);
  // The result is false although one device did open; mixerCount tells how far the opening got.
  EXPECT_FALSE(control.open(&window_));
  EXPECT_EQ(control.mixerCount(), 1);
  control.attach(&window_);  // the first device is open: the lookups run on it
  EXPECT_TRUE(control.setValue(control.micMixer(), control.micControl(), 9));
  EXPECT_EQ(mixer_.value("a", "Mic"), 9);
}

// The machine's cards, each listed and opened; a machine without sound lists none (or only the
// "default" of a sound server) and nothing fails.
TEST(AlsaMixerTest, TheMachinesCardsAreListedAndOpen) {
  std::vector<std::string> cards;
  if (DIR* dir = opendir("/proc/asound")) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.rfind("card", 0) == 0 && name.size() > 4) cards.push_back("hw:" + name.substr(4));
    }
    closedir(dir);
  }
  AlsaMixer alsa;
  const std::vector<std::string> devices = alsa.devices();
  // The comparison runs both ways: a card the system shows must be among the devices, and a device
  // other than "default" must be one of those cards.
  for (const std::string& card : cards)
    EXPECT_NE(std::find(devices.begin(), devices.end(), card), devices.end()) << card;
  for (const std::string& device : devices) {
    if (device != "default") {
      EXPECT_NE(std::find(cards.begin(), cards.end(), device), cards.end()) << device;
    }
    EXPECT_NE(alsa.open(device, nullptr), nullptr) << device;
  }
  ElementMixerApi api(&alsa);
  MixerVolumeControl control(&api);
  int window = 0;
  control.attach(&window);
  // The control stops at kMaxMixers, so a machine with more devices than that gives the limit, not
  // the device count.
  EXPECT_EQ(control.mixerCount(), std::min<int>(static_cast<int>(devices.size()), MixerVolumeControl::kMaxMixers));
  EXPECT_TRUE(control.close());
}

}  // namespace
