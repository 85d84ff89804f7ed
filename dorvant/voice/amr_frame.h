// The AMR-NB storage format (RFC 4867, section 5): the file magic and the size of a frame
// from its header byte. Any thread.
#pragma once

#include <QByteArray>

namespace amr {

inline const QByteArray& fileMagic() {
  static const QByteArray magic("#!AMR\n");
  return magic;
}

constexpr int kSamplesPerFrame = 160;  // 20 ms at 8000 Hz
constexpr int kMaxFrameBytes = 32;     // a 12.2 kbit/s frame with its header byte

// The frame type (bits 6 to 3 of the header byte).
inline int frameType(unsigned char header) { return (header >> 3) & 0x0F; }

// The size of a frame of this type, header byte included: speech modes 0 to 7, the SID
// frames 8 to 11 and NO_DATA (15, the header alone). Types 12 to 14 are reserved and have
// no size: -1.
int frameBytes(int frameType);

}  // namespace amr
