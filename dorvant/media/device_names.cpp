#include "device_names.h"

#include "fixed_text/fixed_text.h"

#include <cstring>
#include <vector>

namespace {

// The engine lists names of up to 255 bytes; each buffer holds one with room to spare.
constexpr int kDeviceNameBytes = 512;

}  // namespace

// Asks for the count, then for the names into zeroed buffers; a name is read up to its NUL but
// never past its buffer, and only the names the second call wrote are kept (a device may go
// away between the calls).
QStringList deviceNames(MediaDeviceList list) {
  const int count = list(nullptr, 0, 0);
  if (count <= 0) return {};
  std::vector<std::vector<char>> buffers(static_cast<size_t>(count), std::vector<char>(kDeviceNameBytes, 0));
  std::vector<char*> names;
  for (std::vector<char>& buffer : buffers) names.push_back(buffer.data());
  const int written = std::min(list(names.data(), count, kDeviceNameBytes), count);
  QStringList result;
  for (int i = 0; i < written; ++i) {
    const char* name = names[static_cast<size_t>(i)];
    result << fixed_text::utf8(name, kDeviceNameBytes);
  }
  return result;
}

QByteArray firstDeviceName(MediaDeviceList list) {
  const QStringList names = deviceNames(list);
  return names.isEmpty() ? QByteArray() : names.first().toUtf8();
}

QString defaultSpeakerName() {
  char name[kDeviceNameBytes] = {};
  if (engineCalls().devices.playbackDefault(name, kDeviceNameBytes) != 0) return {};
  return QString::fromUtf8(name, static_cast<int>(strnlen(name, kDeviceNameBytes)));
}
