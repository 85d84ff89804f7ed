/*
 * Presents a flat list of named elements as destination lines, source lines and volume controls. A
 * fixed table says which names make up the capture line and the speakers; the line calls look
 * these up in the device's current elements and hand out ids that are positions in that list. A
 * caller counts the devices, opens one by index, finds a line, asks for its control and then reads
 * or sets the value by control id. The ids hold only while the device keeps its elements in the
 * same order.
 */
#include "element_mixer.h"

#include <algorithm>

namespace {

constexpr int kFailed = 1;
// Marks an element the device lacks. Used as a line id it lies beyond the end of the element list,
// so lineControl refuses it.
constexpr uint32_t kNoLine = 0xFFFFFFFF;

struct Destination {
  uint32_t componentType;
  const char* own;  // the element of the destination line itself
  bool capture;
  struct Source {
    const char* element;
    uint32_t componentType;
  };
  std::vector<Source> sources;
};

// A position in this table is the destination index that callers see, and onCaptureSide relies on
// the capture line being entry 0.
const std::vector<Destination>& destinations() {
  static const std::vector<Destination> table = {
      {mixer::kDstWaveIn, "Capture", true, {{"Mic", mixer::kSrcMicrophone}, {"Line", mixer::kSrcLine}}},
      {mixer::kDstSpeakers, "Master", false, {{"PCM", mixer::kSrcWaveOut}}},
  };
  return table;
}

struct OpenDevice {
  std::unique_ptr<ElementMixerDevice> device;
};

// The handle must come from open and must not have been closed yet.
ElementMixerDevice& deviceOf(MixerHandle handle) { return *static_cast<OpenDevice*>(handle)->device; }

uint32_t indexOf(const std::vector<MixerElement>& elements, const std::string& name) {
  const auto found =
      std::find_if(elements.begin(), elements.end(), [&](const MixerElement& e) { return e.name == name; });
  return found == elements.end() ? kNoLine : static_cast<uint32_t>(found - elements.begin());
}

// The sources of a destination that the device has, in the table's order.
std::vector<MixerLine> sourcesOf(const std::vector<MixerElement>& elements, uint32_t destination) {
  std::vector<MixerLine> lines;
  for (const Destination::Source& source : destinations()[destination].sources) {
    const uint32_t index = indexOf(elements, source.element);
    if (index == kNoLine) continue;
    MixerLine line;
    line.destination = destination;
    // Numbered after the missing ones are skipped, so there are no gaps: on a device with Line but
    // no Mic, Line is source 0.
    line.source = static_cast<uint32_t>(lines.size());
    line.lineId = index;
    line.componentType = source.componentType;
    lines.push_back(line);
  }
  return lines;
}

// Whether the element is on the capture side: the capture line's own or one of its sources.
bool onCaptureSide(const std::string& name) {
  const Destination& capture = destinations()[0];
  if (name == capture.own) return true;
  return std::any_of(capture.sources.begin(), capture.sources.end(),
                     [&](const Destination::Source& s) { return name == s.element; });
}

}  // namespace

ElementMixerApi::ElementMixerApi(ElementMixerBackend* backend) : backend_(backend) {}

// Refreshes the list that open indexes; until the first call that list is empty and open refuses
// every index.
int ElementMixerApi::deviceCount() {
  devices_ = backend_->devices();
  return static_cast<int>(devices_.size());
}

int ElementMixerApi::open(int device, void* window, MixerHandle* handle) {
  if (device < 0 || static_cast<size_t>(device) >= devices_.size()) return kFailed;
  std::unique_ptr<ElementMixerDevice> opened = backend_->open(devices_[static_cast<size_t>(device)], window);
  if (!opened) return kFailed;
  *handle = new OpenDevice{std::move(opened)};
  return 0;
}

int ElementMixerApi::capabilities(MixerHandle handle) { return handle != nullptr ? 0 : kFailed; }

int ElementMixerApi::destinationLine(MixerHandle handle, uint32_t componentType, MixerLine* line) {
  const std::vector<MixerElement> elements = deviceOf(handle).elements();
  for (uint32_t d = 0; d < destinations().size(); ++d) {
    const Destination& destination = destinations()[d];
    if (destination.componentType != componentType) continue;
    const uint32_t own = indexOf(elements, destination.own);
    const std::vector<MixerLine> sources = sourcesOf(elements, d);
    // A destination without its own element still exists if one of its sources does. Its line id
    // is then kNoLine, so its sources can be reached but it has no volume of its own.
    if (own == kNoLine && sources.empty()) return kFailed;
    *line = MixerLine{};
    line->destination = d;
    line->lineId = own;
    line->componentType = componentType;
    line->connections = static_cast<uint32_t>(sources.size());
    return 0;
  }
  return kFailed;
}

int ElementMixerApi::sourceLine(MixerHandle handle, uint32_t destination, uint32_t source, MixerLine* line) {
  if (destination >= destinations().size()) return kFailed;
  const std::vector<MixerLine> sources = sourcesOf(deviceOf(handle).elements(), destination);
  if (source >= sources.size()) return kFailed;
  *line = sources[source];
  return 0;
}

int ElementMixerApi::lineControl(MixerHandle handle, uint32_t lineId, uint32_t controlType, MixerControl* control) {
  const std::vector<MixerElement> elements = deviceOf(handle).elements();
  if (controlType != mixer::kVolume || lineId >= elements.size()) return kFailed;
  const MixerElement& element = elements[lineId];
  // The name, not the flags, decides which volume is meant: a Mic element with only a playback
  // volume yields no control.
  const bool capture = onCaptureSide(element.name);
  if (!(capture ? element.captureVolume : element.playbackVolume)) return kFailed;
  // Element 2 gets control 3; getValue and setValue subtract the 1 again.
  control->controlId = lineId + 1;
  control->minimum = static_cast<int32_t>(element.minimum);
  control->maximum = static_cast<int32_t>(element.maximum);
  return 0;
}

int ElementMixerApi::getValue(MixerHandle handle, uint32_t controlId, int32_t* value) {
  const std::vector<MixerElement> elements = deviceOf(handle).elements();
  if (controlId == 0 || controlId > elements.size()) return kFailed;
  const size_t element = controlId - 1;
  // The device works in long and the caller in 32 bits. On failure the caller's value is left
  // untouched.
  long read = 0;
  if (!deviceOf(handle).volume(element, onCaptureSide(elements[element].name), &read)) return kFailed;
  *value = static_cast<int32_t>(read);
  return 0;
}

int ElementMixerApi::setValue(MixerHandle handle, uint32_t controlId, int32_t value) {
  const std::vector<MixerElement> elements = deviceOf(handle).elements();
  if (controlId == 0 || controlId > elements.size()) return kFailed;
  const size_t element = controlId - 1;
  // The value is passed on unchanged; any limiting is left to the device.
  return deviceOf(handle).setVolume(element, onCaptureSide(elements[element].name), value) ? 0 : kFailed;
}

int ElementMixerApi::close(MixerHandle handle) {
  // Deleting the wrapper destroys the device it owns; a null handle does nothing.
  delete static_cast<OpenDevice*>(handle);
  return 0;
}
